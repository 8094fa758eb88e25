// The part of a list export window that the students' export ("export")
// and the teachers' export ("export2") share: the field list and the chosen
// columns, the extra column, the page's orientation with the records per
// sheet, the field-list templates (fieldlist.h), and the list itself written
// through the sheet pattern (wordsheet.h).  Each window makes its own
// controls, hands them over here and calls these handlers from its own; what
// differs between the two is a ListExportKind.
//
// Promises:
//  - The entry "حقل اضافي" is never a field: it asks for an extra column's
//    name, and the build button is enabled by any choice.
//  - Loading and saving a template tell the user what failed; a failed load
//    leaves the window as it was, a failed save leaves the old file whole.
//    A name chosen without an extension gets the kind's extension.
//  - Records per sheet that are not a whole number of 1 or more are refused
//    with a message before anything starts.
//  - A list is written whole or not at all: a failure throws and leaves no
//    document behind (WordSheet), the progress window hidden again.
#pragma once

#include "core/controls.h"
#include "core/output/wordsheet.h"
#include "platform/db/db.h"

#include <QHash>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAbstractButton;
class QFrame;
class QGroupBox;
class QPushButton;
class QToolButton;
class QLineEdit;
class QListWidgetItem;
class QScrollBar;
class QWidget;

namespace zan {
class FormBuilder;
class ImageBox;
class Label;
class ListBox;
class TextBox;
}

namespace zan::output {

// What tells one list export from the other.
struct ListExportKind {
    QString templateFilter;       // the dialogs' filter: "STY|*.sty"
    QString templateExtension;    // added to a name saved without one: "sty"
    int portraitRows = 41;        // records per sheet a page choice sets
    int landscapeRows = 28;
    int portraitTitleWidth = 110; // W of the title line
    int landscapeTitleWidth = 140;
    bool logoAtTopInPortrait = false;  // landscape always puts it at the top
    QHash<QString, QString> headings;  // headings beyond FieldHeading's, by field name
    QString rowsCaption;          // the records-per-sheet label: "عدد الطلاب فى الورقة الواحدة"

    // The heading of a chosen column.
    QString heading(const QString& column) const;
};

// The students' list ("export") and the teachers' register ("export2").
ListExportKind studentListKind();
ListExportKind teacherListKind();

// The picture of a page with a few lines, upright or lying, that the
// windows show for the two orientations.
QPixmap pagePicture(bool landscape);

class ListExport {
public:
    // The shared controls as both windows draw them, the title row at `top`
    // (twips) and the rest below it: the field list and the columns with
    // their buttons, the two pages with the records per sheet, the template
    // buttons, the extra column's frame and the build button at the foot.
    // Children of the builder's container, named as the windows name them.
    struct Form {
        Label* Label5 = nullptr;   // "عنوان الكشف"
        TextBox* Text2 = nullptr;  // the title
        TextBox* Text1 = nullptr;  // the school name, hidden
        Label* Label3 = nullptr;   // "اضغط على الحقل للاضافة"
        ListBox* List2 = nullptr;
        Label* Label4 = nullptr;   // "حقول الطباعة"
        ListBox* List1 = nullptr;
        QToolButton* Command2 = nullptr;  // up
        QToolButton* Command3 = nullptr;  // down
        QToolButton* Command5 = nullptr;  // remove
        QFrame* sp2 = nullptr;
        QFrame* sp1 = nullptr;
        ImageBox* Image2 = nullptr;  // portrait
        ImageBox* Image3 = nullptr;  // landscape
        Label* Label6 = nullptr;     // the records-per-sheet caption
        QScrollBar* HS = nullptr;
        TextBox* Text4 = nullptr;
        QPushButton* Command7 = nullptr;  // "تحميل قالب"
        QPushButton* Command6 = nullptr;  // "حفظ قالب"
        QPushButton* Command1 = nullptr;  // "تحويل البيانات الى الورد"
        QGroupBox* Frame5 = nullptr;      // "حقل اضافى"
        Label* Label7 = nullptr;          // "اسم الحقل"
        TextBox* Text3 = nullptr;
        QPushButton* Command4 = nullptr;  // "موافق"
    };
    static Form layOut(const FormBuilder& f, int top, const QString& title, const QString& extraName,
                       const ListExportKind& kind);
    // The height of the shared controls from the title row's top to the foot.
    static constexpr int FormHeight = 6690;

