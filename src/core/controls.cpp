/*
 * Supplies the shared helpers and control classes that every window builds on. The twips helpers
 * place widgets in twips and remember the exact twip rectangle, so reading and re-setting one side
 * loses nothing to pixel rounding. Alongside them sit small helpers for colours, Arabic fonts and
 * the program-wide right-to-left look. The control classes wrap Qt widgets and raise Click,
 * Change, KeyPress and similar signals. ListBox and ComboBox hold a Quiet counter while the
 * program changes them, so only a person's actions, plus the explicit emits in their setters,
 * raise those events. TabStrip keeps its own selected tab apart from the QTabBar that draws it.
 */
#include "core/controls.h"

#include <QApplication>

#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QCollator>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

namespace zan {

// ---------------------------------------------------------------- twips

namespace twips {

namespace {
// Property that holds the twip rectangle last passed to setGeometry.
const char* const kTwips = "zanTwips";
// Property that holds the pixel geometry applied at that moment. A later move or resize by other
// code no longer matches it, and that mismatch makes the kept twips stale.
const char* const kPixels = "zanTwipsPixels";
}  // namespace

// Returns the kept twips while the widget still has the pixel geometry they produced; otherwise it
// converts the pixels. Pixels convert back only to multiples of TwipsPerPixel, so without the kept
// value, a width set in between those multiples would drift on each read-modify-write, such as
// setLeft.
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
    // A negative size (a window narrower than a control's margins) is none.
    w->setGeometry(win::twipsToPx(left), win::twipsToPx(top), qMax(0, win::twipsToPx(width)),
                   qMax(0, win::twipsToPx(height)));
    // Recorded after the widget has applied the geometry, so kPixels holds what the widget
    // actually took, including any clamping to its minimum or maximum size.
    w->setProperty(kTwips, QRect(left, top, width, height));
    w->setProperty(kPixels, w->geometry());
}

// setLeft, setTop and setWidth read through geometry(), so the three values they keep come back
// exactly as they were set.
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

}  // namespace twips

void centreOnScreen(QWidget* window)
{
    // Falls back to the primary screen; with no screen at all the window stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar, so the whole decorated window is centred, not only its
    // contents.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Both roles are set so that labels, which paint with WindowText, and editors, which paint with
// Text, take the colour; foreColor reads back WindowText only.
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
    return win::leftToRight(text);
}

QFont arabicFont(int pointSize, bool bold)
{
    QFont f;
    // A list of families: the first one installed is used, and the others are fallbacks.
    f.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri"), QStringLiteral("Noto Sans Arabic")});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

void setProgramLook()
{
    // Right to left for the whole program, including Qt's own dialogs.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font = QApplication::font();
    // The Arabic families go in front and the current family stays last as a fallback; the point
    // size is raised to at least 10 and never lowered.
    font.setFamilies(arabicFont(10).families() << font.family());
    font.setPointSize(qMax(font.pointSize(), 10));
    QApplication::setFont(font);
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent) : QWidget(parent)
{
    // Areas of the picture that are transparent let the parent show through.
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

// Reads the whole file, then decodes it. On failure the picture is left untouched and why gets the
// reason; on success why gets an empty string. The result is true exactly when no problem was
// recorded.
bool readPicture(const QString& nativePath, QPixmap* picture, QString* why)
{
    QByteArray bytes;
    int cause = 0;
    QString problem;
    if (!win::readWholeFile(nativePath, &bytes, nullptr, -1, &cause))
        problem = win::ioReason(cause);
    else if (QPixmap p; p.loadFromData(bytes))
        *picture = p;
    else
        problem = QStringLiteral("الملف ليس صورة يمكن عرضها");
    if (why)
        *why = problem;
    return problem.isEmpty();
}

bool ImageBox::loadPicture(const QString& nativePath, QString* why)
{
    QPixmap p;
    if (!readPicture(nativePath, &p, why)) {
        // A failed load leaves the box empty rather than showing the previous picture.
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
    // Without a picture the box asks for 32x32; with one it asks for the picture's size in
    // device-independent pixels.
    return m_picture.isNull() ? QSize(32, 32) : m_picture.deviceIndependentSize().toSize();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched, the picture fills the whole box; otherwise it is drawn unscaled from the top-left
    // corner and clipped.
    if (m_stretch)
        p.drawPixmap(rect(), m_picture);
    else
        p.drawPixmap(0, 0, m_picture);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Click comes only when the release happens inside the box, so pressing and then dragging out
    // cancels it.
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

// Setting the same text changes nothing and raises no Change.
void Label::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit Change();
}

void Label::mousePressEvent(QMouseEvent* event)
{
    // MouseDown carries which button was pressed.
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
    // The strip starts with `tabs` tabs, all with empty captions.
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
    // Whenever the bar changes its own current tab, for example when a tab is hidden, the strip's
    // selection is put back if that tab can be shown.
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) { showSelection(); });
}

int TabStrip::Tabs() const
{
    return m_bar->count();
}

// An index out of range changes nothing and returns false. Click carries the previous tab and
// comes only on a real change; selecting the current tab again raises nothing. A hidden tab can be
// selected: m_tab holds it, and the bar shows it once it becomes visible.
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
    // Hiding the current tab makes the bar pick another one. Its signal is blocked here, so
    // showSelection is called directly instead.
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
        // Blocked so that this correction does not re-enter through currentChanged.
        const QSignalBlocker block(m_bar);
        m_bar->setCurrentIndex(m_tab);
    }
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    // The bar spans the top of the strip at its own hinted height; the rest of the strip is left
    // for whatever sits below it.
    m_bar->setGeometry(0, 0, event->size().width(), m_bar->sizeHint().height());
    QWidget::resizeEvent(event);
}

