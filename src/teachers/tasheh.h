// The name correction window "TASHEH" (caption "تصحيح اسماء المعلمين فى
// الجدول المدرسي"): replaces a teacher's name in the outside timetable
// program's database (TECH.TchNam) by the name the ministry database gives
// the teacher, so that the next timetable import finds the teacher in the
// staff register.
//
// Every load first widens TchNam to a text of 255 characters with
// Module1::ChangeFieldType (DB_SIZE), since the ministry's four-part names
// are often longer than the timetable program allows.  When the change
// fails, its description (error 55555) is shown, the timetable database is
// left exactly as it was, and the window opens on the names as they stand.
//
// "استبدال" copies the chosen timetable name and the ministry name into the
// two boxes of Frame1; "موافق" writes the new name, blanks trimmed, into
// every TECH row whose name, blanks trimmed, equals the old one (one bound
// UPDATE), then lists the names again.  A name the field cannot take is
// told in a message and nothing is written.
//
// A timetable or ministry database that is missing or cannot be read is
// named in a message and the window does not open.  The window stays loaded
// when "خروج" hides it; its close box unloads it.
#pragma once

#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace zan {
class ComboBox;
class Label;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::teachers {

class TASHEH : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("TASHEH"); }

    TASHEH();
    ~TASHEH() override;

    // False (after a message) when a database cannot be read.
    bool Form_Load();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Widens TECH.TchNam; false after showing the failure.
    bool DB_SIZE();

    Label* Label1;   // "اسماء المعلمين في الجدول المدرسي"
    ListBox* List1;
    Label* Label2;   // "الاسم الصحيح في قاعدة معارف"
    ComboBox* Combo1;
    QPushButton* Command1;  // "استبدال"
    QGroupBox* Frame1;
    Label* Label3;   // "الاسم قبل التعديل"
    TextBox* Text1;
    Label* Label4;   // "الاسم بعد التعديل"
    TextBox* Text2;
    QPushButton* Command2;  // "موافق"
    QPushButton* Command3;  // "الغاء"
    QPushButton* Command4;  // "خروج"

    db::DataControl Data1;  // the timetable database, TECH
    db::DataControl Data2;  // the ministry database, em_empolyee

private:
    // Refills List1 from TECH; false after a message.
    bool readTimetableNames();
};

}  // namespace zan::teachers
