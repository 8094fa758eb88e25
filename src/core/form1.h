// The settings and maintenance window "الضبط", opened from the main
// window's settings icon.
//
// Settings: the main window's background picture (shown at once, kept in
// zan.ini by "حفظ  تعديل الخلفية"), the timetable program's database (kept
// in zan.ini at once; the teacher windows read it from memory), the student
// counsellor (kept in <key>.ini) and the reset of <key>.ini, which ends the
// program so that the next start asks the school's two questions again.
//
// Maintenance of the ministry database:
//  - compaction into the scratch file "C:\MAAR95\MAR.MDB", then, by a second
//    button, the replacement of the ministry database by it.  The nine
//    ministry bindings of the main window let go of the file for both and
//    are pointed at it again after.  The ministry database is replaced only
//    by a whole, checked copy (the database layer's replaceDatabase), and
//    only when it did not change since the compaction: a replacement that
//    fails leaves it as it was.
//  - the end-of-year preparation of the early grades and the identity
//    auto-fill over st_student, each one transaction: all rows or none.
//  - the copy of the group databases gma.mdb, gma1.mdb and gma2.mdb to and
//    from the floppy disk "a:" (drive A of the drive table), all three or
//    none, also across a kill: the next start (for the school folder) or the
//    next copy (for both folders) finishes or drops a copy cut short.
//
// Every failure (a missing file or folder, a file another program holds, no
// disk in the drive, a settings file that cannot be read or written) is told
// in Arabic naming the file; the program goes on.
//
// The window has no caption bar; it closes only through "خروج", which
// unloads it: its next showing runs its load again.
#pragma once

#include "platform/win/fileset.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QPushButton;

namespace zan {

namespace db {
class Recordset;
class Value;
}  // namespace db

class ImageBox;
class Label;
class TextBox;

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1();

    void Form_Load();
    void Command1_Click();   // end-of-year preparation of the early grades
    void Command2_Click();   // choose a background picture
    void Command3_Click();   // save the settings
    void Command4_Click();   // "خروج"
    void Command5_Click();   // reset <key>.ini and end the program
    void Command6_Click();   // group databases from the floppy disk
    void Command7_Click();   // group databases to the floppy disk
    void Command8_Click();   // compaction
    void Command9_Click();   // replacement
    void Command10_Click();  // identity auto-fill
    void Command11_Click();  // the help picture of the auto-fill
    void Command12_Click();  // choose the timetable database
    void Image1_Click();     // hides the help picture
    void Image2_Click();     // save the counsellor

    // The size of a file as the window shows it: whole hundredths of a
    // megabyte (10,000 bytes), after a blank, " MB" after it:
    // 12,345,678 bytes give " 12.34 MB".
    static QString sizeText(qint64 bytes);
    // The scratch file of the compaction, "C:\MAAR95\MAR.MDB".
    static QString scratchFile();
    // The floppy disk's files, in the order they are copied.
    static QStringList floppyFiles();
    // The floppy disk's files copied between the school folder and the
    // disk's folder (native paths), all three or none: what a copy stopped
    // by a kill left in either folder is finished first, and the databases
    // of the files replaced are let go of.
    static win::FileSetResult copyGroupSet(const QString& schoolFolder, const QString& floppyFolder, bool fromFloppy);

    // ---- the compaction frame
    QGroupBox* Frame1;
    QGroupBox* Frame4;  // "الملف المصدر"
    QGroupBox* Frame5;  // "الملف الهدف"
    Label* Label3;      // "اسم الملف"
    Label* Label4;      // "الحجم"
    Label* L2;          // the ministry database
    Label* l4;          // its size
    Label* Label5;      // "اسم الملف"
    Label* Label6;      // "الحجم"
    Label* Label2;      // the compacted copy
    Label* Label1;      // its size
    QPushButton* Command8;
    QPushButton* Command9;
    // ---- the settings frame
    QGroupBox* Frame2;
    TextBox* Text1;  // the background picture
    QPushButton* Command2;
    QPushButton* Command3;
    TextBox* Text2;  // the timetable database
    QPushButton* Command12;
    QPushButton* Command1;
    QPushButton* Command10;
    QPushButton* Command11;
    QPushButton* Command5;
    Label* Label7;   // "اكتب اسم المرشد الطلابي"
    TextBox* Text3;  // the counsellor
    ImageBox* Image2;
    // ---- the floppy frame
    QGroupBox* Frame6;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command4;
    // ---- the help picture over the whole window
    QFrame* Frame3;
    ImageBox* Image1;

    // The test kind of each grade 0..70 (st_sofoof testnow; 2: an early
    // grade), filled by the end-of-year preparation.
    std::array<int, 71> gradeTestKind{};

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The main window's nine ministry bindings let go of the database, and
    // are pointed at it again (zan.ini read anew) and reopened in order.
    void detachMinistry();
    void attachMinistry();
    // zan.ini with Text1 and Text2; false after telling why it failed.
    bool settingsSave();
    // Shows the compaction again as the next step (the copy gone).
    void offerCompaction();
    void copyGroupFiles(bool fromFloppy);
    // Walks st_student through the main window's binding in one
    // transaction, after `prepare`: `fillsOf` gives each row's new values
    // (none: the row stays as it is).  A failure undoes every row and is
    // told under `failed`; false then.
    using RowFills = std::function<QList<QPair<QString, db::Value>>(const db::Recordset&)>;
    bool updateStudents(const QString& failed, const std::function<void()>& prepare, const RowFills& fillsOf);
    // gradeTestKind of a grade number; 0 for grades outside 0..70.
    int testKindOf(const db::Value& grade) const;
    QString ministryNative() const;

    // What the ministry database was when it was compacted: a replacement
    // is refused when it changed since.
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0;
        QByteArray header;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& nativePath);
    Stamp m_compactedFrom;
    bool m_unloading = false;  // "خروج" was pressed
};

}  // namespace zan
