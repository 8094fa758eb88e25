// What the student-affairs windows (the two absence registers and the
// contact-data window) share about choosing students: each keeps its own
// table of grade and class names, read when it loads; a grade box that ends
// in "كل المدرسة" and a class box that ends in "جميع الفصول"; the numbers
// the two boxes stand for; the name search of a list; the student behind a
// list row.
//
// A list row is a student's full name, and the student it stands for is kept
// with the row (the ministry number, or the row of st_student), so that two
// students of the same name, or a name with a blank too many, never lead to
// another student's data.
#pragma once

#include "core/schooldata.h"
#include "students/absences.h"

#include <QString>
#include <QVariant>

#include <array>

class QObject;

namespace zan {
class ComboBox;
class FormBuilder;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::students {

inline const QString WholeSchool = QStringLiteral("كل المدرسة");
inline const QString AllClasses = QStringLiteral("جميع الفصول");
inline const QString SearchPlaceholder = QStringLiteral("اكتب اسم طالب للبحث عنه");

// Which grades the window's table names: those with classes (fsolcount not
// 0, the daily register and the contact window) or every grade row.
enum class GradeRule { WithClasses, Every };

// The window's own table, from st_sofoof and st_fosool walked in table
// order.  Database errors are thrown.
GradeClassNames readNameTable(db::Recordset& sofoof, db::Recordset& fosool, GradeRule rule);

// The grade box: the named grades 1..50 in grade order, then "كل المدرسة";
// the first entry shown (without a Click).
void fillGradeBox(ComboBox* grades, const GradeClassNames& names);
// The class box for the grade box's text: disabled (its entries kept) for
// "كل المدرسة"; otherwise the class names of the grades of that name, then
// "جميع الفصول", the first entry shown (without a Click).
void fillClassBox(ComboBox* classes, const QString& gradeText, const GradeClassNames& names);
// The grade and class the two boxes stand for: the first grade 1..50 named
// as the trimmed grade text (0 for the whole school) and the first class
// 1..50 of it named as the trimmed class text (0 for all classes).  A text
// that names none keeps the number of `previous`.
Scope scopeOf(const QString& gradeText, const QString& classText, const GradeClassNames& names,
              const Scope& previous);

// The first row, from the top, whose leading characters are `text` (an
// empty text: the first row); -1 when none is.
int rowStartingWith(const ListBox* list, const QString& text);

// The student a list row stands for.
void setRowKey(ListBox* list, int row, const QVariant& key);
QVariant rowKey(const ListBox* list, int row);

// The search box of a list: getting the focus aligns it to the right and
// empties it, as the windows always did.
void emptyOnFocus(TextBox* box);

// The three boxes of a Hijri date, day on the right, parted by "/" labels,
// 2600 twips wide from `left`: day, month, year.
std::array<TextBox*, 3> dateBoxes(const FormBuilder& f, const QString& day, const QString& month,
                                  const QString& year, int left, int top);

}  // namespace zan::students
