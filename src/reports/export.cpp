// The student list export window (see export.h).
#include "reports/export.h"

#include "core/app.h"
#include "core/controls.h"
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

#include <QComboBox>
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

namespace zan::reports {

using namespace zan::output;

using win::RtlMsgBox;

namespace {

constexpr int kWidth = 660;   // pixels
constexpr int kHeight = 500;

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

// Places a control measured from the window's right edge, as a right-to-left
// window reads: `right` pixels from that edge, `top` from the top.
void place(QWidget* w, int right, int top, int width, int height)
{
    w->setGeometry(kWidth - right - width, top, width, height);
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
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
    setWindowTitle(QStringLiteral("تصدير البيانات الى برنامج وارد"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(kWidth, kHeight);
    win::setBackColor(this, win::vbColor(0x00B5E3B5));

    auto label = [this](const char* name, const QString& text) {
        auto* l = named(new QLabel(text, this), name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    // Grade and class, each a box that can also be typed in.
    auto combo = [this](const char* name, int right) {
        auto* c = named(new QComboBox(this), name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        place(c, right, 16, 170, 26);
        return c;
    };
    Label1 = label("Label1", QStringLiteral("الصف"));
    place(Label1, 16, 16, 60, 26);
    Combo1 = combo("Combo1", 80);
    Label2 = label("Label2", QStringLiteral("الفصل"));
    place(Label2, 270, 16, 50, 26);
    Combo2 = combo("Combo2", 324);

    // Title.
    Label5 = label("Label5", QStringLiteral("عنوان الكشف"));
    place(Label5, 16, 54, 90, 26);
    Text2 = named(new QLineEdit(QStringLiteral("سجل متابعة تلاميذ الصف"), this), "Text2");
    place(Text2, 110, 54, 384, 26);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->hide();

    // The field list and the chosen fields with their buttons.
    Label3 = label("Label3", QStringLiteral("اضغط على الحقل للاضافة"));
    place(Label3, 16, 92, 190, 22);
    List2 = named(new QListWidget(this), "List2");
    place(List2, 16, 116, 190, 300);
    Label4 = label("Label4", QStringLiteral("حقول الطباعة"));
    place(Label4, 222, 92, 190, 22);
    List1 = named(new QListWidget(this), "List1");
    place(List1, 222, 116, 190, 300);
    List1->viewport()->installEventFilter(this);
    auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = named(new QToolButton(this), name);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        return b;
    };
    Command2 = button("Command2", QStyle::SP_ArrowUp, QStringLiteral("للاعلى"));
    place(Command2, 418, 160, 36, 36);
    Command3 = button("Command3", QStyle::SP_ArrowDown, QStringLiteral("للاسفل"));
    place(Command3, 418, 204, 36, 36);
    Command5 = button("Command5", QStyle::SP_DialogDiscardButton, QStringLiteral("حذف"));
    place(Command5, 418, 248, 36, 36);

    // Orientation: the two pages, a frame around the one chosen.
    sp2 = named(new QFrame(this), "sp2");
    sp1 = named(new QFrame(this), "sp1");
    for (QFrame* f : {sp2, sp1}) {
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(3);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeColor(f, QColor(0xc6, 0x28, 0x28));
    }
    place(sp2, 464, 96, 86, 86);
    place(sp1, 556, 96, 86, 86);
    Image2 = named(new ImageBox(this), "Image2");
    Image2->setPicture(pagePicture(false));
    Image2->setToolTip(QStringLiteral("طولي"));
    place(Image2, 468, 100, 78, 78);
    Image3 = named(new ImageBox(this), "Image3");
    Image3->setPicture(pagePicture(true));
    Image3->setToolTip(QStringLiteral("عرضي"));
    place(Image3, 560, 100, 78, 78);
    sp1->hide();

    // Students per sheet.
    Label6 = label("Label6", QStringLiteral("عدد الطلاب فى الورقة الواحدة"));
    Label6->setWordWrap(true);
    place(Label6, 464, 196, 178, 40);
    HS = named(new QScrollBar(Qt::Horizontal, this), "HS");
    HS->setMinimum(1);
    place(HS, 464, 240, 120, 22);
    Text4 = named(new QLineEdit(this), "Text4");
    Text4->setAlignment(Qt::AlignCenter);
    place(Text4, 590, 238, 52, 26);

    // Templates and the build.
    Command7 = named(new QPushButton(QStringLiteral("تحميل قالب"), this), "Command7");
    place(Command7, 464, 290, 178, 32);
    Command6 = named(new QPushButton(QStringLiteral("حفظ قالب"), this), "Command6");
    place(Command6, 464, 330, 178, 32);
    Command1 = named(new QPushButton(QStringLiteral("تحويل البيانات الى الورد"), this), "Command1");
    Command1->setEnabled(false);
    place(Command1, 16, 430, 626, 48);
    QFont big = Command1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    Command1->setFont(big);

    // The extra column's name, shown by "حقل اضافي".
    Frame5 = named(new QGroupBox(QStringLiteral("حقل اضافى"), this), "Frame5");
    place(Frame5, 464, 372, 178, 52);
    Frame5->setAutoFillBackground(true);
    Label7 = named(new QLabel(QStringLiteral("اسم الحقل"), Frame5), "Label7");
    Label7->setGeometry(178 - 8 - 56, 20, 56, 24);
    Text3 = named(new QLineEdit(QStringLiteral("اختبار"), Frame5), "Text3");
    Text3->setGeometry(60, 20, 178 - 60 - 66, 24);
    Command4 = named(new QPushButton(QStringLiteral("موافق"), Frame5), "Command4");
    Command4->setGeometry(6, 20, 50, 24);
    Frame5->hide();

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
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

    {
        const QSignalBlocker block(Combo1);
        Combo1->clear();
        Combo1->addItems(m_names.gradeNames());
        Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    }
    comboz();

    if (!notes.isEmpty()) {
        RtlMsgBox(QStringLiteral("تعذرت قراءة بعض بيانات نافذة التصدير الى الورد:") + QLatin1Char('\n')
                      + notes.join(QLatin1Char('\n')),
                  win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

void ExportWindow::readFieldNames(QStringList& notes)
{
    List2->clear();
    m_fieldNames.clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            m_fieldNames << rs.fieldName(i);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    List2->addItems(m_fieldNames);
    List2->addItem(ExtraFieldEntry());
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
    const QSignalBlocker block(Combo2);
    Combo2->clear();
    Combo2->addItems(m_names.classesOf(db::vb::Trim(Combo1->currentText())));
    Combo2->addItem(wholeGradeEntry());
    Combo2->setCurrentIndex(0);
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
        List1->addItem(item->text());
    }
    Command1->setEnabled(true);
}

void ExportWindow::Command4_Click()
{
    Frame5->hide();
    List1->addItem(db::vb::Trim(Text3->text()));
}

void ExportWindow::List1_DblClick()
{
    List1->clear();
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
    List1->clear();
    if (t.title)
        Text2->setText(*t.title);
    List1->addItems(t.fields);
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
    std::unique_ptr<WordSheet> sheet;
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

        sheet = std::make_unique<WordSheet>(std::move(layout), wordProgress());
        sheet->begin(count);
        const RecordCellReader reader(columns, m_fieldNames, rs);
        int q = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            sheet->addRecord(reader.cells(rs, ++q));
        m_lastDocument = sheet->end();
        m_export = std::move(sheet);
    } catch (const word::Error& e) {
        if (DocumentSaved(e)) {
            // Saved, only not opened: the document is the export's all the same.
            m_lastDocument = e.file();
            m_export = std::move(sheet);
            RtlMsgBox(WordFailureText(e), win::vbOKOnly + win::vbExclamation, userTitle());
        } else {
            win::showFailure(WordFailureText(e), userTitle());
        }
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة بيانات الطلاب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::reports
