// The teacher register export (see export2.h).
#include "teachers/export2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/word/word.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace zan::teachers {

using namespace zan::output;

namespace {

const QString kRegister = QStringLiteral("سجل الموظفين");

}  // namespace

export2::export2()
{
    setObjectName(windowName());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    f.form(QStringLiteral("تصدير بيانات المعلمين الى ورد"), 9900, 6900, Qt::white);

    Label5 = f.label(QStringLiteral("Label5"), QStringLiteral("عنوان الكشف"), 8310, 240, 1350, 390);
    Text2 = f.text(QStringLiteral("Text2"), 2490, 240, 5760, 390, QStringLiteral("سجل بيانات المعلمين"));
    Text1 = f.text(QStringLiteral("Text1"), 0, 0, 150, 150);
    Text1->hide();

    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("اضغط على الحقل للاضافة"), 6810, 810, 2850, 330);
    List2 = f.list(QStringLiteral("List2"), 6810, 1170, 2850, 4500);
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("حقول الطباعة"), 3720, 810, 2850, 330);
    List1 = f.list(QStringLiteral("List1"), 3720, 1170, 2850, 4500);
    List1->viewport()->installEventFilter(this);
    auto tool = [&](const QString& name, QStyle::StandardPixmap icon, const QString& tip, int top) {
        auto* b = f.put(new QToolButton(this), name, 3090, top, 540, 540);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        return b;
    };
    Command2 = tool(QStringLiteral("Command2"), QStyle::SP_ArrowUp, QStringLiteral("للاعلى"), 1830);
    Command3 = tool(QStringLiteral("Command3"), QStyle::SP_ArrowDown, QStringLiteral("للاسفل"), 2490);
    Command5 = tool(QStringLiteral("Command5"), QStyle::SP_DialogDiscardButton, QStringLiteral("حذف"), 3150);

    sp2 = f.panel(QStringLiteral("sp2"), 1650, 870, 1290, 1290);
    sp1 = f.panel(QStringLiteral("sp1"), 270, 870, 1290, 1290);
    for (QFrame* frame : {sp2, sp1}) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(3);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeColor(frame, QColor(0xc6, 0x28, 0x28));
    }
    Image2 = f.image(QStringLiteral("Image2"), 1710, 930, 1170, 1170);
    Image2->setPicture(pagePicture(false));
    Image2->setToolTip(QStringLiteral("طولي"));
    Image3 = f.image(QStringLiteral("Image3"), 330, 930, 1170, 1170);
    Image3->setPicture(pagePicture(true));
    Image3->setToolTip(QStringLiteral("عرضي"));
    sp1->hide();

    Label6 = f.label(QStringLiteral("Label6"), QStringLiteral("عدد المعلمين فى الورقة الواحدة"), 270, 2370, 2670, 600);
    Label6->setWordWrap(true);
    HS = f.put(new QScrollBar(Qt::Horizontal, this), QStringLiteral("HS"), 1140, 3030, 1800, 330);
    Text4 = f.text(QStringLiteral("Text4"), 270, 3000, 780, 390);
    Text4->setAlignment(Qt::AlignCenter);

    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("تحميل قالب"), 270, 3780, 2670, 480);
    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("حفظ قالب"), 270, 4380, 2670, 480);
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("تحويل البيانات الى الورد"), 270, 5880, 9390, 720);
    Command1->setEnabled(false);
    Command1->setFont(arabicFont(13, true));

    Frame5 = f.frame(QStringLiteral("Frame5"), QStringLiteral("حقل اضافى"), 270, 4980, 2670, 810);
    Frame5->setAutoFillBackground(true);
    auto in = f.in(Frame5);
    Label7 = in.label(QStringLiteral("Label7"), QStringLiteral("اسم الحقل"), 1710, 330, 840, 360);
    Text3 = in.text(QStringLiteral("Text3"), 900, 330, 780, 360, QStringLiteral("ملاحظات"));
    Command4 = in.button(QStringLiteral("Command4"), QStringLiteral("موافق"), 90, 330, 750, 360);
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
    m_list = std::make_unique<ListExport>(shared, teacherListKind());

    connect(List2, &QListWidget::itemClicked, this, &export2::List2_Click);
    connect(Command4, &QPushButton::clicked, this, &export2::Command4_Click);
    connect(Command5, &QToolButton::clicked, this, &export2::Command5_Click);
    connect(Command2, &QToolButton::clicked, this, &export2::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &export2::Command3_Click);
    connect(Image2, &ImageBox::Click, this, &export2::Image2_Click);
    connect(Image3, &ImageBox::Click, this, &export2::Image3_Click);
    connect(HS, &QScrollBar::valueChanged, this, &export2::HS_Change);
    connect(Command7, &QPushButton::clicked, this, &export2::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &export2::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &export2::Command1_Click);
    centreOnScreen(this);
}

