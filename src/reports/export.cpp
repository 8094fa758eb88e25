// The student list export window (see export.h).
#include "reports/export.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/gradenames.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "platform/word/word.h"
#include "core/output/listexport.h"
#include "core/output/reportrun.h"
#include "core/output/wordsheet.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace zan::studentreports {

using namespace zan::output;

using win::RtlMsgBox;

namespace {

// Both sizes are in twips and are passed to FormBuilder::form.
constexpr int kWidth = 9900;   // twips
constexpr int kHeight = 7500;

}  // namespace

QString ExportWindow::windowName()
{
    return QStringLiteral("export");
}

QString ExportWindow::wholeGradeEntry()
{
    return QStringLiteral("الجميع فى ورقة واحدة");
}

// The field lists, title, page choice and build controls are laid out by ListExport::layOut below
// the grade and class row, starting at 810. The window takes them over, and m_list then drives
// them with the same student list kind.
ExportWindow::ExportWindow()
{
    setObjectName(windowName());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::CustomizeWindowHint);
    FormBuilder f(this);
    f.form(QStringLiteral("تصدير البيانات الى برنامج وارد"), kWidth, kHeight);

    // Grade and class, each a box that can also be typed in.
    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("الصف"), 8760, 240, 900, 390);
    Combo1 = f.combo(QStringLiteral("Combo1"), 6150, 240, 2550, 390);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("الفصل"), 5100, 240, 750, 390);
    Combo2 = f.combo(QStringLiteral("Combo2"), 2490, 240, 2550, 390);

    // The title, the field list, the page and the build, as the teachers'
    // export draws them below its title.
    const ListExport::Form form = ListExport::layOut(f, 810, QStringLiteral("سجل متابعة تلاميذ الصف"),
                                                     QStringLiteral("اختبار"), studentListKind());
    adoptSharedControls(this, form);
    m_list = std::make_unique<ListExport>(form, studentListKind());

    connect(Combo1, &ComboBox::Click, this, &ExportWindow::Combo1_Click);

    centreOnScreen(this);
}

ExportWindow::~ExportWindow() = default;

// A double click on List1's viewport runs List1_DblClick and is consumed, so the list does not
// also handle it. Every other event goes to the base filter.
bool ExportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        List1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- load