    struct Controls {
        ListBox* fields = nullptr;         // List2: the field list, then "حقل اضافي"
        ListBox* chosen = nullptr;         // List1: the columns, first to last
        QWidget* extraFrame = nullptr;     // Frame5
        QLineEdit* extraName = nullptr;    // Text3
        QAbstractButton* build = nullptr;  // Command1
        QLineEdit* title = nullptr;        // Text2
        QScrollBar* rows = nullptr;        // HS
        QLineEdit* rowsBox = nullptr;      // Text4
        QWidget* portraitFrame = nullptr;  // sp2
        QWidget* landscapeFrame = nullptr; // sp1
    };

    ListExport(Controls controls, ListExportKind kind);
    ListExport(const Form& form, ListExportKind kind);

    const ListExportKind& kind() const { return m_kind; }

    // The field list: the names given, then "حقل اضافي".
    void setFieldNames(const QStringList& names);
    const QStringList& fieldNames() const { return m_fieldNames; }
    // Portrait, with its records per sheet in the box.
    void start();

    // ---- the handlers of the shared controls
    void fieldClicked(QListWidgetItem* item);  // List2.Click
    void extraChosen();                        // Command4.Click
    void clearChosen();                        // List1.DblClick
    void removeChosen();                       // Command5.Click
    void moveUp();                             // Command2.Click
    void moveDown();                           // Command3.Click
    void setLandscape(bool landscape);         // Image2.Click, Image3.Click
    void rowsChanged();                        // HS.Change
    void loadTemplate();                       // Command7.Click
    void saveTemplate();                       // Command6.Click

    bool landscape() const;
    QStringList chosenFields() const;
    // The records per sheet of the box, or nothing after a message.
    std::optional<int> rowsPerSheet() const;

    // The sheet header of the window's choices: its title, the kind's width
    // and logo place for the orientation.
    SheetHeader header(const QString& schoolName, const QString& suffix = {}) const;

    // Writes the list of every record of `records`, first to last, through a
    // WordSheet of `rows` records a sheet with the progress window, and shows
    // it; `document` gets the file written.  Throws word::Error or
    // db::Error; nothing is left behind then, except a document saved but
    // not opened (DocumentSaved), whose file `document` gets all the same.
    std::unique_ptr<WordSheet> writeList(const SheetHeader& header, db::Recordset& records, int rows,
                                         QString* document) const;

private:
    Controls m_c;
    ListExportKind m_kind;
    QStringList m_fieldNames;
};

// Takes the shared controls into a window's members of the same names and
// wires them to its handlers of the same names (List2_Click, Command4_Click,
// ...), as both export windows name them.  List1's double click reaches the
// window through its event filter, which the window installs on List1's
// viewport here.
template <class Window>
void adoptSharedControls(Window* w, const ListExport::Form& form)
{
    w->Label5 = form.Label5;
    w->Text2 = form.Text2;
    w->Text1 = form.Text1;
    w->Label3 = form.Label3;
    w->List2 = form.List2;
    w->Label4 = form.Label4;
    w->List1 = form.List1;
    w->Command2 = form.Command2;
    w->Command3 = form.Command3;
    w->Command5 = form.Command5;
    w->sp2 = form.sp2;
    w->sp1 = form.sp1;
    w->Image2 = form.Image2;
    w->Image3 = form.Image3;
    w->Label6 = form.Label6;
    w->HS = form.HS;
    w->Text4 = form.Text4;
    w->Command7 = form.Command7;
    w->Command6 = form.Command6;
    w->Command1 = form.Command1;
    w->Frame5 = form.Frame5;
    w->Label7 = form.Label7;
    w->Text3 = form.Text3;
    w->Command4 = form.Command4;
    form.List1->viewport()->installEventFilter(w);

    // Every click on an entry adds it, also a second click on the entry
    // clicked last (the list's own Click follows only a change of entry).
    QObject::connect(form.List2, &QListWidget::itemClicked, w, &Window::List2_Click);
    QObject::connect(form.Command4, &QPushButton::clicked, w, &Window::Command4_Click);
    QObject::connect(form.Command5, &QToolButton::clicked, w, &Window::Command5_Click);
    QObject::connect(form.Command2, &QToolButton::clicked, w, &Window::Command2_Click);
    QObject::connect(form.Command3, &QToolButton::clicked, w, &Window::Command3_Click);
    QObject::connect(form.Image2, &ImageBox::Click, w, &Window::Image2_Click);
    QObject::connect(form.Image3, &ImageBox::Click, w, &Window::Image3_Click);
    QObject::connect(form.HS, &QScrollBar::valueChanged, w, &Window::HS_Change);
    QObject::connect(form.Command7, &QPushButton::clicked, w, &Window::Command7_Click);
    QObject::connect(form.Command6, &QPushButton::clicked, w, &Window::Command6_Click);
    QObject::connect(form.Command1, &QPushButton::clicked, w, &Window::Command1_Click);
}

}  // namespace zan::output
