// The one way a window of the program lays out its controls.
//
// Windows are drawn the way they always were: every control has a name, a
// place and a size in twips (15 to a pixel) measured from the top left
// corner of its container, and the window itself has a caption, a size in
// twips and a background colour &H00BBGGRR&.  A FormBuilder makes the
// program's own controls (core/controls.h: the ones that raise the same
// events whether a person or the program changes them) and plain Qt ones
// where the core has no better, names each by the name the window gives it
// (its object name, so that tests and readers find it) and places it
// through twips::setGeometry, so that twips survive moves by odd steps.
//
//     FormBuilder f(this);
//     f.form(QStringLiteral("الضبط"), 9000, 6000);      // caption, size, green
//     Combo1 = f.combo("Combo1", 120, 120, 2250, 315);
//     auto in = f.in(Frame1);                            // controls of a frame
//     Command1 = in.button("Command1", QStringLiteral("حفظ"), 120, 600, 1500, 380);
//
// Promises:
//  - Every control made here is a child of the builder's container, carries
//    the object name given, and is placed at exactly the twips given.
//  - Buttons never become the default button of their window by focus
//    (autoDefault off): Enter goes to the control that has the focus, as the
//    program's windows expect.
//  - Labels are right-aligned and vertically centred, as an Arabic window
//    shows them; text boxes, lists and combo boxes are right to left.
#pragma once

#include "core/controls.h"

#include <QColor>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zan {

// The program's green, &H00B5E3B5&, the background of most windows.
QColor formGreen();

class FormBuilder {
public:
    // Controls made by this builder are children of `container`.
    explicit FormBuilder(QWidget* container);

    QWidget* container() const { return m_container; }

    // A builder for the controls of a frame (or any child container).
    FormBuilder in(QWidget* container) const { return FormBuilder(container); }

    // Sets the builder's container up as a window: caption, fixed client
    // size in twips, background colour, right to left (pass
    // Qt::LeftToRight for the few windows laid out left to right).
    void form(const QString& caption, int widthTwips, int heightTwips, const QColor& back = formGreen(),
              Qt::LayoutDirection direction = Qt::RightToLeft);

    // Names and places any control (made by the caller as a child of the
    // container or not; it is re-parented to the container when it has no
    // parent).
    template <class W>
    W* put(W* control, const QString& name, int left, int top, int width, int height) const
    {
        place(control, name, left, top, width, height);
        return control;
    }

    QPushButton* button(const QString& name, const QString& caption, int left, int top, int width,
                        int height) const;
    Label* label(const QString& name, const QString& caption, int left, int top, int width,
                 int height = 315) const;
    TextBox* text(const QString& name, int left, int top, int width, int height = 315,
                  const QString& initial = QString()) const;
    QPlainTextEdit* memo(const QString& name, int left, int top, int width, int height) const;
    ComboBox* combo(const QString& name, int left, int top, int width, int height = 315,
                    bool editable = true) const;
    ListBox* list(const QString& name, int left, int top, int width, int height,
                  ListBox::Style style = ListBox::Style::Standard, bool sorted = false) const;
    QCheckBox* check(const QString& name, const QString& caption, int left, int top, int width,
                     int height = 315) const;
    QRadioButton* option(const QString& name, const QString& caption, int left, int top, int width,
                         int height = 315) const;
    // A frame with a caption (VB's Frame); captionless frames use panel().
    QGroupBox* frame(const QString& name, const QString& caption, int left, int top, int width,
                     int height) const;
    QFrame* panel(const QString& name, int left, int top, int width, int height) const;
    ImageBox* image(const QString& name, int left, int top, int width, int height) const;
    TabStrip* tabs(const QString& name, int count, int left, int top, int width, int height) const;
    QProgressBar* progress(const QString& name, int left, int top, int width, int height) const;

private:
    void place(QWidget* control, const QString& name, int left, int top, int width, int height) const;

    QWidget* m_container;
};

}  // namespace zan
