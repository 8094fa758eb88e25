/*
 * Wraps Qt list, combo and line-edit widgets so that changes made through their methods raise the
 * same Click, Change and ItemCheck signals as a person's actions, once each. Each control keeps an
 * m_quiet counter that a Quiet guard raises while a method alters the widget. The handlers
 * connected in the constructors drop what Qt emits meanwhile, and the method emits its own signal
 * once the guard is gone. Keys pass through keyAsciiOf and KeyPress before the base widget sees
 * them, and a slot can drop a key by setting the value to 0.
 */
#include "skills/formcontrols.h"

#include <QCollator>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>

namespace zan {

namespace {

// Holds a counter up while the program changes a control, so that the
// control's own signals are not taken for a person's action.
class Quiet {
public:
    // Counts rather than setting a flag, so nested guards, as when one method calls another, keep
    // the control quiet until the outermost guard ends.
    explicit Quiet(int& counter) : m_counter(counter) { ++m_counter; }
    ~Quiet() { --m_counter; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int& m_counter;
};

// Built once on first use and shared. It is case-insensitive, so texts that differ only in letter
// case compare equal, and a sorted list keeps them in the order they were added.
const QCollator& arabicCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Arabic, QLocale::SaudiArabia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}  // namespace

// Enter and keypad Enter both give 13. Delete, Tab and Backtab give 0 whatever text Qt attaches to
// them, so they are never offered to KeyPress.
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
    // Other keys give the first UTF-16 unit of the typed text, e.g. 65 for 'A'. Keys that type
    // nothing, such as arrows, have empty text and give 0.
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    return text.at(0).unicode();
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(QWidget* parent, Style style, bool sorted) : QListWidget(parent), m_style(style), m_sorted(sorted)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // currentRowChanged also fires when an insert or a clear moves the current row; under a Quiet
    // guard that is not reported.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_quiet)
            emit Click();
    });
    // itemChanged fires for any change to an item, including the check state AddItem sets. Only a
    // check change on a CheckBox list outside a Quiet guard is reported, as ItemCheck and then
    // Click.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_quiet || m_style != Style::CheckBox)
            return;
        emit ItemCheck(row(item));
        emit Click();
    });
    // Not filtered by m_quiet.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
}

bool ListBox::lessThan(const QString& a, const QString& b)
{
    return arabicCollator().compare(a, b) < 0;
}

int ListBox::AddItem(const QString& text)
{
    Quiet quiet(m_quiet);
    // An unsorted list appends.
    int at = count();
    if (m_sorted) {
        // After the items that sort before it or equal to it.
        int lo = 0, hi = count();
        // Binary search for the first item that sorts after text (an upper bound). It relies on
        // the list already being in collator order. Example with items a, b, b, c and text b: mid
        // 2 (b) is not after, so lo becomes 3; mid 3 (c) is after, so hi becomes 3; at is 3, after
        // both b's.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (lessThan(text, item(mid)->text()))
                hi = mid;
            else
                lo = mid + 1;
        }
        at = lo;
    }
    auto* it = new QListWidgetItem(text);
    // Checkable items start unchecked, so Selected reads false until setSelected or a click
    // changes it.
    if (m_style == Style::CheckBox) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    insertItem(at, it);
    return at;
}

void ListBox::Clear()
{
    // clear emits currentRowChanged, and the guard keeps that from becoming Click.
    // setCurrentRow(-1) then makes ListIndex read -1.
    Quiet quiet(m_quiet);
    clear();
    setCurrentRow(-1);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool ListBox::setListIndex(int index)
{
    // -1 is accepted as "no current item". Anything below -1, or count() and beyond, returns false
    // without raising anything.
    if (index < -1 || index >= count())
        return false;
    {
        // Signals from the change itself are swallowed, so Click below is raised exactly once,
        // even when the row was already current and Qt would emit nothing.
        Quiet quiet(m_quiet);
        if (index < 0) {
            setCurrentRow(-1);
            clearSelection();
        } else {
            // ClearAndSelect makes the current row the only selected row as well.
            setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(index));
        }
    }
    emit Click();
    return true;
}

bool ListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    // A Standard list has no check boxes, so this is false for it whatever the item holds.
    return it && m_style == Style::CheckBox && it->checkState() == Qt::Checked;
}

