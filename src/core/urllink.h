// URLLink: a hyperlink label.  It shows Text underlined; pressing it with
// the left mouse button raises GoToURL with the address, which the host may
// change or cancel, and then asks the shell to open the address.
//
// Its three properties (Text, URL, ShowToolTip) are kept in the property
// store of the window that hosts it, under those names; a value equal to its
// default is not stored.  A new control takes the defaults (InitProperties),
// a host restores the stored ones (ReadProperties) and saves them
// (WriteProperties).
#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace zan {

class Label;

// A window's saved properties of one control, by name.
class PropertyBag {
public:
    // The stored value, or `defaultValue` when none is stored.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores `value`, or removes the entry when it equals `defaultValue`.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});
    bool contains(const QString& name) const { return m_values.contains(name); }
    const QVariantMap& values() const { return m_values; }
    QVariantMap& values() { return m_values; }

private:
    QVariantMap m_values;
};

class URLLink : public QWidget {
    Q_OBJECT
public:
    static QString defaultText();  // "منتدي الفنكار التعليمي"
    static QString defaultURL();

    explicit URLLink(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    QString URL() const { return m_url; }
    void setURL(const QString& url);
    bool ShowToolTip() const { return m_showToolTip; }
    void setShowToolTip(bool show);

    void UpdateToolTip();

    // The property store.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // Properties changed since the store last read or wrote them.
    const QSet<QString>& changedProperties() const { return m_changed; }

    Label* lblURL;

    // The press on the link (left button only follows it).
    void lblURL_MouseDown(Qt::MouseButton button);

signals:
    // Raised before the address is opened; the host may change `url` or set
    // `cancel`.  Connect with a direct connection.
    void GoToURL(QString& url, bool& cancel);

private:
    void PropertyChanged(const QString& name) { m_changed.insert(name); }

    QString m_url;
    bool m_showToolTip = false;
    QSet<QString> m_changed;
};

}  // namespace zan
