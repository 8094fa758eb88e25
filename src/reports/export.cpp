// The student list export window (see export.h).
#include "reports/export.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/form44.h"
#include "core/gradenames.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "platform/word/word.h"
#include "core/output/fieldlist.h"
#include "core/output/reportrun.h"
#include "core/output/wordsheet.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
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

const QString& Filter()
{
    static const QString f = QStringLiteral("STY|*.sty");
    return f;
}

// A small page with a few lines, upright or lying, for the orientation pictures.
QPixmap pagePicture(bool lying)
{
    const QSize box(90, 90);
    QPixmap pm(box);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page = lying ? QRectF(8, 22, 74, 52) : QRectF(19, 6, 52, 74);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (qreal y = page.top() + 8; y < page.bottom() - 5; y += 6)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    return pm;
}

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

    HS->setMaximum(PortraitRows);
    HS->setValue(PortraitRows);
    HS_Change();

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
    List2->Clear();
    m_fieldNames.clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            m_fieldNames << rs.fieldName(i);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    for (const QString& field : m_fieldNames)
        List2->AddItem(field);
    List2->AddItem(ExtraFieldEntry());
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
    if (!item)
        return;
    if (db::vb::Trim(item->text()) == ExtraFieldEntry()) {
        Frame5->show();
        Frame5->raise();
        Text3->setFocus();
    } else {
        List1->AddItem(item->text());
    }
    Command1->setEnabled(true);
}

void ExportWindow::Command4_Click()
{
    Frame5->hide();
    List1->AddItem(db::vb::Trim(Text3->text()));
}

void ExportWindow::List1_DblClick()
{
    List1->Clear();
    Command1->setEnabled(false);
}

void ExportWindow::Command5_Click()
{
    const int row = List1->currentRow();
    if (row >= 0) {
        delete List1->takeItem(row);
        List1->setCurrentRow(row - 1);  // none after the first
    }
    if (List1->count() == 0)
        Command1->setEnabled(false);
}

void ExportWindow::Command2_Click()
{
    const int row = List1->currentRow();
    if (row <= 0)
        return;
    List1->insertItem(row - 1, List1->takeItem(row));
    List1->setCurrentRow(row - 1);
}

void ExportWindow::Command3_Click()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= List1->count() - 1)
        return;
    List1->insertItem(row + 1, List1->takeItem(row));
    List1->setCurrentRow(row + 1);
}

QStringList ExportWindow::chosenFields() const
{
    QStringList out;
    for (int i = 0; i < List1->count(); ++i)
        out << List1->item(i)->text();
    return out;
}

// ---------------------------------------------------------------- page

bool ExportWindow::landscape() const
{
    return !sp1->isHidden();
}

void ExportWindow::setOrientation(bool lying)
{
    sp1->setVisible(lying);
    sp2->setVisible(!lying);
    const int rows = lying ? LandscapeRows : PortraitRows;
    HS->setMaximum(rows);
    HS->setValue(rows);
    // The scroll bar writes the box only when its value moves; the box may
    // hold a typed number, and a page choice always resets it.
    Text4->setText(QString::number(rows));
}

void ExportWindow::Image2_Click()
{
    setOrientation(false);
}

void ExportWindow::Image3_Click()
{
    setOrientation(true);
}

void ExportWindow::HS_Change()
{
    Text4->setText(QString::number(HS->value()));
}

// ---------------------------------------------------------------- templates

void ExportWindow::Command7_Click()
{
    const QString path = win::OpenDialog(QStringLiteral("تحميل قالب"), Filter(), {}, {}, 1);
    if (path.isEmpty())
        return;
    FieldListTemplate t;
    try {
        t = readFieldList(path);
    } catch (const win::RecordError& e) {
        win::showFailure(QStringLiteral("تعذر تحميل القالب") + QLatin1Char('\n') + e.arabicText(), userTitle());
        return;
    }
    List1->Clear();
    if (t.title)
        Text2->setText(*t.title);
    for (const QString& field : t.fields)
        List1->AddItem(field);
    if (List1->count() > 0)
        Command1->setEnabled(true);
}

void ExportWindow::Command6_Click()
{
    QString path;
    for (;;) {
        path = win::SaveDialog(QStringLiteral("حفظ قالب"), Filter(), {}, Text2->text(), 1);
        if (path.isEmpty())
            return;
        // Saved without an extension, a template would not show under the
        // load dialog's filter.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".sty");
        if (!QFileInfo::exists(path))
            break;
        if (RtlMsgBox(QStringLiteral("الملف موجود مسبقاً هل تريد الكتابه فوق الملف الموجود"),
                      win::vbYesNo + win::vbCritical, QStringLiteral("تحذير"))
            == win::vbYes)
            break;
    }
    try {
        writeFieldList(path, Text2->text(), chosenFields());
    } catch (const win::RecordError& e) {
        win::showFailure(QStringLiteral("تعذر حفظ القالب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

// ---------------------------------------------------------------- build

void ExportWindow::Command1_Click()
{
    if (List1->count() == 0)
        return;
    const std::optional<int> rows = RowsPerSheet(Text4->text());
    if (!rows) {
        RtlMsgBox(QStringLiteral("عدد الطلاب فى الورقة الواحدة يجب ان يكون عددا صحيحا لا يقل عن 1"),
                  win::vbOKOnly + win::vbExclamation, userTitle());
        Text4->setFocus();
        Text4->selectAll();
        return;
    }
    if (goo())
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
    SheetHeader h;
    h.orientation = landscape() ? word::Orientation::Landscape : word::Orientation::Portrait;
    h.logoPath = LogoFile();
    if (landscape())
        h.logoTop = 0;
    h.schoolName = Text1->text();
    h.title = Text2->text();
    h.suffix = QLatin1Char(' ') + Combo1->currentText() + QStringLiteral(" / ") + Combo2->currentText();
    h.titleWidth = landscape() ? 140 : 110;
    return h;
}

void ExportWindow::sendinf(int rowsPerSheet)
{
    m_export.reset();
    m_lastDocument.clear();
    const QStringList columns = chosenFields();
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

        WordSheet::Layout layout;
        layout.header = master();
        for (const QString& c : columns)
            layout.headings << FieldHeading(c);
        layout.rowsPerSheet = rowsPerSheet;

        auto sheet = std::make_unique<WordSheet>(std::move(layout), wordProgress());
        sheet->begin(count);
        int q = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            sheet->addRecord(RecordCells(columns, m_fieldNames, rs, ++q));
        m_lastDocument = sheet->end();
        m_export = std::move(sheet);
    } catch (const word::Error& e) {
        win::showFailure(QStringLiteral("تعذر انشاء مستند الورد") + QLatin1Char('\n') + e.arabicText(), userTitle());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة بيانات الطلاب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::studentreports
