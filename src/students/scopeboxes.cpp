/*
 * Fills and reads back the grade and class boxes from a window's name table. readNameTable builds
 * the table, fillGradeBox lists its grades, fillClassBox lists the classes of the chosen grade,
 * and scopeOf turns the two boxes' texts back into grade and class numbers. The list helpers find
 * a row by its leading text and keep each row's student key in Qt::UserRole. dateBoxes lays out
 * the day, month and year boxes with their slash labels.
 */
#include "students/scopeboxes.h"

#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/gradenames.h"

#include <QEvent>
#include <QSignalBlocker>

namespace zan::students {

GradeClassNames readNameTable(db::Recordset& sofoof, db::Recordset& fosool, GradeRule rule)
{
    GradeClassNames names;
    // WithClasses hands the grade names to readGradeNames; Every walks each st_sofoof row itself
    // and stores the trimmed safname under class 0 of grade alsaf.
    if (rule == GradeRule::WithClasses) {
        readGradeNames(sofoof, names);
    } else {
        for (sofoof.moveFirst(); !sofoof.eof(); sofoof.moveNext())
            names.set(int(sofoof.field(QStringLiteral("alsaf")).toInt()), 0,
                      db::vb::Trim(sofoof.field(QStringLiteral("safname")).toText()));
    }
    // Class names are read after the grade names in both cases, into the same table.
    readClassNames(fosool, names);
    return names;
}

void fillGradeBox(ComboBox* grades, const GradeClassNames& names)
{
    grades->Clear();
    for (const QString& g : names.gradeNames())
        grades->AddItem(g);
    // WholeSchool is appended last, so index 0 is the first named grade, or WholeSchool itself
    // when no grade is named.
    grades->AddItem(WholeSchool);
    grades->setCurrentIndex(0);
}

void fillClassBox(ComboBox* classes, const QString& gradeText, const GradeClassNames& names)
{
    // The early return skips Clear, so a disabled class box keeps the entries of the grade chosen
    // before.
    if (db::vb::Trim(gradeText) == WholeSchool) {
        classes->setEnabled(false);
        return;
    }
    classes->setEnabled(true);
    classes->Clear();
    // The lookup uses the trimmed text, the same key scopeOf matches against.
    for (const QString& c : names.classesOf(db::vb::Trim(gradeText)))
        classes->AddItem(c);
    classes->AddItem(AllClasses);
    classes->setCurrentIndex(0);
}

Scope scopeOf(const QString& gradeText, const QString& classText, const GradeClassNames& names,
              const Scope& previous)
{
    // Starting from previous is what keeps a number when its text matches nothing: previous grade
    // 3 with an unknown grade text still gives grade 3.
    Scope s = previous;
    const QString grade = db::vb::Trim(gradeText);
    // The whole school ignores the class text and previous alike and gives a default Scope.
    if (grade == WholeSchool)
        return Scope{};
    for (int g = 1; g <= GradeClassNames::MaxGrade; ++g) {
        // The isEmpty test stops an empty grade text from matching an unnamed grade slot, so such
        // a text keeps the previous grade.
        if (!names.grade(g).isEmpty() && names.grade(g) == grade) {
            s.grade = g;
            break;
        }
    }
    const QString cls = db::vb::Trim(classText);
    // All classes always gives class 0, whatever previous held.
    if (cls == AllClasses) {
        s.cls = 0;
        return s;
    }
    for (int c = 1; c <= GradeClassNames::MaxClass; ++c) {
        // Classes are looked up under the grade just found, or the one kept from previous.
        if (!names.get(s.grade, c).isEmpty() && names.get(s.grade, c) == cls) {
            s.cls = c;
            break;
        }
    }
    return s;
}

int rowStartingWith(const ListBox* list, const QString& text)
{
    // When text is longer than a row, left() returns the whole row, which cannot equal text, so
    // that row is never a match.
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i).left(text.size()) == text)
            return i;
    return -1;
}

void setRowKey(ListBox* list, int row, const QVariant& key)
{
    // Not a change a person made: the list raises nothing for it.
    const QSignalBlocker quiet(list);
    // A row out of range has no item, and nothing is stored.
    if (QListWidgetItem* it = list->item(row))
        it->setData(Qt::UserRole, key);
}

QVariant rowKey(const ListBox* list, int row)
{
    const QListWidgetItem* it = list->item(row);
    // A missing row gives a null QVariant.
    return it ? it->data(Qt::UserRole) : QVariant();
}

namespace {

class EmptyOnFocus : public QObject {
public:
    // Parenting the filter to the box deletes it with the box.
    explicit EmptyOnFocus(TextBox* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_box->setText(QString());
        }
        // Returning false lets the focus event still reach the box.
        return false;
    }

private:
    TextBox* m_box;
};

}  // namespace

void emptyOnFocus(TextBox* box)
{
    box->installEventFilter(new EmptyOnFocus(box));
}

std::array<TextBox*, 3> dateBoxes(const FormBuilder& f, const QString& day, const QString& month,
                                  const QString& year, int left, int top)
{
    // Widths from left: year 0–800, slash 800–1050, month 1050–1700, slash 1700–1950, day
    // 1950–2600, so the day sits at the largest offset.
    const std::array<TextBox*, 3> boxes{f.text(day, left + 1950, top, 650), f.text(month, left + 1050, top, 650),
                                        f.text(year, left, top, 800)};
    f.label(day + QStringLiteral("_slash"), QStringLiteral("/"), left + 1700, top, 250)->setAlignment(Qt::AlignCenter);
    f.label(month + QStringLiteral("_slash"), QStringLiteral("/"), left + 800, top, 250)->setAlignment(Qt::AlignCenter);
    for (TextBox* t : boxes)
        t->setAlignment(Qt::AlignCenter);
    return boxes;
}

}  // namespace zan::students
