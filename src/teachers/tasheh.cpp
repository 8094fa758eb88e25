// The name correction window (see tasheh.h).
#include "teachers/tasheh.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "teachers/module1.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace zan::teachers {

using db::Database;
using db::vb::Trim;
using win::RtlMsgBox;

namespace {

// The same text opens the message for each failed read of either name list.
QString readFailure()
{
    return QStringLiteral("تعذرت قراءة اسماء المعلمين");
}

// The database a binding names, or a message naming the missing file.
bool exists(const QString& windowsPath)
{
    // Both an empty path and one that is not an existing file end in the message naming the path
    // and return false.
    if (!windowsPath.isEmpty() && QFileInfo(win::nativePath(windowsPath)).isFile())
        return true;
    RtlMsgBox(QStringLiteral("لم يوجد ملف قاعدة البيانات %1").arg(win::quotedPath(windowsPath)),
              win::vbOKOnly + win::vbExclamation, userTitle());
    return false;
}

}  // namespace

TASHEH::TASHEH()
{
    setObjectName(windowName());
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    f.form(QStringLiteral("تصحيح اسماء المعلمين فى الجدول المدرسي"), 7500, 5400);
    // A sizable window: the fixed size of the form is its first size only.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("اسماء المعلمين في الجدول المدرسي"), 3900, 150, 3450,
                     360);
    List1 = f.list(QStringLiteral("List1"), 3900, 550, 3450, 4650, ListBox::Style::Standard, true);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("الاسم الصحيح في قاعدة معارف"), 150, 150, 3450, 360);
    Combo1 = f.combo(QStringLiteral("Combo1"), 150, 550, 3450, 380, true);
    setForeColor(Combo1, QColor(0x00, 0x00, 0xC0));
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("استبدال"), 150, 1080, 3450, 500);

    Frame1 = f.frame(QStringLiteral("Frame1"), QString(), 150, 1750, 3450, 2600);
    auto in = f.in(Frame1);
    Label3 = in.label(QStringLiteral("Label3"), QStringLiteral("الاسم قبل التعديل"), 150, 200, 3150, 360);
    Text1 = in.text(QStringLiteral("Text1"), 150, 580, 3150, 380);
    Label4 = in.label(QStringLiteral("Label4"), QStringLiteral("الاسم بعد التعديل"), 150, 1080, 3150, 360);
    Text2 = in.text(QStringLiteral("Text2"), 150, 1460, 3150, 380);
    setForeColor(Text2, QColor(0x00, 0x00, 0xC0));
    Command2 = in.button(QStringLiteral("Command2"), QStringLiteral("موافق"), 1750, 2000, 1550, 450);
    Command3 = in.button(QStringLiteral("Command3"), QStringLiteral("الغاء"), 150, 2000, 1550, 450);
    Frame1->setEnabled(false);

    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("خروج"), 150, 4700, 3450, 500);

    connect(Command1, &QPushButton::clicked, this, &TASHEH::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TASHEH::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TASHEH::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TASHEH::Command4_Click);
    centreOnScreen(this);
}

TASHEH::~TASHEH() = default;

bool TASHEH::Form_Load()
{
    // Data1 is the timetable program's TECH table. Data2 is the register's em_empolyee table,
    // opened read-only, with its configured path trimmed.
    Data1.databaseName = app().appSettings.timetableDb();
    Data1.recordSource = QStringLiteral("TECH");
    Data2.databaseName = db::vb::Trim(app().appSettings.ministryDbPath);
    Data2.recordSource = QStringLiteral("em_empolyee");
    Data2.readOnly = true;
    // Both files are checked before anything is changed. With || a missing timetable file gives
    // one message only, and the register is then not checked.
    if (!exists(Data1.databaseName) || !exists(Data2.databaseName))
        return false;

    // The result is not checked: a failed widening has already been reported and left the file
    // unchanged, and the names are read from it anyway.
    DB_SIZE();
    if (!readTimetableNames())
        return false;

    QStringList names;
    try {
        Data2.refresh();
        db::Recordset& rs = Data2.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // A full name is NAME1 to NAME4 joined by single spaces, so an empty part leaves two
            // spaces where it would stand.
            QString n = rs.field(QStringLiteral("NAME1")).toText();
            for (const char* part : {"NAME2", "NAME3", "NAME4"})
                n += QLatin1Char(' ') + rs.field(QLatin1String(part)).toText();
            names << n;
        }
    } catch (const db::Error& e) {
        win::showFailure(readFailure() + QLatin1Char('\n') + e.arabicText(), userTitle());
        return false;
    }
    Data2.close();
    // stable_sort keeps the register's order among names that compare equal.
    std::stable_sort(names.begin(), names.end(), ListBox::lessThan);
    Combo1->Clear();
    for (const QString& n : names)
        Combo1->AddItem(n);
    return true;
}