namespace {

// Holds a counter up while the program changes a control, so that the
// control's own signals are not taken for a person's action.
class Quiet {
public:
    // A counter rather than a flag, so nested Quiet scopes stay quiet until the outermost one
    // ends.
    explicit Quiet(int& counter) : m_counter(counter) { ++m_counter; }
    ~Quiet() { --m_counter; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int& m_counter;
};

const QCollator& arabicCollator()
{
    // Built once, for Arabic (Saudi Arabia) order with case ignored; ListBox::lessThan sorts
    // through it.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Arabic, QLocale::SaudiArabia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}  // namespace

// Enter gives 13, Backspace 8 and Esc 27. Delete, Tab and Backtab give 0, meaning no character.
// Other keys give the first UTF-16 unit of their text, so a key that types nothing, such as an
// arrow key, gives 0.
int keyAsciiOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    return text.at(0).unicode();
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent, Style style, bool sorted) : QListWidget(parent), m_style(style), m_sorted(sorted)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A current-row change raises Click unless the program made it under Quiet.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_quiet)
            emit Click();
    });
    // A check change raises ItemCheck and then Click, but only in the CheckBox style.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_quiet || m_style != Style::CheckBox)
            return;
        emit ItemCheck(row(item));
        emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
}

bool ListBox::lessThan(const QString& a, const QString& b)
{
    return arabicCollator().compare(a, b) < 0;
}

int ListBox::AddItem(const QString& text)
{
    // Inserting can move the current row; Quiet keeps that from raising Click.
    Quiet quiet(m_quiet);
    int at = count();
    if (m_sorted) {
        // After the items that sort before it or equal to it.
        int lo = 0, hi = count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (lessThan(text, item(mid)->text()))
                hi = mid;
            else
                lo = mid + 1;
        }
        at = lo;
    }
    // The returned index is where the item went, which in a sorted list may differ from the end.
    auto* it = new QListWidgetItem(text);
    if (m_style == Style::CheckBox) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    insertItem(at, it);
    return at;
}

// Empties the list with no Click and leaves no current row.
void ListBox::Clear()
{
    Quiet quiet(m_quiet);
    clear();
    setCurrentRow(-1);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

// -1 clears the selection; any index below -1 or past the end returns false and raises nothing. A
// valid index raises exactly one Click after the quiet change, even when it was already current.
bool ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    {
        Quiet quiet(m_quiet);
        if (index < 0) {
            setCurrentRow(-1);
            clearSelection();
        } else {
            setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(index));
        }
    }
    emit Click();
    return true;
}

// Selected means ticked, so in a plain list every item reports false.
bool ListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && m_style == Style::CheckBox && it->checkState() == Qt::Checked;
}

