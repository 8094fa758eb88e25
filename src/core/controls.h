// The few controls of the program's windows that Qt has no exact match for,
// shaped after what the windows expect of them:
//  - ImageBox: a picture control; clickable, the picture stretched to the
//    control's size or drawn at its own size.
//  - Label: a label whose text change is an event (Change), and that can be
//    clicked like the program's link labels.
//  - TabStrip: a strip of tabs whose captions and visibility are set by
//    index; its selected tab is a number of its own (it stays where the
//    program put it even when that tab is hidden), and every change of it,
//    by a click or by the program, raises Click with the tab before.
//  - FileListBox: the names of the files of one folder, for windows that
//    list a folder without showing it.
//  - twips::: a control's place and size in twips, kept exactly.  Windows
//    lay out their controls in twips (15 to a pixel) and some move them by
//    steps that are not whole pixels (50 twips); the twips are kept on the
//    control so that such steps add up exactly, and the control is shown at
//    the nearest pixels.
//
// Handlers are plain Qt signals named as the events (Click, DblClick,
// Change, MouseMove) so that a window connects them to members named
// Control_Event.
#pragma once

#include <QLabel>
#include <QPixmap>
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
void setHeight(QWidget* w, int height);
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

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // Loads a picture file; false (and no picture) when it cannot be read.
    bool loadPicture(const QString& nativePath);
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

class FileListBox : public QWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Points the list at a folder given as a Windows path text and reads
    // its files (every file but hidden ones, no pattern, sorted by name
    // without regard to case).  false when the folder does not exist; the
    // list is then empty.
    bool setPath(const QString& windowsFolder);
    const QString& Path() const { return m_path; }
    void Refresh();

    int ListCount() const { return int(m_files.size()); }
    QString List(int index) const { return m_files.value(index); }
    const QStringList& files() const { return m_files; }

private:
    QString m_path;
    QStringList m_files;
};

}  // namespace zan
