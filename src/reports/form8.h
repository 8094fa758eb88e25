// The report-name list "Form8" (caption "تحرير نماذج جديدة"): names that
// the school gives its report templates, each with the report file of the
// REPORT folder it stands for, kept in table "تقارير مختلفة" of the school
// database through the main window's binding Data5.  "خروج" puts the names
// into the report panel's template list, where choosing a name chooses its
// report file.
//
// The report panel offers it in the group forms, beside the template
// buttons ("قائمة التقارير").
//
// Promises beyond what a person sees:
//  - A row is saved only with a name and a report file that is a plain
//    "<name>.rpt" of the REPORT folder; anything else is refused with a
//    message that says why.
//  - Saving with no row shown and no add pending says so instead of writing.
//  - "مسح" confirms the name it deletes: the entry chosen in the list, whose
//    rows (every row of that name) go in one transaction; the report file
//    itself stays in its folder.
//  - A school database that cannot be read or written is told, naming it.
//
// Loaded once; "خروج" (and the window's close box) hides it with its state.
#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

namespace zan {
class ImageBox;
class Label;
class ListBox;
class TextBox;
namespace db {
class DataControl;
}
}  // namespace zan

namespace zan::studentreports {

class Form8 : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("Form8"); }

    Form8();
    ~Form8() override;

    void Form_Load();
    void List1_Click();
    void Command1_Click();  // "أضافة"
    void Command2_Click();  // "حفظ"
    void Image2_Click();
    void f1_Click();
    void Command3_Click();  // "مسح"
    void Command5_Click();  // "نعم"
    void Command6_Click();  // "لا"
    void Command4_Click();  // "خروج"

    ListBox* List1;     // the report names
    TextBox* Text1;     // "اسم النموذج"
    TextBox* Text2;     // "ملف النموذج"
    ImageBox* Image2;   // shows f1
    ListBox* f1;        // the report files of REPORT, "*.rpt"
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QFrame* Frame1;     // the confirmation
    Label* Label4;      // the name to delete
    QPushButton* Command5;
    QPushButton* Command6;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        qint64 id = 0;  // the row's place in the table
        QString name;
        QString file;
    };
    // The rows of the table in table order; false after telling what failed.
    bool readRows(QList<Row>& rows);
    // List1 anew from the table, its first entry chosen.
    void refill();
    static db::DataControl& Data5();

    qint64 m_current = 0;  // the row last shown, 0 when none
};

namespace form8texts {
QString noName();
QString badFile(const QString& file);
QString noRow();
QString noEntry();
QString readFailed(const QString& reason);
QString writeFailed(const QString& reason);
}  // namespace form8texts

}  // namespace zan::studentreports