// Only CheckBox lists change, and only when the state really differs. The program's tick raises
// ItemCheck but, unlike a person's tick, no Click.
void ListBox::setSelected(int index, bool checked)
{
    QListWidgetItem* it = item(index);
    if (!it || m_style != Style::CheckBox)
        return;
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    if (it->checkState() == state)
        return;
    {
        Quiet quiet(m_quiet);
        it->setCheckState(state);
    }
    emit ItemCheck(index);
}

int ListBox::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += Selected(i) ? 1 : 0;
    return n;
}

// Copies the first item's state to every item; an empty list does nothing.
void ListBox::tickAllLikeFirst()
{
    if (count() == 0)
        return;
    const bool tick = Selected(0);
    for (int i = 0; i < count(); ++i)
        setSelected(i, tick);
}

// With more than one column, items flow top to bottom and wrap into columns that scroll sideways.
// With one column, the list goes back to a single unwrapped column with no fixed grid.
void ListBox::setColumns(int columns)
{
    m_columns = columns;
    if (columns > 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setGridSize(QSize());
    }
    layoutColumns();
}

void ListBox::layoutColumns()
{
    if (m_columns <= 1)
        return;
    // Cells split the viewport evenly and are never narrower than 1 pixel. A 300-pixel viewport
    // with 3 columns gives 100-pixel cells, each one line of text plus 4 pixels high.
    const int width = std::max(1, viewport()->width() / m_columns);
    setGridSize(QSize(width, fontMetrics().height() + 4));
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    // The base resize runs first, so the viewport width used for the columns is already the new
    // one.
    QListWidget::resizeEvent(event);
    layoutColumns();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that carry a character code are reported through KeyPress before the list handles them;
    // other keys go straight to the list.
    int keyAscii = keyAsciiOf(event);
    if (keyAscii != 0) {
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- ComboBox

// The edit line of an editable combo box.  While it ends an edit (Enter, or
// the focus leaving) Qt makes the item whose text was typed current and
// reports it as chosen; that is typing, not a choice from the list, so the
// combo box does not raise Click for it.
class ComboLineEdit : public QLineEdit {
public:
    explicit ComboLineEdit(ComboBox* owner) : QLineEdit(owner), m_owner(owner) {}

protected:
    // The flag stays set while Qt handles the key, so the activated it raises along the way is not
    // taken for Click. The previous value is put back, so nested calls keep theirs.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool was = m_owner->m_lineEditFinishing;
        m_owner->m_lineEditFinishing = true;
        QLineEdit::keyPressEvent(event);
        m_owner->m_lineEditFinishing = was;
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        const bool was = m_owner->m_lineEditFinishing;
        m_owner->m_lineEditFinishing = true;
        QLineEdit::focusOutEvent(event);
        m_owner->m_lineEditFinishing = was;
    }

private:
    ComboBox* m_owner;
};

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent)
{
    if (editable) {
        setEditable(true);
        setLineEdit(new ComboLineEdit(this));
        // Enter does not add the typed text to the list.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);  // typed text stays as typed
        // textEdited fires for typing only, never for setEditText, so Change here means the user
        // typed.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (!m_quiet)
                emit Change();
        });
    }
    // activated is a choice made in the popup; it raises Click unless the program made it or the
    // edit line was finishing an edit.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!m_quiet && !m_lineEditFinishing)
            emit Click();
    });
}

void ComboBox::AddItem(const QString& text)
{
    Quiet quiet(m_quiet);
    // Kept so that adding an item leaves the text shown in an editable box as it was.
    const QString shown = isEditable() ? currentText() : QString();
    addItem(text);
    // Adding the first item to an editable box must not replace what it shows.
    if (isEditable() && currentText() != shown)
        setEditText(shown);
}

void ComboBox::Clear()
{
    Quiet quiet(m_quiet);
    // An editable box also loses its typed text.
    clear();
    if (isEditable())
        setEditText(QString());
}

QString ComboBox::List(int index) const
{
    // Out-of-range indexes give an empty string.
    return index >= 0 && index < count() ? itemText(index) : QString();
}

// Out of range returns false and raises nothing. An editable box also shows the item's text, and a
// single Click follows, even when that item was already current.
bool ComboBox::setListIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    {
        Quiet quiet(m_quiet);
        setCurrentIndex(index);
        if (isEditable())
            setEditText(itemText(index));
    }
    emit Click();
    return true;
}

