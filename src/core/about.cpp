/*
 * Builds the About box and reacts to its few events. The constructor lays out every control at
 * fixed positions in twips through FormBuilder, fills the texts from the static accessors, wires
 * the buttons and the mail label, and centres the box. Form_Load, which the registered factory
 * runs after construction, can replace the edition text with the one the main window holds.
 * Hovering over the mail label recolours it; any move over the box itself puts the resting colour
 * back, because the label accepts its own move events and the box sees only moves outside it.
 */
#include "core/about.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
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
    // Closing destroys the box; App keeps it through a QPointer, which then goes null, so the next
    // use builds and loads a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Tracking delivers moves with no button held, which is what lets mouseMoveEvent restore
    // Label3's colour once the pointer leaves the label.
    setMouseTracking(true);
    const int W = 8100, H = 6120;
    FormBuilder f(this);
    f.form(QStringLiteral("حول البرنامج "), W, H, Qt::white);

    Image1 = f.image(QStringLiteral("Image1"), W - 1620, 240, 1380, 1380);
    Image1->setPicture(pictures::logo(160));

    Label2 = f.label(QStringLiteral("Label2"), productTitle(), 240, 120, W - 2040, 1020);
    Label2->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPointSize(36);
    title.setBold(true);
    Label2->setFont(title);
    setForeColor(Label2, QColor(0x1b, 0x5e, 0x20));

    Label1 = f.label(QStringLiteral("Label1"), designEdition(), 240, 1140, W - 2040, 600);
    Label1->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    Label1->setFont(arabicFont(12, true));
    Label1->setWordWrap(true);

    // Zero-size and hidden, so its title text is never seen on the box.
    lblTitle = f.label(QStringLiteral("lblTitle"), productTitle(), 0, 0, 0, 0);
    lblTitle->hide();

    // Each separator is a sunken horizontal frame 30 twips high, spanning from the left margin of
    // 240 to the same margin on the right.
    auto line = [&f](const QString& name, int top) {
        QFrame* l = f.panel(name, 240, top, W - 480, 30);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    Line1 = line(QStringLiteral("Line1"), 1800);

    Text2 = f.memo(QStringLiteral("Text2"), 240, 1920, W - 480, 2040);
    Text2->setReadOnly(true);
    Text2->setFrameShape(QFrame::NoFrame);
    Text2->setFont(arabicFont(11));
    Text2->setPlainText(QStringLiteral(
        "إلى زملائنا المعلمين والمعلمات ومديري المدارس والمرشدين الطلابيين: "
        "وضعنا هذا البرنامج عوناً لكم على أعمال المدرسة اليومية، من التقويم المستمر "
        "والمهارات إلى الغياب وبيانات الطلاب وتقارير المعلمين، راجين أن يوفر عليكم "
        "الوقت والجهد لما هو أهم: أبناؤنا الطلاب. نسعد بملاحظاتكم واقتراحاتكم عبر "
        "البريد أو المنتدى، وجزاكم الله خيراً."));

    // The mail address as wide as its text, at the right edge.
    Label3 = f.label(QStringLiteral("Label3"), mailAddress(), W - 240, 4020, 0, 0);
    Label3->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QFont mail = arabicFont(10, true);
    mail.setUnderline(true);
    Label3->setFont(mail);
    // Tracking makes Label3 raise MouseMove on a plain hover, not only while dragging.
    Label3->setMouseTracking(true);
    Label3->setCursor(Qt::PointingHandCursor);
    setForeColor(Label3, win::vbColor(0x000000C0));
    // The label first takes the size of its text in pixels. If that text measures w twips, its
    // left edge becomes W - 240 - w, so its right edge lines up with the 240-twip right margin of
    // the other controls.
    Label3->adjustSize();
    twips::setGeometry(Label3, W - 240 - win::pxToTwips(Label3->width()), 4020, win::pxToTwips(Label3->width()),
                       win::pxToTwips(Label3->height()));
    connect(Label3, &Label::Click, this, &About::Label3_Click);
    connect(Label3, &Label::MouseMove, this, &About::Label3_MouseMove);

    URLLink1 = f.put(new URLLink(this), QStringLiteral("URLLink1"), 240, 4440, W - 480, 660);
    // The box's saved properties of its link: the forum's address and the
    // default text.
    PropertyBag saved;
    saved.WriteProperty(QStringLiteral("URL"), forumAddress(), URLLink::defaultURL());
    URLLink1->ReadProperties(saved);

    Line2 = line(QStringLiteral("Line2"), 5220);

    cmdOK = f.button(QStringLiteral("cmdOK"), QStringLiteral("خروج"), 240, 5400, 1500, 480);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &About::cmdOK_Click);

    // Kept as the box always had it: the button has no action.
    cmdSysInfo = f.button(QStringLiteral("cmdSysInfo"), QStringLiteral("معلومات حول النظام"), 1860, 5400, 2400, 480);

    // Enter and Esc both press "خروج".
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // Each of the three keys clicks cmdOK, so each of them closes the box through cmdOK_Click.
        auto* sc = new QShortcut(QKeySequence(key), this);
        connect(sc, &QShortcut::activated, cmdOK, &QPushButton::click);
    }
    // Done last, so the frame being centred already has its final size.
    centreOnScreen(this);
}

// Declared void, so the factory registered by registerWindowClass never refuses this window. When
// the main window is not loaded, or its edition text is empty, the design text stays.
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
    // The shell opens the mail link for the address in the program's default mail handler.
    win::shellOpen(QStringLiteral("mailto:") + mailAddress());
}

void About::Label3_MouseMove()
{
    // Hover colour; Form_MouseMove puts back the resting colour set in the constructor.
    setForeColor(Label3, win::vbColor(0x00C000C0));
}

void About::Form_MouseMove()
{
    setForeColor(Label3, win::vbColor(0x000000C0));
}

void About::mouseMoveEvent(QMouseEvent* event)
{
    // The box's own handler runs first, then Qt's default handling of the move.
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

}  // namespace zan
