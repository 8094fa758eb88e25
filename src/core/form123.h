// The start-up window: the first thing the program runs.
//
// It finds the ministry data folder (MAAR95.ini), lists the schools of
// this computer (rep3.mdb, table MAR1), takes the school (at once when there
// is none or one, by a double click in List1 when there are several),
// records the choice in zan.ini (AppSettings), makes sure <key>.ini
// (SchoolSettings) exists, asking two questions the first time a school is
// used, creates the school folder, hides itself and shows the main window.
// It stays loaded and hidden to the end of the run.
//
// Before anything is written, the window makes sure no other copy of the
// program runs in this program folder: a second copy must not rewrite the
// first copy's zan.ini (which would switch the running copy's school under
// it), so it is refused here, not later by the main window.
//
// Failures (no MAAR95.ini, no folder in it, no rep3.mdb, a settings file
// that cannot be written, an unusable school key) are told in Arabic naming
// the file; the program then ends, since no school can be opened.
#pragma once

#include "platform/db/db.h"

#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;

namespace zan {

class ImageBox;
class Label;
class ListBox;

class Form123 : public QWidget {
    Q_OBJECT
public:
    Form123();

    // The start-up.  With fewer than two schools it ends in mdr().
    void Form_Load();
    void List1_Click();
    void List1_DblClick();
    // <key>.ini, the school folder and the hand-over to the main window.
    void mdr();

    // True once the school was chosen and the main window asked for.
    bool handedOver() const { return m_handedOver; }

    // ---- controls
    QFrame* Frame1;
    ImageBox* Image1;
    QLabel* Label2;  // "برنامج dovoreva 2011"
    QLabel* Label3;  // "الرجاء اختيار اسم المدرسة من القائمة"
    ListBox* List1;
    QLabel* Label5;  // how a school is chosen: a double click
    Label* Label4;   // hidden: the ministry data folder
    Label* Label1;   // hidden: the database file name of the current choice
    db::DataControl Data1;

    // ---- state
    QStringList schoolKeys;     // keys of the listed schools, in list order
    QString schoolKey;          // the chosen key, lower case
    QString keptPicturePath;    // fields of an existing zan.ini, as stored
    QString keptTimetableDbPath;
    bool keptSettings = false;  // zan.ini existed at start

    // Texts of the questions of a school's first start.
    static QString adultQuestion();       // "هل المدرسة تعليم كبار"
    static QString counsellorPrompt();    // "اكتب اسم المرشد الطلابي"
    // Under the list of schools: a school is chosen by a double click.
    static QString doubleClickHint();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes zan.ini with `key` and reads it back into the application
    // object; false after telling the user why it failed.
    bool settingsWrite(const QString& key);
    // The choice of a listed school: zan.ini with its lower-case key, then
    // the hand-over.
    void choose(const QString& key);
    // "m" & lower-case key & "aref.mdb".
    static QString databaseFileFor(const QString& key);
    // A key that can name a folder and a file: one letter or digit.
    static bool usableKey(const QString& key);
    static QString unusableKeyText(const QString& key);
    void fail(const QString& text);

    bool m_handedOver = false;
};

}  // namespace zan