// A fixed list accepts only the exact text of one of its items and selects it through
// setListIndex, raising Click; an unknown text returns false and changes nothing. An editable box
// takes any text and raises Change only when the text differs.
bool ComboBox::setText(const QString& text)
{
    if (!isEditable()) {
        const int index = findText(text, Qt::MatchExactly);
        if (index < 0)
            return false;
        return setListIndex(index);
    }
    if (text == currentText())
        return true;
    {
        Quiet quiet(m_quiet);
        setEditText(text);
    }
    emit Change();
    return true;
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // textChanged fires for the program's changes as well as a person's, so Change comes from
    // both.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { emit Change(); });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that carry a character code are reported through KeyPress first; Enter is kept from the
    // box after that report.
    int keyAscii = keyAsciiOf(event);
    if (keyAscii != 0) {
        emit KeyPress(keyAscii);
        // Enter is the program's to act on; the box itself has nothing to do
        // with it.
        if (keyAscii == 0 || keyAscii == 13) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus because the window was deactivated or a popup opened is not a real departure,
    // so LostFocus comes only when focus moves elsewhere.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(QWidget* parent) : QWidget(parent)
{
    // Never shown; it only keeps a list of file names.
    hide();
}

// The path is converted by win::nativePath for every use. The list is refreshed even when the
// folder does not exist, leaving it empty, and the result says whether the folder is there.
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
    QStringList filters;
    if (!m_pattern.isEmpty())
        filters << m_pattern;
    // Files only, sorted by name ignoring case; an empty pattern lists every file.
    m_files = dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    Refresh();
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Focus alone never makes the button the default one, so Enter stays with the window's own
    // default button.
    setAutoDefault(false);
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // simplified() folds line breaks and runs of spaces into single spaces before the caption is
    // measured.
    const QString caption = opt.text.simplified();
    const QIcon picture = opt.icon;
    // The frame alone; the picture and the caption are placed here, as one
    // group in the middle of the button.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, opt);

    QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 0, -2, 0);
    if (isDown() || isChecked())
        box.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                      style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));

    // The caption comes first: the picture shrinks to the room the caption
    // leaves, and gives way altogether when that is too little to show it.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const int captionWidth =
        caption.isEmpty() ? 0 : std::min(fontMetrics().horizontalAdvance(caption), box.width());
    QSize iconSize;
    if (!picture.isNull()) {
        const int room = box.width() - captionWidth - (caption.isEmpty() ? 0 : 4);
        iconSize = picture.actualSize(opt.iconSize).boundedTo(QSize(room, box.height()));
        // A picture squeezed below 8 pixels either way is dropped. For example, in a 100-wide box
        // with a 60-wide caption, room is 36; a 32x32 picture fits, so textRoom is 64 and
        // groupWidth is 96.
        if (iconSize.width() < 8 || iconSize.height() < 8)
            iconSize = QSize();
    }
    const int gap = (iconSize.isEmpty() || caption.isEmpty()) ? 0 : 4;
    const int textRoom = std::max(0, box.width() - iconSize.width() - gap);
    const QSize textSize = caption.isEmpty()
                               ? QSize()
                               : fontMetrics().boundingRect(QRect(0, 0, textRoom, box.height()), flags, caption).size();
    const int groupWidth = iconSize.width() + gap + std::min(textSize.width(), textRoom);
    // The group's start on the reading side: the picture comes first, on the
    // right in a right-to-left window.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int groupLeft = box.left() + (box.width() - groupWidth) / 2;
    if (!iconSize.isEmpty()) {
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : underMouse() ? QIcon::Active : QIcon::Normal;
        const QIcon::State state = isChecked() ? QIcon::On : QIcon::Off;
        // Continuing that example right to left, with the group starting at groupLeft, the picture
        // goes at groupLeft + 64 and the caption at groupLeft, 60 wide.
        const int x = rtl ? groupLeft + groupWidth - iconSize.width() : groupLeft;
        const QRect at(QPoint(x, box.top() + (box.height() - iconSize.height()) / 2), iconSize);
        picture.paint(&p, at, Qt::AlignCenter, mode, state);
    }
    if (!caption.isEmpty()) {
        const int textWidth = groupWidth - iconSize.width() - gap;
        const int x = rtl ? groupLeft : groupLeft + iconSize.width() + gap;
        // The caption uses the disabled text colour when the button is disabled.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(x, box.top(), textWidth, box.height()), flags, caption);
    }
}

}  // namespace zan
