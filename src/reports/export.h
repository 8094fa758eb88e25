// The student list export to Word: the window "export" (caption "تصدير
// البيانات الى برنامج وارد"), which builds a list of one class, or of a whole
// grade, as a Word document whose columns the user chooses.
//
// The columns come from the fields of table NAME of the school folder's
// asc.mdb (read once when the window loads), in any order and any number of
// times, plus extra columns under a heading of the user's with empty cells.
// The user also sets the title, the page orientation and the students per
// sheet, and can keep the title and columns as a template file *.sty
// (core/output/fieldlist.h).  The build stages the class or grade file over
// asc.mdb and writes it through the WordSheet pattern (core/output/wordsheet.h)
// with the progress window form44; the document is shown in the desktop's
// word processor and belongs to the user from then on.
//
// The window is registered under the name "export" (the C++ class is
// ExportWindow, since export is a keyword).  It is loaded at its first
// showing and keeps its choices while the program runs; closing it hides it.
//
// Promises beyond the plain build:
//  - Nothing starts (no progress window, no document) when the class or
//    grade has no file or no student, or when the students per sheet is not
//    a whole number of at least 1; a message says which.
//  - "تسلسل" is headed "م" and always holds the running number over the
//    whole list, whatever the student's row holds.
//  - The entry "حقل اضافي" is never read as a field: as a column it stays
//    empty like every extra column.
//  - Loading and saving a template tell the user what failed; a failed load
//    leaves the window as it was, a failed save leaves the old file whole.
//    A name chosen without an extension gets ".sty".
//  - Any failure of the build (a database, the logo, the document file) is
//    told in a message and leaves no document behind.
#pragma once

#include "core/output/listexport.h"
#include "core/output/wordsheet.h"
#include "core/schooldata.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace zan {
class ComboBox;
class ImageBox;
class ListBox;
class TextBox;
}

namespace zan::studentreports {

using namespace zan::output;

class ExportWindow : public QWidget {
    Q_OBJECT
public:
    static QString windowName();       // "export"
    static QString wholeGradeEntry();  // "الجميع فى ورقة واحدة"
    static constexpr int PortraitRows = 41;
    static constexpr int LandscapeRows = 28;

    ExportWindow();
    ~ExportWindow() override;

    // Points the bindings at the school folder and the ministry database,
    // fills the field list and the grade and class names.  What cannot be
    // read is told in one message; the window opens with the rest.
    void Form_Load();

    // ---- handlers
    void Combo1_Click();
    void List2_Click(QListWidgetItem* item);
    void Command4_Click();
    void List1_DblClick();
    void Command5_Click();
    void Command2_Click();
    void Command3_Click();
    void Image2_Click();
    void Image3_Click();
    void HS_Change();
    void Command7_Click();
    void Command6_Click();
    void Command1_Click();

    // ---- procedures
    // Refills the class list for the grade in Combo1.
    void comboz();
    // Stages the chosen class or grade file over asc.mdb; false (after a
    // message) when it cannot.
    bool goo();
    // Writes the document from asc.mdb with N students a sheet.
    void sendinf(int rowsPerSheet);
    // The sheet header of the window's choices: the school name, the title
    // followed by " <grade> / <class>" as the boxes show them, the logo, the
    // orientation and the title width (110 portrait, 140 landscape).
    SheetHeader master() const;

    // ---- state
    bool landscape() const { return m_list->landscape(); }          // sp1 shown
    QStringList chosenFields() const { return m_list->chosenFields(); }  // List1, first column to last
    QStringList fieldNames() const { return m_list->fieldNames(); }  // of NAME, at load
    // The last export, kept until the next one replaces it (null before the
    // first, and after one that failed).
    WordSheet* lastExport() const { return m_export.get(); }
    // The document file of the last export, empty when none was shown.
    const QString& lastDocument() const { return m_lastDocument; }

    // ---- controls
    QLabel* Label1;   // "الصف"
    ComboBox* Combo1;
    QLabel* Label2;   // "الفصل"
    ComboBox* Combo2;
    QLabel* Label3;   // "اضغط على الحقل للاضافة"
    ListBox* List2;
    QLabel* Label4;   // "حقول الطباعة"
    ListBox* List1;
    QToolButton* Command2;  // up
    QToolButton* Command3;  // down
    QToolButton* Command5;  // remove
    QLabel* Label5;   // "عنوان الكشف"
    TextBox* Text2;
    TextBox* Text1;  // the school name, hidden
    ImageBox* Image2;  // portrait
    ImageBox* Image3;  // landscape
    QFrame* sp2;       // around the portrait page
    QFrame* sp1;       // around the landscape page
    QLabel* Label6;    // "عدد الطلاب فى الورقة الواحدة"
    QScrollBar* HS;
    TextBox* Text4;
    QPushButton* Command7;  // "تحميل قالب"
    QPushButton* Command6;  // "حفظ قالب"
    QPushButton* Command1;  // "تحويل البيانات الى الورد"
    QGroupBox* Frame5;      // "حقل اضافى"
    QLabel* Label7;         // "اسم الحقل"
    TextBox* Text3;
    QPushButton* Command4;  // "موافق"

    db::DataControl Data1;  // asc.mdb, NAME
    db::DataControl Data2;  // school.mdb, تنسيق
    db::DataControl bata1;  // ministry, st_sofoof
    db::DataControl bata2;  // ministry, st_fosool

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString readSchoolName();
    void readFieldNames(QStringList& notes);
    void readGradeClassNames(QStringList& notes);

    GradeClassNames m_names;
    std::unique_ptr<ListExport> m_list;  // the side shared with the teachers' export
    std::unique_ptr<WordSheet> m_export;
    QString m_lastDocument;
};

}  // namespace zan::studentreports
