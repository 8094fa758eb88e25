/*
 * PropertyBag keeps only values that differ from their defaults, so reading a missing name returns
 * the default back. URLLink's setters update the label or the tooltip and record the property's
 * name in a changed set. The constructor, ReadProperties and WriteProperties clear that set
 * afterwards, so it holds only changes made since then. A left press copies the address, lets
 * GoToURL change or cancel it, then hands it to the shell and shows a message box if that fails.
 */
#include "core/urllink.h"

#include "core/controls.h"
#include "platform/win/dialogs.h"
#include "platform/win/shell.h"

#include <QApplication>
#include <QFontMetrics>

namespace zan {

namespace {
constexpr int kNoAssociation = 31;
}

// ---------------------------------------------------------------- PropertyBag

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    return m_values.value(name, defaultValue);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // For example, writing the default text removes the entry, and ReadProperty then returns the
    // default again.
    if (value == defaultValue)
        m_values.remove(name);
    else
        m_values.insert(name, value);
}

// ---------------------------------------------------------------- URLLink

QString URLLink::defaultText()
{
    return QStringLiteral("منتدي الفنكار التعليمي");
}

QString URLLink::defaultURL()
{
    return QStringLiteral("https://forum.example.org/");
}

// lblURL is created in the initialiser list because InitProperties, called below, relies on it
// through setText.
URLLink::URLLink(QWidget* parent) : QWidget(parent), lblURL(new Label(this))
{
    setAutoFillBackground(true);
    win::setBackColor(this, Qt::white);

    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->setAttribute(Qt::WA_TranslucentBackground);
    QFont f;
    f.setFamilies({QStringLiteral("Traditional Arabic"), QStringLiteral("Amiri"), QStringLiteral("Noto Naskh Arabic")});
    f.setPointSize(12);
    f.setBold(true);
    f.setUnderline(true);
    lblURL->setFont(f);
    setForeColor(lblURL, win::vbColor(0x00C000C0));
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(lblURL, &Label::MouseDown, this, &URLLink::lblURL_MouseDown);

    InitProperties();
    // The set is cleared here so that the defaults set by InitProperties do not count as changes.
    m_changed.clear();
}

QString URLLink::Text() const
{
    return lblURL->text();
}

void URLLink::setText(const QString& text)
{
    lblURL->setText(text);
    // The label sits in the control's top left corner, twice as wide and
    // twice as high as the text measures in the control's own font, so that
    // the larger link font fits.
    const QFontMetrics fm(font());
    // The size is measured with the control's font, not the label's. For example, a text 100 px
    // wide and 20 px high gives a label of 200 × 40 px, given in twips.
    twips::setGeometry(lblURL, 0, 0, 2 * win::pxToTwips(fm.horizontalAdvance(text)),
                       2 * win::pxToTwips(fm.height()));
    PropertyChanged(QStringLiteral("Text"));
}

void URLLink::setURL(const QString& url)
{
    m_url = url;
    UpdateToolTip();
    PropertyChanged(QStringLiteral("URL"));
}

void URLLink::setShowToolTip(bool show)
{
    m_showToolTip = show;
    UpdateToolTip();
    PropertyChanged(QStringLiteral("ShowToolTip"));
}

void URLLink::UpdateToolTip()
{
    // Both setURL and setShowToolTip call this, so the tooltip is right whichever is set first. A
    // hidden tooltip is an empty text.
    lblURL->setToolTip(m_showToolTip ? m_url : QString());
}

void URLLink::InitProperties()
{
    setText(defaultText());
    setURL(defaultURL());
    setShowToolTip(false);
}

void URLLink::ReadProperties(const PropertyBag& bag)
{
    // A stored value of the wrong kind counts as absent.
    const QVariant text = bag.ReadProperty(QStringLiteral("Text"), defaultText());
    const QVariant url = bag.ReadProperty(QStringLiteral("URL"), defaultURL());
    const QVariant tip = bag.ReadProperty(QStringLiteral("ShowToolTip"), false);
    // A value is read first with its default and then its kind is checked, so a missing value and
    // a wrong kind end in the same default.
    setText(text.canConvert<QString>() ? text.toString() : defaultText());
    setURL(url.canConvert<QString>() ? url.toString() : defaultURL());
    setShowToolTip(tip.canConvert<bool>() ? tip.toBool() : false);
    m_changed.clear();
}

void URLLink::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Text"), Text(), defaultText());
    bag.WriteProperty(QStringLiteral("URL"), m_url, defaultURL());
    bag.WriteProperty(QStringLiteral("ShowToolTip"), m_showToolTip, false);
    // WriteProperties is const, yet saving resets the changed set, hence the cast.
    const_cast<URLLink*>(this)->m_changed.clear();
}

void URLLink::lblURL_MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // The local copy means a host's change applies to this press only; m_url stays as it was.
    QString url = m_url;
    bool cancel = false;
    emit GoToURL(url, cancel);
    if (cancel)
        return;
    // The wait cursor covers only the shell call and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const win::ShellResult result = win::shellOpen(url);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        // No program of the desktop takes the address; the number is the
        // shell's own for that case ("no association").
        win::MsgBox(QStringLiteral("Unable to load '") + url + QStringLiteral("' : ") + result.error
                        + QStringLiteral(" (Error %1)").arg(kNoAssociation),
                    win::vbOKOnly);
    }
}

}  // namespace zan
