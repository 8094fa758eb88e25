// The controls of the program's windows that Qt has no exact match for,
// shaped after what the windows expect of them.  A change made by the
// program raises the same event as a person's action, so that a window's
// procedures run alike whoever set the control:
//  - ImageBox: a picture control; clickable, the picture stretched to the
//    control's size or drawn at its own size.
//  - Label: a label whose text change is an event (Change), and that can be
//    clicked like the program's link labels.
//  - TabStrip: a strip of tabs whose captions and visibility are set by
//    index; its selected tab is a number of its own (it stays where the
//    program put it even when that tab is hidden), and every change of it,
//    by a click or by the program, raises Click with the tab before.
//  - ListBox, ComboBox, TextBox: setting the current item of a list or a
//    combo box raises Click, setting the text of a combo box or a text box
//    raises Change; a sorted list puts every added item at its place in
//    alphabetical order (the Arabic collation), so "item i" means the i-th
//    shown item; a list can carry a check box per item, and in several
//    columns; a key typed into a text box or a list is first offered to
//    KeyPress, which may drop it (keyAscii := 0) before the control sees it.
//  - FileListBox: the names of the files of one folder, for windows that
//    list a folder without showing it.
//  - CommandButton: the program's push button.  Its caption wraps onto
//    further lines when it does not fit on one, as the windows' long button
//    captions were written to (runs of blanks in a caption only ever made it
//    wrap), and its picture and caption stand together in the middle of the
//    button, the picture first in the reading direction (on the right in a
//    right-to-left window), the caption never pushed against an edge.
//  - twips::: a control's place and size in twips, kept exactly.  Windows
//    lay out their controls in twips (15 to a pixel) and some move them by
//    steps that are not whole pixels (50 twips); the twips are kept on the
//    control so that such steps add up exactly, and the control is shown at
//    the nearest pixels.
//
// Handlers are plain Qt signals named as the events (Click, DblClick,
// Change, KeyPress, ItemCheck, LostFocus, MouseMove) so that a window
// connects each to its member Control_Event.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QTabBar;

namespace zan {

namespace twips {
// The control's geometry in twips: the one last set here, unless the control
// was moved or resized by other means since (then its pixels times 15).
QRect geometry(const QWidget* w);
void setGeometry(QWidget* w, int left, int top, int width, int height);
inline int left(const QWidget* w) { return geometry(w).x(); }
inline int top(const QWidget* w) { return geometry(w).y(); }
inline int width(const QWidget* w) { return geometry(w).width(); }
inline int height(const QWidget* w) { return geometry(w).height(); }
void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);
void setWidth(QWidget* w, int width);
}  // namespace twips

// Puts a top-level window in the middle of its screen's free area.
void centreOnScreen(QWidget* window);

// Sets the colour of a control's text (its palette's WindowText and Text).
void setForeColor(QWidget* w, const QColor& color);
QColor foreColor(const QWidget* w);

// A left-to-right text (a path, an address) set apart inside an Arabic
// message, so that it keeps its own reading order.
QString leftToRight(const QString& text);

// A font that carries Arabic: the program's own faces first.
QFont arabicFont(int pointSize, bool bold = false);

// Reads the picture file `nativePath` into *picture.  False when it cannot
// be shown, with why in Arabic in *why when given: the system's cause when
// the file cannot be read, or that its bytes are no picture.
bool readPicture(const QString& nativePath, QPixmap* picture, QString* why = nullptr);

// Gives the application the look every window of the program has: right to
// left, and drawn in the faces of arabicFont before the system's default, 10
// points or more.  The program sets it at its start; tests that look at how
// windows are drawn set it too, so that they see what a person sees.
void setProgramLook();

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // Loads a picture file; false (and no picture) when it cannot be shown,
    // with why in *why (readPicture).
    bool loadPicture(const QString& nativePath, QString* why = nullptr);
    void clearPicture() { setPicture(QPixmap()); }

    // Stretched: the picture fills the control; otherwise it is drawn at its
    // own size in the top left corner.
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void MouseMove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretch = true;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Sets the text and raises Change when it differs from the one shown.
    // Hides QLabel::setText on purpose: every window holds its labels as
    // Label*, so each change of the text is seen.
    void setText(const QString& text);

signals:
    void Change();
    void Click();
    void DblClick();
    void MouseMove();
    void MouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(int tabs, QWidget* parent = nullptr);

    int Tabs() const;
    // The selected tab, 0-based.  Starts at 0.
    int Tab() const { return m_tab; }
    // Selects a tab; when the selection changes, Click(previous) is raised.
    // An index outside 0..Tabs()-1 is refused (false, nothing changes).
    bool setTab(int index);

    QString TabCaption(int index) const;
    void setTabCaption(int index, const QString& caption);
    bool TabVisible(int index) const;
    void setTabVisible(int index, bool visible);
    void setTabPicture(int index, const QPixmap& picture);

    QTabBar* bar() const { return m_bar; }

signals:
    void Click(int previousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelection();

    QTabBar* m_bar;
    int m_tab = 0;
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum class Style { Standard, CheckBox };

    explicit ListBox(QWidget* parent = nullptr, Style style = Style::Standard, bool sorted = false);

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
    // The check lists' double click: every item ticked when the first one
    // is, every item unticked otherwise (nothing when the list is empty).
    void tickAllLikeFirst();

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

class FileListBox : public QWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Points the list at a folder given as a Windows path text and reads
    // its files (every file but hidden ones that the pattern lets through,
    // sorted by name without regard to case).  false when the folder does not exist; the
    // list is then empty.
    bool setPath(const QString& windowsFolder);
    // Only the files whose names match the wildcard pattern ("#*.rpt"),
    // without regard to case; empty: every file.  Takes effect at once.
    void setPattern(const QString& pattern);
    const QString& Pattern() const { return m_pattern; }
    void Refresh();

    int ListCount() const { return int(m_files.size()); }
    QString List(int index) const { return m_files.value(index); }
    const QStringList& files() const { return m_files; }

private:
    QString m_path;
    QString m_pattern;
    QStringList m_files;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zan
