/*
 * Implements FormBuilder. Each factory method creates a control with the container as its parent,
 * then put() and place() give it an object name and a twips geometry. The control is returned with
 * its own type, so the caller can keep it in a typed field. form() makes the container itself a
 * window: a fixed pixel size converted from twips, a caption, a layout direction and an optional
 * background. A builder holds only the container pointer, so the builders that in() makes for
 * frames are cheap value copies.
 */
#include "core/formbuilder.h"

#include "platform/win/shell.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zan {

QColor formGreen()
{
    return win::vbColor(0x00B5E3B5);
}

FormBuilder::FormBuilder(QWidget* container) : m_container(container)
{
    // Every method dereferences the container, so a null one is caught here in debug builds.
    Q_ASSERT(container);
}

void FormBuilder::form(const QString& caption, int widthTwips, int heightTwips, const QColor& back,
                       Qt::LayoutDirection direction)
{
    m_container->setWindowTitle(caption);
    m_container->setLayoutDirection(direction);
    m_container->setFixedSize(win::twipsToPx(widthTwips), win::twipsToPx(heightTwips));
    // An invalid QColor, such as the default one Form5 passes, leaves the platform's background
    // untouched.
    if (back.isValid())
        win::setBackColor(m_container, back);
}

void FormBuilder::place(QWidget* control, const QString& name, int left, int top, int width, int height) const
{
    // A control that already has a parent, for example inside a frame, keeps it; only a control
    // with no parent is adopted by the container.
    if (!control->parentWidget())
        control->setParent(m_container);
    control->setObjectName(name);
    twips::setGeometry(control, left, top, width, height);
}

QPushButton* FormBuilder::button(const QString& name, const QString& caption, int left, int top, int width,
                                 int height) const
{
    return put(new CommandButton(caption, m_container), name, left, top, width, height);
}

Label* FormBuilder::label(const QString& name, const QString& caption, int left, int top, int width,
                          int height) const
{
    auto* l = put(new Label(caption, m_container), name, left, top, width, height);
    // Absolute: a right-to-left window would otherwise mirror the right edge
    // to the left one.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

TextBox* FormBuilder::text(const QString& name, int left, int top, int width, int height,
                           const QString& initial) const
{
    auto* t = put(new TextBox(m_container), name, left, top, width, height);
    // An empty initial text is not set at all, which leaves the box exactly as TextBox made it.
    if (!initial.isEmpty())
        t->setText(initial);
    return t;
}

QPlainTextEdit* FormBuilder::memo(const QString& name, int left, int top, int width, int height) const
{
    return put(new QPlainTextEdit(m_container), name, left, top, width, height);
}

ComboBox* FormBuilder::combo(const QString& name, int left, int top, int width, int height, bool editable) const
{
    // editable defaults to true in the header, so a combo box is editable unless the caller asks
    // otherwise.
    return put(new ComboBox(m_container, editable), name, left, top, width, height);
}

ListBox* FormBuilder::list(const QString& name, int left, int top, int width, int height, ListBox::Style style,
                           bool sorted) const
{
    return put(new ListBox(m_container, style, sorted), name, left, top, width, height);
}

QCheckBox* FormBuilder::check(const QString& name, const QString& caption, int left, int top, int width,
                              int height) const
{
    return put(new QCheckBox(caption, m_container), name, left, top, width, height);
}

QRadioButton* FormBuilder::option(const QString& name, const QString& caption, int left, int top, int width,
                                  int height) const
{
    return put(new QRadioButton(caption, m_container), name, left, top, width, height);
}

QGroupBox* FormBuilder::frame(const QString& name, const QString& caption, int left, int top, int width,
                              int height) const
{
    return put(new QGroupBox(caption, m_container), name, left, top, width, height);
}

QFrame* FormBuilder::panel(const QString& name, int left, int top, int width, int height) const
{
    return put(new QFrame(m_container), name, left, top, width, height);
}

ImageBox* FormBuilder::image(const QString& name, int left, int top, int width, int height) const
{
    return put(new ImageBox(m_container), name, left, top, width, height);
}

TabStrip* FormBuilder::tabs(const QString& name, int count, int left, int top, int width, int height) const
{
    return put(new TabStrip(count, m_container), name, left, top, width, height);
}

QProgressBar* FormBuilder::progress(const QString& name, int left, int top, int width, int height) const
{
    auto* p = put(new QProgressBar(m_container), name, left, top, width, height);
    // The percentage text is hidden, so the bar shows only its filled length.
    p->setTextVisible(false);
    return p;
}

}  // namespace zan