void ExportWindow::Form_Load()
{
    // Data1 and Data2 read the school folder's asc.mdb and school.mdb, and bata1 and bata2 read
    // the ministry database read-only. Every read failure below is gathered into notes and shown
    // in one message at the end, so the window still opens with whatever could be read.
    const QString school = schoolFolder();
    Data1.databaseName = win::joinWin(school, QStringLiteral("asc.mdb"));
    Data1.recordSource = QStringLiteral("NAME");
    Data2.databaseName = win::joinWin(school, QStringLiteral("school.mdb"));
    Data2.recordSource = QStringLiteral("تنسيق");
    Data2.readOnly = true;
    bata1.databaseName = app().appSettings.ministryDbPath;
    bata1.recordSource = QStringLiteral("st_sofoof");
    bata1.readOnly = true;
    bata2.databaseName = app().appSettings.ministryDbPath;
    bata2.recordSource = QStringLiteral("st_fosool");
    bata2.readOnly = true;

    // The list side is started before it is given the field names.
    m_list->start();

    QStringList notes;
    readFieldNames(notes);
    try {
        Text1->setText(readSchoolName());
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    readGradeClassNames(notes);

    Combo1->Clear();
    for (const QString& grade : m_names.gradeNames())
        Combo1->AddItem(grade);
    Combo1->setText(Combo1->List(0));
    // Fills Combo2 for the first grade, since setting the text here does not go through
    // Combo1_Click.
    comboz();

    if (!notes.isEmpty()) {
        RtlMsgBox(QStringLiteral("تعذرت قراءة بعض بيانات نافذة التصدير الى الورد:") + QLatin1Char('\n')
                      + notes.join(QLatin1Char('\n')),
                  win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

// A failed read still hands over the names gathered so far, or none, so the field list never keeps
// names from an earlier load.
void ExportWindow::readFieldNames(QStringList& notes)
{
    QStringList names;
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    m_list->setFieldNames(names);
}

// Gives an empty name when the table has no row. A db::Error is left to the caller: Form_Load
// reports it, while sendinf ignores it and keeps the name it already has.
QString ExportWindow::readSchoolName()
{
    Data2.refresh();
    db::Recordset& rs = Data2.recordset();
    return rs.eof() ? QString() : rs.field(QStringLiteral("اسم المدرسة")).toText();
}

// The names are cleared first, so a failed read leaves no stale entries. If the class read fails
// after the grade read, the grades stay but have no classes.
void ExportWindow::readGradeClassNames(QStringList& notes)
{
    m_names.clear();
    try {
        readGradeNames(bata1.recordset(), m_names);
        readClassNames(bata2.recordset(), m_names);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    // The names are kept; the ministry database is not held open for them.
    bata1.close();
    bata2.close();
}

// ---------------------------------------------------------------- lists

void ExportWindow::Combo1_Click()
{
    comboz();
}

// The whole-grade entry is always added last, and the first row is selected. So a grade with no
// known classes, or an unknown grade text, ends up on the whole-grade entry.
void ExportWindow::comboz()
{
    Combo2->Clear();
    for (const QString& cls : m_names.classesOf(db::vb::Trim(Combo1->Text())))
        Combo2->AddItem(cls);
    Combo2->AddItem(wholeGradeEntry());
    Combo2->setText(Combo2->List(0));
}

void ExportWindow::List2_Click(QListWidgetItem* item)
{
    m_list->fieldClicked(item);
}

void ExportWindow::Command4_Click()
{
    m_list->extraChosen();
}

void ExportWindow::List1_DblClick()
{
    m_list->clearChosen();
}

void ExportWindow::Command5_Click()
{
    m_list->removeChosen();
}

void ExportWindow::Command2_Click()
{
    m_list->moveUp();
}

void ExportWindow::Command3_Click()
{
    m_list->moveDown();
}

// ---------------------------------------------------------------- page

void ExportWindow::Image2_Click()
{
    m_list->setLandscape(false);
}

void ExportWindow::Image3_Click()
{
    m_list->setLandscape(true);
}

void ExportWindow::HS_Change()
{
    m_list->rowsChanged();
}

// ---------------------------------------------------------------- templates

void ExportWindow::Command7_Click()
{
    m_list->loadTemplate();
}

void ExportWindow::Command6_Click()
{
    m_list->saveTemplate();
}

// ---------------------------------------------------------------- build

void ExportWindow::Command1_Click()
{
    // Nothing happens when no column is chosen. rowsPerSheet is empty when the students-per-sheet
    // value is not acceptable. Staging runs only after that check passes, and the document is
    // written only after staging succeeds.
    if (List1->count() == 0)
        return;
    const std::optional<int> rows = m_list->rowsPerSheet();
    if (rows && goo())
        sendinf(*rows);
}

bool ExportWindow::goo()
{
    const QString grade = db::vb::Trim(Combo1->currentText());
    const QString cls = db::vb::Trim(Combo2->currentText());
    // The whole-grade entry picks the grade's list file; any other class text picks the file of
    // that grade and class.
    const QString file = cls == wholeGradeEntry() ? gradeListFile(grade) : classListFile(grade, cls);
    const QString school = schoolFolder();
    // An empty grade or a list file that is missing from the school folder stops the build before
    // anything is staged.
    if (grade.isEmpty() || !studentListExists(school, file)) {
        RtlMsgBox(QStringLiteral("لا يوجد ملف طلاب للصف «%1» والفصل «%2» في مجلد المدرسة (%3)، فاختر صفا وفصلا من القائمة او اعد بناء قواعد البيانات")
                      .arg(grade, Combo2->currentText(), win::quotedPath(file)),
                  win::vbOKOnly + win::vbExclamation, userTitle());
        return false;
    }
    // Data1 lets go of asc.mdb before staging copies the chosen list over it. sendinf's refresh
    // then reads the new data.
    Data1.close();
    const StageResult staged = stageClassData(school, file);
    if (!staged.ok()) {
        win::showFailure(QStringLiteral("تعذر تجهيز بيانات الفصل للتصدير") + QLatin1Char('\n') + staged.failure,
                         userTitle());
        return false;
    }
    return true;
}

// The title is followed by the box texts as shown. For example, grade "X" and class "2" add " X /
// 2".
SheetHeader ExportWindow::master() const
{
    return m_list->header(Text1->text(),
                          QLatin1Char(' ') + Combo1->currentText() + QStringLiteral(" / ") + Combo2->currentText());
}

// The previous export and its path are dropped first, so a build that fails before writeList
// returns leaves lastExport() null. Zero students gives a message and no document. The school name
// is read again, but a failure there keeps the name read at load.
void ExportWindow::sendinf(int rowsPerSheet)
{
    m_export.reset();
    m_lastDocument.clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        const int count = rs.recordCount();
        if (count == 0) {
            RtlMsgBox(QStringLiteral("لا يوجد طلاب في %1 / %2، فلم ينشأ المستند").arg(Combo1->currentText(),
                                                                                    Combo2->currentText()),
                      win::vbOKOnly + win::vbExclamation, userTitle());
            return;
        }
        try {
            Text1->setText(readSchoolName());
        } catch (const db::Error&) {
            // Told when the window loaded; the name read then stays.
        }

        m_export = m_list->writeList(master(), rs, rowsPerSheet, &m_lastDocument);
    } catch (const word::Error& e) {
        // A Word failure is caught before m_export is assigned, so lastExport() stays null, while
        // any path writeList already stored stays in m_lastDocument.
        ShowWordFailure(e, userTitle());  // a document saved but not opened keeps its path in lastDocument()
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة بيانات الطلاب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::studentreports
