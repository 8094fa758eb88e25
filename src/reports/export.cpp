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

    // Title.
    Label5 = f.label(QStringLiteral("Label5"), QStringLiteral("عنوان الكشف"), 8310, 810, 1350, 390);
    Text2 = f.text(QStringLiteral("Text2"), 2490, 810, 5760, 390, QStringLiteral("سجل متابعة تلاميذ الصف"));
    Text1 = f.text(QStringLiteral("Text1"), 0, 0, 1500, 315);
    Text1->hide();

    // The field list and the chosen fields with their buttons.
    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("اضغط على الحقل للاضافة"), 6810, 1380, 2850, 330);
    List2 = f.list(QStringLiteral("List2"), 6810, 1740, 2850, 4500);
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("حقول الطباعة"), 3720, 1380, 2850, 330);
    List1 = f.list(QStringLiteral("List1"), 3720, 1740, 2850, 4500);
    List1->viewport()->installEventFilter(this);
    auto button = [this, &f](const QString& name, QStyle::StandardPixmap icon, const QString& tip, int top) {
        auto* b = f.put(new QToolButton(this), name, 3090, top, 540, 540);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        return b;
    };
    Command2 = button(QStringLiteral("Command2"), QStyle::SP_ArrowUp, QStringLiteral("للاعلى"), 2400);
    Command3 = button(QStringLiteral("Command3"), QStyle::SP_ArrowDown, QStringLiteral("للاسفل"), 3060);
    Command5 = button(QStringLiteral("Command5"), QStyle::SP_DialogDiscardButton, QStringLiteral("حذف"), 3720);

    // Orientation: the two pages, a frame around the one chosen.
    sp2 = f.panel(QStringLiteral("sp2"), 1650, 1440, 1290, 1290);
    sp1 = f.panel(QStringLiteral("sp1"), 270, 1440, 1290, 1290);
    for (QFrame* frame : {sp2, sp1}) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(3);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeColor(frame, QColor(0xc6, 0x28, 0x28));
    }
    Image2 = f.image(QStringLiteral("Image2"), 1710, 1500, 1170, 1170);
    Image2->setPicture(pagePicture(false));
    Image2->setToolTip(QStringLiteral("طولي"));
    Image3 = f.image(QStringLiteral("Image3"), 330, 1500, 1170, 1170);
    Image3->setPicture(pagePicture(true));
    Image3->setToolTip(QStringLiteral("عرضي"));
    sp1->hide();

    // Students per sheet.
    Label6 = f.label(QStringLiteral("Label6"), QStringLiteral("عدد الطلاب فى الورقة الواحدة"), 270, 2940, 2670, 600);
    Label6->setWordWrap(true);
    HS = f.put(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HS"), 1140, 3600, 1800, 330);
    HS->setMinimum(1);
    Text4 = f.text(QStringLiteral("Text4"), 270, 3570, 780, 390);
    Text4->setAlignment(Qt::AlignCenter);

    // Templates and the build.
    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("تحميل قالب"), 270, 4350, 2670, 480);
    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("حفظ قالب"), 270, 4950, 2670, 480);
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("تحويل البيانات الى الورد"), 270, 6450, 9390, 720);
    Command1->setEnabled(false);
    QFont big = Command1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    Command1->setFont(big);

    // The extra column's name, shown by "حقل اضافي".
    Frame5 = f.frame(QStringLiteral("Frame5"), QStringLiteral("حقل اضافى"), 270, 5580, 2670, 780);
    Frame5->setAutoFillBackground(true);
    const FormBuilder in5 = f.in(Frame5);
    Label7 = in5.label(QStringLiteral("Label7"), QStringLiteral("اسم الحقل"), 1710, 300, 840, 360);
    Text3 = in5.text(QStringLiteral("Text3"), 900, 300, 780, 360, QStringLiteral("اختبار"));
    Command4 = in5.button(QStringLiteral("Command4"), QStringLiteral("موافق"), 90, 300, 750, 360);
    Frame5->hide();

    ListExport::Controls shared;
    shared.fields = List2;
    shared.chosen = List1;
    shared.extraFrame = Frame5;
    shared.extraName = Text3;
    shared.build = Command1;
    shared.title = Text2;
    shared.rows = HS;
    shared.rowsBox = Text4;
    shared.portraitFrame = sp2;
    shared.landscapeFrame = sp1;
    m_list = std::make_unique<ListExport>(shared, studentListKind());

    connect(Combo1, &ComboBox::Click, this, &ExportWindow::Combo1_Click);
    // Every click on an entry adds it, also a second click on the entry
    // clicked last (the list's own Click follows only a change of entry).
    connect(List2, &QListWidget::itemClicked, this, &ExportWindow::List2_Click);
    connect(Command4, &QPushButton::clicked, this, &ExportWindow::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &ExportWindow::Command5_Click);
    connect(Command2, &QToolButton::clicked, this, &ExportWindow::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &ExportWindow::Command3_Click);
    connect(Image2, &ImageBox::Click, this, &ExportWindow::Image2_Click);
    connect(Image3, &ImageBox::Click, this, &ExportWindow::Image3_Click);
    connect(HS, &QScrollBar::valueChanged, this, &ExportWindow::HS_Change);
    connect(Command7, &QPushButton::clicked, this, &ExportWindow::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &ExportWindow::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &ExportWindow::Command1_Click);

    centreOnScreen(this);
}

ExportWindow::~ExportWindow() = default;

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
    comboz();

    if (!notes.isEmpty()) {
        RtlMsgBox(QStringLiteral("تعذرت قراءة بعض بيانات نافذة التصدير الى الورد:") + QLatin1Char('\n')
                      + notes.join(QLatin1Char('\n')),
                  win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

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

QString ExportWindow::readSchoolName()
{
    Data2.refresh();
    db::Recordset& rs = Data2.recordset();
    return rs.eof() ? QString() : rs.field(QStringLiteral("اسم المدرسة")).toText();
}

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
    const QString file = cls == wholeGradeEntry() ? gradeListFile(grade) : classListFile(grade, cls);
    const QString school = schoolFolder();
    if (grade.isEmpty() || !studentListExists(school, file)) {
        RtlMsgBox(QStringLiteral("لا يوجد ملف طلاب للصف «%1» والفصل «%2» في مجلد المدرسة (%3)، فاختر صفا وفصلا من القائمة او اعد بناء قواعد البيانات")
                      .arg(grade, Combo2->currentText(), leftToRight(file)),
                  win::vbOKOnly + win::vbExclamation, userTitle());
        return false;
    }
    Data1.close();
    const StageResult staged = stageClassData(school, file);
    if (!staged.ok()) {
        win::showFailure(QStringLiteral("تعذر تجهيز بيانات الفصل للتصدير") + QLatin1Char('\n') + staged.failure,
                         userTitle());
        return false;
    }
    return true;
}

SheetHeader ExportWindow::master() const
{
    return m_list->header(Text1->text(),
                          QLatin1Char(' ') + Combo1->currentText() + QStringLiteral(" / ") + Combo2->currentText());
}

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
        win::showFailure(QStringLiteral("تعذر انشاء مستند الورد") + QLatin1Char('\n') + e.arabicText(), userTitle());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة بيانات الطلاب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::studentreports
