// The courses and performance window "maxwell" (caption "ادخال الدورات
// والاداء الوظيفي"): the two notes the school types into its staff register,
// the courses a member attended ("الدورات") and the job performance rating
// ("الاداء الوظيفي"), which the rebuild carries over, the timetable import
// copies into jdwel and the teacher sheets print.
//
// The list shows every register name.  A click shows the notes of the first
// row whose name, blanks trimmed, is the chosen one; "موافق" writes the two
// boxes, blanks trimmed, into every row whose name as stored equals the
// chosen name trimmed (namesakes all get them), in one transaction.  A name
// stored with outer blanks is shown but matches nothing there: the window
// then says that nothing was saved, rather than seeming to save.
//
// The window stays loaded when "عودة" hides it (its list is not read again);
// its close box unloads it.
#pragma once

#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace zan {
class Label;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::teachers {

class maxwell : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("maxwell"); }

    maxwell();
    ~maxwell() override;

    // False (after a message) when the register cannot be read.
    bool Form_Load();

    void List1_Click();
    void Command2_Click();
    void Command4_Click();

    Label* Label1;  // "اسم الموظف"
    ListBox* List1;
    QGroupBox* Frame1;
    Label* Label2;  // "الاداء الوظيفي"
    TextBox* Text1;
    Label* Label3;  // "الدورات"
    QPlainTextEdit* Text2;
    QPushButton* Command2;  // "موافق"
    QPushButton* Command4;  // "عودة"

    db::DataControl moalm;  // school.mdb, the staff register
};

}  // namespace zan::teachers