void ListBox::setSelected(int index, bool checked)
{
    QListWidgetItem* it = item(index);
    if (!it || m_style != Style::CheckBox)
        return;
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    // Setting the state the item already holds raises nothing.
    if (it->checkState() == state)
        return;
    {
        // Quiet keeps the itemChanged handler from raising Click and a second ItemCheck.
        Quiet quiet(m_quiet);
        it->setCheckState(state);
    }
    emit ItemCheck(index);
}

int ListBox::checkedCount() const
{
    int n = 0;
    // Counts through Selected, so a Standard list always gives 0.
    for (int i = 0; i < count(); ++i)
        n += Selected(i) ? 1 : 0;
    return n;
}

void ListBox::setColumns(int columns)
{
    m_columns = columns;
    // With several columns, items flow top to bottom and wrap into the next column, scrolling
    // sideways. Uniform sizes let the grid that layoutColumns sets apply to every item.
    if (columns > 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // With one column, wrapping is off and the fixed grid is removed, so items take their own
        // size.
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
    // Each column gets an equal share of the viewport, at least 1 pixel. For example, a 300-pixel
    // viewport with 3 columns gives cells 100 wide and as tall as the font height plus 4.
    const int width = std::max(1, viewport()->width() / m_columns);
    setGridSize(QSize(width, fontMetrics().height() + 4));
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The column width depends on the viewport width, so it is recomputed after every resize.
    layoutColumns();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // KeyPress takes the value by reference. A directly connected slot can change it, and a 0
    // afterwards means the key is eaten instead of reaching the list.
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
    void keyPressEvent(QKeyEvent* event) override
    {
        // The previous value is restored rather than cleared, so a nested call cannot end the
        // finishing span early.
        const bool was = m_owner->m_lineEditFinishing;
        m_owner->m_lineEditFinishing = true;
        // Inside the base handler Qt may emit activated for the typed text, and the flag makes
        // ComboBox's handler skip Click for it.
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
        // The custom edit line is installed so that its key and focus-out handlers can mark when
        // an edit is ending.
        setLineEdit(new ComboLineEdit(this));
        // NoInsert keeps typed text from being added to the items when Enter is pressed.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);  // typed text stays as typed
        // textEdited fires only for typing, not for setEditText, so a change made by the program
        // raises Change only through setText.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (!m_quiet)
                emit Change();
        });
    }
    // activated fires for a person's choice, and it is dropped while the edit line is finishing an
    // edit.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (!m_quiet && !m_lineEditFinishing)
            emit Click();
    });
}

void ComboBox::AddItem(const QString& text)
{
    Quiet quiet(m_quiet);
    // In an editable box, Qt makes the first item added current and shows its text. The shown text
    // is saved first so it can be put back.
    const QString shown = isEditable() ? currentText() : QString();
    addItem(text);
    // Adding the first item to an editable box must not replace what it shows.
    if (isEditable() && currentText() != shown)
        setEditText(shown);
}

void ComboBox::Clear()
{
    Quiet quiet(m_quiet);
    clear();
    if (isEditable())
        setEditText(QString());
}

QString ComboBox::List(int index) const
{
    // Indexes outside the list give an empty string.
    return index >= 0 && index < count() ? itemText(index) : QString();
}

bool ComboBox::setListIndex(int index)
{
    // Unlike ListBox, -1 is refused here, because a combo box can only be set to an item.
    if (index < 0 || index >= count())
        return false;
    {
        Quiet quiet(m_quiet);
        setCurrentIndex(index);
        // The edit line is also given the item's text, so Text returns it.
        if (isEditable())
            setEditText(itemText(index));
    }
    emit Click();
    return true;
}

bool ComboBox::setText(const QString& text)
{
    // A drop-down list only takes an exact item text, and then acts as setListIndex, raising
    // Click, not Change. For example, with items x and y, the text y makes item 1 current.
    if (!isEditable()) {
        const int index = findText(text, Qt::MatchExactly);
        if (index < 0)
            return false;
        return setListIndex(index);
    }
    // The same text returns true without raising Change.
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
    // textChanged fires for typing and for setText alike, so Change covers both. QLineEdit emits
    // it only when the text differs.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { emit Change(); });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    int keyAscii = keyAsciiOf(event);
    // Keys with no keyAscii skip KeyPress and reach QLineEdit untouched.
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
    // Switching windows or opening a popup, such as a context menu, does not count as leaving the
    // box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit LostFocus();
}

}  // namespace zan
