// A small school for the evaluation-sheet tests: a program folder with the
// shipped report folders, and a school folder "A" whose school.mdb and
// student lists are real databases made from the shipped templates.
//
//   grade "الأول":  classes "أ" (3 students), "ب" (2)
//   grade "الثاني": classes "أ" (2), "ب" (2), "ج" (1)
//
// Each list holds its students in table order; names are chosen out of
// alphabetical order so that a sheet printed in name order would show it.
#pragma once

#include "platform/db/db.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include "program_folder.h"

namespace zan::test {

struct FixtureStudent {
    QString number;
    QString name;
    QString className;  // "الأول / أ", as the rebuild writes it
};

class EvalFixture {
public:
    QTemporaryDir dir;
    QStringList grades;                          // Combo1's rows, in grade order
    QMap<QString, QStringList> classes;          // grade -> class names, in order
    QMap<QString, QList<FixtureStudent>> lists;  // list file ("الأول-أ.mdb") -> students

    QString program() const { return dir.path(); }
    QString school() const { return dir.filePath(QStringLiteral("A")); }
    // The school folder as the panel names it.
    QString schoolText() const { return zan::win::joinWin(zan::win::programFolder(), QStringLiteral("A")); }

    using Sizes = QList<std::pair<QString, QList<int>>>;  // grade, students per class

    // Copies the shipped report folders, writes school.mdb and the lists.
    // Fails the running test when something cannot be made.
    void build(const Sizes& sizes = {{"الأول", {3, 2}}, {"الثاني", {2, 2, 1}}})
    {
        QVERIFY(dir.isValid());
        zan::win::setProgramFolder(program());
        QVERIFY(copyShippedFolders(program()));
        QVERIFY(QDir(program()).mkpath(QStringLiteral("A")));

        const QString schoolDb = school() + QStringLiteral("/school.mdb");
        zan::db::Database::copyFile(QStringLiteral(ZAN_PROGRAM_DIR "/school.mdd"), schoolDb);
        zan::db::Database::open(schoolDb)->execute(
            QStringLiteral("INSERT INTO \"تنسيق\" (\"اسم المدرسة\", \"العام الدراسي\", \"المدير\", \"ألمرشد\") "
                           "VALUES (?, ?, ?, ?)"),
            {QStringLiteral("مدرسة عمر بن عبدالعزيز"), QStringLiteral("1446 - 1447"), QStringLiteral("سعد محمد"),
             QStringLiteral("فهد ناصر")});

        static const QStringList classNames = {"أ", "ب", "ج", "د", "هـ"};
        QList<FixtureStudent> all;
        int serial = 0;
        for (int g = 0; g < sizes.size(); ++g) {
            const QString grade = sizes[g].first;
            grades << grade;
            QList<FixtureStudent> wholeGrade;
            for (int c = 0; c < sizes[g].second.size(); ++c) {
                const QString cls = classNames.at(c);
                classes[grade] << cls;
                QList<FixtureStudent> students;
                for (int i = 0; i < sizes[g].second.at(c); ++i)
                    students << FixtureStudent{QStringLiteral("4%1%2%3").arg(g + 1).arg(c + 1).arg(i + 1, 3, 10, QLatin1Char('0')),
                                               studentName(serial++), grade + QStringLiteral(" / ") + cls};
                writeList(grade + u'-' + cls + QStringLiteral(".mdb"), students);
                wholeGrade << students;
            }
            writeList(grade + QStringLiteral(".mdb"), wholeGrade);
            all << wholeGrade;
        }
        writeList(QStringLiteral("all.mdb"), all);
        writeList(QStringLiteral("asc.mdb"), {});
    }

    // Distinct for the first 2,560 serials; never in alphabetical order, and
    // free of the lam-alef ligature, which a PDF's text map loses.
    static QString studentName(int n)
    {
        static const QStringList first = {"يوسف", "أحمد", "ماجد", "بدر", "سعود", "حمد", "زيد", "عمر",
                                          "طارق", "نايف", "خالد", "منصور", "فيصل", "راشد", "هشام", "جابر"};
        static const QStringList family = {"القحطاني", "العتيبي", "الشهري", "الدوسري", "الحربي",
                                           "المطيري", "الزهراني", "الغامدي", "السبيعي", "الشمري"};
        return first.at(n % 16) + u' ' + first.at((n / 16 + n * 5 + 3) % 16) + u' ' + family.at((n / 256 + n) % 10);
    }

private:
    void writeList(const QString& file, const QList<FixtureStudent>& students)
    {
        const QString path = school() + u'/' + file;
        zan::db::Database::copyFile(QStringLiteral(ZAN_PROGRAM_DIR "/master.mdd"), path);
        auto db = zan::db::Database::open(path);
        zan::db::Transaction t(*db);
        for (const FixtureStudent& s : students)
            db->execute(QStringLiteral("INSERT INTO \"NAME\" (\"اسم الفصل\", \"رقم الطالب\", \"اسم الطالب\") VALUES (?, ?, ?)"),
                        {s.className, s.number, s.name});
        t.commit();
        lists.insert(file, students);
    }
};

}  // namespace zan::test
