// The teacher register export "export2" (caption "تصدير بيانات المعلمين الى
// ورد"): the staff register of the school database as a Word list with the
// columns the user chooses, kept as field-list templates *.tty.
//
// It is the students' list export without the grade and class: the field
// list, the columns, the page, the templates and the build are the shared
// ones of core/output/listexport.h, with the teachers' kind: 45 staff a sheet
// in portrait and 28 in landscape, "المؤاهل" headed "المؤهل", the title line
// W = 100 and 130 wide with no suffix, the logo at the top of the page.  The
// rows are every register row in table order; the header's school name is
// the one of "تنسيق".
//
// Promises: an empty register, records per sheet that are not a whole number
// of 1 or more, or a failure of the build are told in a message, and a
// failed build leaves no document behind.
//
// The window's close box unloads it (the next showing starts afresh,
// portrait, 45 a sheet, no column chosen); while it stays open a new showing
// brings it forward with its choices.
#pragma once

#include "core/output/listexport.h"
#include "platform/db/db.h"

#include <QWidget>

#include <memory>

class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace zan {
class ImageBox;
class Label;
class ListBox;
class TextBox;
}  // namespace zan

namespace zan::teachers {

class export2 : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("export2"); }

    export2();
    ~export2() override;

    void Form_Load();

    void List2_Click(QListWidgetItem* item);
    void Command4_Click();
    void List1_DblClick();
    void Command5_Click();
    void Command2_Click();
    void Command3_Click();
    void Image2_Click();
    void Image3_Click();
    void HS_Change();
    void Command6_Click();
    void Command7_Click();
    void Command1_Click();

    // Writes the document from the register with N staff a sheet.
    void sendinf(int rowsPerSheet);
    // The sheet header: the school name, the title, the logo, the orientation.
    output::SheetHeader master2() const;

    bool landscape() const { return m_list->landscape(); }
    QStringList chosenFields() const { return m_list->chosenFields(); }
    // The last export, kept until the next one (null before the first and
    // after one that failed), and the file it wrote.
    output::WordSheet* lastExport() const { return m_export.get(); }
    const QString& lastDocument() const { return m_lastDocument; }

    Label* Label5;   // "عنوان الكشف"
    TextBox* Text2;
    TextBox* Text1;  // the school name, hidden
    Label* Label3;   // "اضغط على الحقل للاضافة"
    ListBox* List2;
    Label* Label4;   // "حقول الطباعة"
    ListBox* List1;
    QToolButton* Command2;  // up
    QToolButton* Command3;  // down
    QToolButton* Command5;  // remove
    QFrame* sp2;
    QFrame* sp1;
    ImageBox* Image2;  // portrait
    ImageBox* Image3;  // landscape
    Label* Label6;   // "عدد المعلمين فى الورقة الواحدة"
    QScrollBar* HS;
    TextBox* Text4;
    QPushButton* Command7;  // "تحميل قالب"
    QPushButton* Command6;  // "حفظ قالب"
    QPushButton* Command1;  // "تحويل البيانات الى الورد"
    QGroupBox* Frame5;      // "حقل اضافى"
    Label* Label7;          // "اسم الحقل"
    TextBox* Text3;
    QPushButton* Command4;  // "موافق"

    db::DataControl Data1;  // school.mdb, "سجل الموظفين"
    db::DataControl Data2;  // school.mdb, "تنسيق"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString readSchoolName();

    std::unique_ptr<output::ListExport> m_list;
    std::unique_ptr<output::WordSheet> m_export;
    QString m_lastDocument;
};

}  // namespace zan::teachers
