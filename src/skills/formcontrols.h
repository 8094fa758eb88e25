// List boxes, combo boxes and text boxes that behave the way the skill entry
// window's procedures expect of them:
//  - a change made by the program raises the same event as a person's
//    action: setting the current item of a list or a combo box raises
//    Click, setting the text of a combo box or a text box raises Change;
//  - a sorted list puts every added item at its place in alphabetical order
//    (the Arabic collation), so "item i" means the i-th shown item;
//  - a list can carry a check box per item, and in several columns;
//  - a key typed into a text box or a list is first offered to KeyPress,
//    which may drop it (keyAscii := 0) before the control sees it.
//
// Events are plain Qt signals named as the events (Click, DblClick, Change,
// KeyPress, ItemCheck, LostFocus), so that a window connects each to its
// member Control_Event.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

namespace zan {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Style { Standard, CheckBox };

    explicit ListBox(QWidget* parent = nullptr, Style style = Style::Standard, bool sorted = false);

    Style style() const { return m_style; }
    bool sorted() const { return m_sorted; }

    // Adds an item: at its alphabetical place in a sorted list, at the end
    // otherwise.  Returns its index.  The current item stays the same item.
    int AddItem(const QString& text);
    // Empties the list; no item is current afterwards.  Raises nothing.
    void Clear();
    int ListCount() const { return count(); }
    // The text of item i; "" outside the list.
    QString List(int index) const;

    // The current item, -1 when none.
    int ListIndex() const { return currentRow(); }
    // Makes item i current (-1: none) and raises Click, also when it was
    // current already.  An index outside the list is refused (false).
    bool setListIndex(int index);
    // The text of the current item, "" when none.
    QString Text() const { return List(ListIndex()); }

    // Check boxes (Style::CheckBox only; false otherwise).  A change made by
    // the program raises ItemCheck, not Click.
    bool Selected(int index) const;
    void setSelected(int index, bool checked);
    int checkedCount() const;

    // Items laid out in `columns` columns, top to bottom and then on to the
    // next column; 0 or 1: one column.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    // Alphabetical order of two texts as a sorted list keeps them.
    static bool lessThan(const QString& a, const QString& b);

signals:
    void Click();
    void DblClick();
    void ItemCheck(int index);
    // keyAscii: the typed character (13 for Enter, 8 for Backspace); set it
    // to 0 to drop the key.
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutColumns();

    Style m_style;
    bool m_sorted;
    int m_columns = 0;
    int m_quiet = 0;  // > 0 while the program itself changes the list
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // An editable combo box takes typed text; a drop-down list only offers
    // its items.
    explicit ComboBox(QWidget* parent = nullptr, bool editable = true);

    void AddItem(const QString& text);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;

    int ListIndex() const { return currentIndex(); }
    // Makes item i current, shows its text, and raises Click (also when it
    // was current already).  Outside the list: refused (false).
    bool setListIndex(int index);

    // The text shown.  Setting it raises Change when the text differs; a
    // drop-down list only takes the text of one of its items (false otherwise).
    QString Text() const { return currentText(); }
    bool setText(const QString& text);

signals:
    // An item was chosen from the list, by a person or by setListIndex.
    void Click();
    // The text changed: typed, or set by setText.
    void Change();

private:
    friend class ComboLineEdit;
    int m_quiet = 0;
    bool m_lineEditFinishing = false;  // the line edit is ending an edit
};

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // setText (QLineEdit's) raises Change when the text differs.
    QString Text() const { return text(); }

signals:
    // keyAscii as for ListBox::KeyPress.  Keys that type nothing (arrows,
    // Delete, Tab) are not offered.
    void KeyPress(int& keyAscii);
    void Change();
    // Focus went to another control of the same window (not when another
    // window or a popup takes it).
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The character a key event types, as keyAscii: 13 Enter, 8 Backspace, 27
// Escape, the character's code otherwise; 0 for keys that type nothing.
int keyAsciiOf(const QKeyEvent* event);

}  // namespace zan
