#include "core/about.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "core/pictures.h"
#include "core/urllink.h"
#include "platform/win/shell.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace zan {

QString About::productTitle()
{
    return QStringLiteral("diverovo2011");
}

QString About::designEdition()
{
    return QStringLiteral("الاصدار  الخامس والخمسون");
}

QString About::mailAddress()
{
    return QStringLiteral("zanbrod@example.org");
}

QString About::forumAddress()
{
    return QStringLiteral("https://forum.example.org/zanbrod");
}

About::About()
{
    setObjectName(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("حول البرنامج "));
    setLayoutDirection(Qt::RightToLeft);
    win::setBackColor(this, Qt::white);
    setMouseTracking(true);
    const int W = 8100, H = 6120;
    setFixedSize(win::twipsToPx(W), win::twipsToPx(H));

    Image1 = new ImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(pictures::logo(160));
    twips::setGeometry(Image1, W - 1620, 240, 1380, 1380);

    Label2 = new Label(productTitle(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPointSize(36);
    title.setBold(true);
    Label2->setFont(title);
    setForeColor(Label2, QColor(0x1b, 0x5e, 0x20));
    twips::setGeometry(Label2, 240, 120, W - 2040, 1020);

    Label1 = new Label(designEdition(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arabicFont(12, true));
    Label1->setWordWrap(true);
    twips::setGeometry(Label1, 240, 1140, W - 2040, 600);

    lblTitle = new Label(productTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->hide();

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    twips::setGeometry(Line1, 240, 1800, W - 480, 30);

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setFont(arabicFont(11));
    Text2->setPlainText(QStringLiteral(
        "إلى زملائنا المعلمين والمعلمات ومديري المدارس والمرشدين الطلابيين: "
        "وضعنا هذا البرنامج عوناً لكم على أعمال المدرسة اليومية، من التقويم المستمر "
        "والمهارات إلى الغياب وبيانات الطلاب وتقارير المعلمين، راجين أن يوفر عليكم "
        "الوقت والجهد لما هو أهم: أبناؤنا الطلاب. نسعد بملاحظاتكم واقتراحاتكم عبر "
        "البريد أو المنتدى، وجزاكم الله خيراً."));
    twips::setGeometry(Text2, 240, 1920, W - 480, 2040);

    Label3 = new Label(mailAddress(), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont mail = arabicFont(10, true);
    mail.setUnderline(true);
    Label3->setFont(mail);
    Label3->setMouseTracking(true);
    Label3->setCursor(Qt::PointingHandCursor);
    setForeColor(Label3, win::vbColor(0x000000C0));
    Label3->adjustSize();
    twips::setGeometry(Label3, W - 240 - win::pxToTwips(Label3->width()), 4020, win::pxToTwips(Label3->width()),
                       win::pxToTwips(Label3->height()));
    connect(Label3, &Label::Click, this, &About::Label3_Click);
    connect(Label3, &Label::MouseMove, this, &About::Label3_MouseMove);

    URLLink1 = new URLLink(this);
    URLLink1->setObjectName(QStringLiteral("URLLink1"));
    twips::setGeometry(URLLink1, 240, 4440, W - 480, 660);
    // The box's saved properties of its link: the forum's address and the
    // default text.
    PropertyBag saved;
    saved.WriteProperty(QStringLiteral("URL"), forumAddress(), URLLink::defaultURL());
    URLLink1->ReadProperties(saved);

    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Sunken);
    twips::setGeometry(Line2, 240, 5220, W - 480, 30);

    cmdOK = new QPushButton(QStringLiteral("خروج"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    twips::setGeometry(cmdOK, 240, 5400, 1500, 480);
    connect(cmdOK, &QPushButton::clicked, this, &About::cmdOK_Click);

    // Kept as the box always had it: the button has no action.
    cmdSysInfo = new QPushButton(QStringLiteral("معلومات حول النظام"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    twips::setGeometry(cmdSysInfo, 1860, 5400, 2400, 480);

    // Enter and Esc both press "خروج".
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, cmdOK, &QPushButton::click);
    }
    centreOnScreen(this);
}

void About::Form_Load()
{
    // The edition text belongs to the school's kind, not to the box: a box
    // loaded again shows the one the main window chose.
    if (const mune* main = app().mainWindow(); main && !main->editionText().isEmpty())
        Label1->setText(main->editionText());
}

void About::cmdOK_Click()
{
    close();
}

void About::Label3_Click()
{
    win::shellOpen(QStringLiteral("mailto:") + mailAddress());
}

void About::Label3_MouseMove()
{
    setForeColor(Label3, win::vbColor(0x00C000C0));
}

void About::Form_MouseMove()
{
    setForeColor(Label3, win::vbColor(0x000000C0));
}

void About::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

}  // namespace zan