bool TASHEH::DB_SIZE()
{
    try {
        // Data1 is closed so that the binding does not hold the file while it is opened directly.
        Data1.close();
        auto db = Database::open(win::nativePath(Data1.databaseName));
        // TchNam becomes a text field of size 255 that allows nulls but not zero-length text, with
        // no attributes. All eight phases run on every load, even when the field is already of
        // that type.
        Module1::ChangeFieldType(*db, QStringLiteral("TECH"), QStringLiteral("TchNam"), Module1::dbText, 255, false,
                                 true, 0);
        return true;
    } catch (const Module1::ChangeFieldTypeError& e) {
        QStringList lines;
        // The phases' names read left to right; a line with the engine's
        // reason in Arabic reads as the message does.
        static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
        // The description is split at the CRLFs ChangeFieldType put between its lines. Lines
        // containing Arabic letters (U+0600 to U+06FF) stay as they are; the rest are passed
        // through leftToRight.
        for (const QString& line : e.description().split(QStringLiteral("\r\n")))
            lines << (line.contains(arabic) ? line : leftToRight(line));
        RtlMsgBox(QStringLiteral("تعذر توسيع حقل اسم المعلم في قاعدة بيانات الجدول المدرسي، وبقيت كما كانت.\n"
                                 "خطأ %1 (%2):\n")
                          .arg(e.number())
                          .arg(e.source())
                      + lines.join(QLatin1Char('\n')),
                  win::vbOKOnly + win::vbCritical, QStringLiteral("خطأ"));
    } catch (const db::Error& e) {
        // A db::Error here comes from opening the database, before ChangeFieldType runs.
        win::showFailure(e.arabicText(), userTitle());
    }
    return false;
}

bool TASHEH::readTimetableNames()
{
    List1->Clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            List1->AddItem(rs.field(QStringLiteral("TchNam")).toText());
    } catch (const db::Error& e) {
        // The binding is closed before the message so that the file is not left open.
        Data1.close();
        win::showFailure(readFailure() + QLatin1Char('\n') + e.arabicText(), userTitle());
        return false;
    }
    // The import and the next load change the same file; nothing stays open on it.
    Data1.close();
    return true;
}

void TASHEH::Command1_Click()
{
    // The current selections are copied into the two boxes, where they can still be edited before
    // "موافق".
    Text1->setText(List1->Text());
    Text2->setText(Combo1->Text());
    Frame1->setEnabled(true);
}

void TASHEH::Command2_Click()
{
    try {
        Data1.refresh();
        // Both names are trimmed and the match is on Trim(TchNam), so every row holding the old
        // name is renamed, including rows stored with outer blanks.
        Data1.database()->execute(QStringLiteral("UPDATE TECH SET TchNam = ?1 WHERE Trim(TchNam) = ?2"),
                                  {Trim(Text2->text()), Trim(Text1->text())});
    } catch (const db::Error& e) {
        Data1.close();
        win::showFailure(QStringLiteral("لم يعدل الاسم") + QLatin1Char('\n') + e.arabicText(), userTitle());
        return;
    }
    // The list is re-read to show the new name. A failed read is reported by readTimetableNames
    // itself, and Frame1 is disabled all the same.
    readTimetableNames();
    Frame1->setEnabled(false);
}

void TASHEH::Command3_Click()
{
    // Cancelling only disables Frame1; the two boxes keep their texts until the next "استبدال".
    Frame1->setEnabled(false);
}

void TASHEH::Command4_Click()
{
    // Hiding keeps the window loaded, so Combo1 keeps the register names read at load.
    hide();
}

}  // namespace zan::teachers
