// The school's names and codes, read once from the ministry database when
// the main window opens and shared by every window afterwards.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace zan {

// Grade names and class names by grade number 0..50 and class serial 0..50;
// (grade, 0) is the grade's own name.  A grade whose name is empty does not
// exist for the rest of the program.
class GradeClassNames {
public:
    static constexpr int MaxGrade = 50;
    static constexpr int MaxClass = 50;

    GradeClassNames() : m_names((MaxGrade + 1) * (MaxClass + 1)) {}

    static bool inRange(int grade, int cls) { return grade >= 0 && grade <= MaxGrade && cls >= 0 && cls <= MaxClass; }
    // Empty outside the table, as for a name never filled.
    QString get(int grade, int cls) const { return inRange(grade, cls) ? m_names[grade * (MaxClass + 1) + cls] : QString(); }
    QString grade(int g) const { return get(g, 0); }
    // false when (grade, cls) lies outside the table; nothing is stored then.
    bool set(int grade, int cls, const QString& name)
    {
        if (!inRange(grade, cls))
            return false;
        m_names[grade * (MaxClass + 1) + cls] = name;
        return true;
    }
    void clear() { m_names.fill(QString()); }

    // The names of the grades that exist, in grade order.
    QStringList gradeNames() const
    {
        QStringList out;
        for (int g = 1; g <= MaxGrade; ++g)
            if (!grade(g).isEmpty())
                out << grade(g);
        return out;
    }
    // The class names of grade g, in class order.
    QStringList classNames(int g) const
    {
        QStringList out;
        for (int c = 1; c <= MaxClass; ++c)
            if (!get(g, c).isEmpty())
                out << get(g, c);
        return out;
    }
    // The class names of every grade called `gradeName`, in grade and class
    // order: two grades of one name offer the classes of both.
    QStringList classesOf(const QString& gradeName) const
    {
        QStringList out;
        for (int g = 1; g <= MaxGrade; ++g)
            if (grade(g) == gradeName)
                out << classNames(g);
        return out;
    }

private:
    QVector<QString> m_names;
};

// A code table of the ministry's tarmeez: texts by code 0..bound; a later
// row of the same code overwrites an earlier one.
class CodeLookup {
public:
    explicit CodeLookup(int bound = 600) : m_texts(bound + 1) {}
    int bound() const { return int(m_texts.size()) - 1; }
    QString get(qint64 code) const { return code >= 0 && code <= bound() ? m_texts[int(code)] : QString(); }
    bool has(qint64 code) const { return !get(code).isEmpty(); }
    bool set(qint64 code, const QString& text)
    {
        if (code < 0 || code > bound())
            return false;
        m_texts[int(code)] = text;
        return true;
    }

private:
    QVector<QString> m_texts;
};

// The staff code lookups of the staff register.
struct StaffCodeNames {
    CodeLookup specialisation{600};        // tarmeez 27, em_taalemia takasos
    CodeLookup qualification{600};         // 16, em_taalemia moahel
    CodeLookup district{1600};             // 9, em_empolyee hay1
    CodeLookup nationality{600};           // 17, em_empolyee gnsiyah
    CodeLookup minorSpecialisation{600};   // 27, em_taalemia takhasos1
    CodeLookup countryOfQualification{600};// 46, em_taalemia dawla
    CodeLookup maritalStatus{600};         // 15, em_empolyee igtema
    CodeLookup city{600};                  // 2, em_empolyee city1
    CodeLookup job{60};                    // 44, em_empolyee sefah
    CodeLookup educational{600};           // 1 "نعم", 2 " لا "
};

struct CodeLookups {
    CodeLookup nationalityNames{100};      // tarmeez 17, st_student gnsiyah
    CodeLookup skillSectionNames{200};     // 91, mad_mhar MahType
    StaffCodeNames staff;
};

}  // namespace zan
