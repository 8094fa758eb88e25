#include "core/controls.h"

#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTabBar>

namespace zan {

// ---------------------------------------------------------------- twips

namespace twips {

namespace {
const char* const kTwips = "zanTwips";
const char* const kPixels = "zanTwipsPixels";

int toPixels(int t)
{
    return win::twipsToPx(t);
}
}  // namespace

QRect geometry(const QWidget* w)
{
    const QVariant kept = w->property(kTwips);
    if (kept.isValid() && w->property(kPixels).toRect() == w->geometry())
        return kept.toRect();
    const QRect g = w->geometry();
    const int k = win::TwipsPerPixel;
    return QRect(g.x() * k, g.y() * k, g.width() * k, g.height() * k);
}

void setGeometry(QWidget* w, int left, int top, int width, int height)
{
    const QRect px(toPixels(left), toPixels(top), toPixels(qMax(0, width)), toPixels(qMax(0, height)));
    w->setGeometry(px);
    w->setProperty(kTwips, QRect(left, top, width, height));
    w->setProperty(kPixels, w->geometry());
}

void setLeft(QWidget* w, int left)
{
    const QRect g = geometry(w);
    setGeometry(w, left, g.y(), g.width(), g.height());
}

void setTop(QWidget* w, int top)
{
    const QRect g = geometry(w);
    setGeometry(w, g.x(), top, g.width(), g.height());
}

void setWidth(QWidget* w, int width)
{
    const QRect g = geometry(w);
    setGeometry(w, g.x(), g.y(), width, g.height());
}

void setHeight(QWidget* w, int height)
{
    const QRect g = geometry(w);
    setGeometry(w, g.x(), g.y(), g.width(), height);
}

}  // namespace twips

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void setForeColor(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

QColor foreColor(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

QString leftToRight(const QString& text)
{
    // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
    return QChar(0x2066) + text + QChar(0x2069);
}

QFont arabicFont(int pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

bool ImageBox::loadPicture(const QString& nativePath)
{
    QPixmap p;
    if (!QFileInfo(nativePath).isFile() || !p.load(nativePath)) {
        clearPicture();
        return false;
    }
    setPicture(p);
    return true;
}

void ImageBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

QSize ImageBox::sizeHint() const
{
    return m_picture.isNull() ? QSize(32, 32) : m_picture.deviceIndependentSize().toSize();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch)
        p.drawPixmap(rect(), m_picture);
    else
        p.drawPixmap(0, 0, m_picture);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void ImageBox::mouseMoveEvent(QMouseEvent*)
{
    emit MouseMove();
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent) : QLabel(parent) {}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Label::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit Change();
}

void Label::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(event->button());
    QLabel::mousePressEvent(event);
    // The label's own event: it does not go on to the window under it.
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    QLabel::mouseReleaseEvent(event);
    // The label's own event: it does not go on to the window under it.
    event->accept();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    QLabel::mouseDoubleClickEvent(event);
    // The label's own event: it does not go on to the window under it.
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove();
    QLabel::mouseMoveEvent(event);
    // The label's own event: it does not go on to the window under it.
    event->accept();
}

// ---------------------------------------------------------------- TabStrip

TabStrip::TabStrip(int tabs, QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setObjectName(QStringLiteral("tabBar"));
    m_bar->setExpanding(true);
    m_bar->setDrawBase(true);
    for (int i = 0; i < tabs; ++i)
        m_bar->addTab(QString());
    // A person's click selects through setTab, so that the program's own
    // selections and the user's raise the same event.
    connect(m_bar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0)
            setTab(index);
    });
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) { showSelection(); });
}

int TabStrip::Tabs() const
{
    return m_bar->count();
}

bool TabStrip::setTab(int index)
{
    if (index < 0 || index >= Tabs())
        return false;
    const int previous = m_tab;
    m_tab = index;
    showSelection();
    if (previous != index)
        emit Click(previous);
    return true;
}

QString TabStrip::TabCaption(int index) const
{
    return m_bar->tabText(index);
}

void TabStrip::setTabCaption(int index, const QString& caption)
{
    m_bar->setTabText(index, caption);
}

bool TabStrip::TabVisible(int index) const
{
    return m_bar->isTabVisible(index);
}

void TabStrip::setTabVisible(int index, bool visible)
{
    const QSignalBlocker block(m_bar);
    m_bar->setTabVisible(index, visible);
    showSelection();
}

void TabStrip::setTabPicture(int index, const QPixmap& picture)
{
    m_bar->setTabIcon(index, QIcon(picture));
}

void TabStrip::showSelection()
{
    // The bar moves its current tab away from a hidden one; the strip's own
    // selection stays and is shown again whenever its tab is visible.
    if (m_bar->currentIndex() != m_tab && m_bar->isTabVisible(m_tab)) {
        const QSignalBlocker block(m_bar);
        m_bar->setCurrentIndex(m_tab);
    }
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    m_bar->setGeometry(0, 0, event->size().width(), m_bar->sizeHint().height());
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(QWidget* parent) : QWidget(parent)
{
    hide();
}

bool FileListBox::setPath(const QString& windowsFolder)
{
    m_path = windowsFolder;
    Refresh();
    return QFileInfo(win::nativePath(m_path)).isDir();
}

void FileListBox::Refresh()
{
    m_files.clear();
    const QDir dir(win::nativePath(m_path));
    if (!dir.exists())
        return;
    m_files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

}  // namespace zan