export2::~export2() = default;

bool export2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        List1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void export2::Form_Load()
{
    m_list->start();
    const QString school = win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
    Data2.databaseName = school;
    Data2.recordSource = QStringLiteral("تنسيق");
    Data2.readOnly = true;
    Data1.databaseName = school;
    Data1.recordSource = kRegister;
    Data1.readOnly = true;

    QStringList notes, names;
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    m_list->setFieldNames(names);
    try {
        Text1->setText(readSchoolName());
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    if (!notes.isEmpty()) {
        win::RtlMsgBox(QStringLiteral("تعذرت قراءة بعض بيانات نافذة تصدير بيانات المعلمين:") + QLatin1Char('\n')
                           + notes.join(QLatin1Char('\n')),
                       win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

QString export2::readSchoolName()
{
    Data2.refresh();
    db::Recordset& rs = Data2.recordset();
    return rs.eof() ? QString() : rs.field(QStringLiteral("اسم المدرسة")).toText();
}

void export2::List2_Click(QListWidgetItem* item)
{
    m_list->fieldClicked(item);
}

void export2::Command4_Click()
{
    m_list->extraChosen();
}

void export2::List1_DblClick()
{
    m_list->clearChosen();
}

void export2::Command5_Click()
{
    m_list->removeChosen();
}

void export2::Command2_Click()
{
    m_list->moveUp();
}

void export2::Command3_Click()
{
    m_list->moveDown();
}

void export2::Image2_Click()
{
    m_list->setLandscape(false);
}

void export2::Image3_Click()
{
    m_list->setLandscape(true);
}

void export2::HS_Change()
{
    m_list->rowsChanged();
}

void export2::Command6_Click()
{
    m_list->saveTemplate();
}

void export2::Command7_Click()
{
    m_list->loadTemplate();
}

void export2::Command1_Click()
{
    if (List1->count() == 0)
        return;
    if (const std::optional<int> rows = m_list->rowsPerSheet())
        sendinf(*rows);
}

SheetHeader export2::master2() const
{
    return m_list->header(Text1->text());
}

void export2::sendinf(int rowsPerSheet)
{
    m_export.reset();
    m_lastDocument.clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        if (rs.recordCount() == 0) {
            win::RtlMsgBox(QStringLiteral("لا يوجد موظفون في سجل الموظفين، فلم ينشأ المستند"),
                           win::vbOKOnly + win::vbExclamation, userTitle());
            return;
        }
        try {
            Text1->setText(readSchoolName());
        } catch (const db::Error&) {
            // Told when the window loaded; the name read then stays.
        }
        m_export = m_list->writeList(master2(), rs, rowsPerSheet, &m_lastDocument);
    } catch (const word::Error& e) {
        win::showFailure(QStringLiteral("تعذر انشاء مستند الورد") + QLatin1Char('\n') + e.arabicText(), userTitle());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة سجل الموظفين") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::teachers
