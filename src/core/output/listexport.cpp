// The shared side of the list export windows (see listexport.h).
#include "core/output/listexport.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/form44.h"
#include "core/formbuilder.h"
#include "core/output/fieldlist.h"
#include "platform/win/dialogs.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

namespace zan::output {

using win::RtlMsgBox;

QString ListExportKind::heading(const QString& column) const
{
    // The kind's own map wins. A column it lacks falls back to FieldHeading, so the running number
    // still gets its short heading in both kinds.
    const auto it = headings.constFind(column);
    return it != headings.constEnd() ? *it : FieldHeading(column);
}

ListExportKind studentListKind()
{
    // Keeps the struct's defaults: 41 records upright, 28 lying, title widths 110 and 140, and no
    // logo at the top in portrait.
    ListExportKind k;
    k.templateFilter = QStringLiteral("STY|*.sty");
    k.templateExtension = QStringLiteral("sty");
    k.rowsCaption = QStringLiteral("عدد الطلاب فى الورقة الواحدة");
    return k;
}

ListExportKind teacherListKind()
{
    ListExportKind k;
    k.templateFilter = QStringLiteral("TTY|*.tty");
    k.templateExtension = QStringLiteral("tty");
    // Overrides the upright rows and both title widths, puts the logo at the top in portrait too,
    // and maps one field name to a different heading.
    k.portraitRows = 45;
    k.landscapeRows = 28;
    k.portraitTitleWidth = 100;
    k.landscapeTitleWidth = 130;
    k.logoAtTopInPortrait = true;
    k.headings.insert(QStringLiteral("المؤاهل"), QStringLiteral("المؤهل"));
    k.rowsCaption = QStringLiteral("عدد المعلمين فى الورقة الواحدة");
    return k;
}

QPixmap pagePicture(bool lying)
{
    const QSize box(90, 90);
    QPixmap pm(box);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The page is 52 by 74 upright or 74 by 52 lying, inside the 90 by 90 picture. The grey lines
    // start 8 below the page top, step 6 and stop more than 5 above its bottom, inset 6 at each
    // side. That gives 11 lines upright (y 14 to 74) and 7 lying (y 30 to 66).
    const QRectF page = lying ? QRectF(8, 22, 74, 52) : QRectF(19, 6, 52, 74);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (qreal y = page.top() + 8; y < page.bottom() - 5; y += 6)
        p.drawLine(QPointF(page.left() + 6, y), QPointF(page.right() - 6, y));
    return pm;
}

ListExport::ListExport(Controls controls, ListExportKind kind) : m_c(controls), m_kind(std::move(kind)) {}

ListExport::ListExport(const Form& form, ListExportKind kind)
    : ListExport(Controls{form.List2, form.List1, form.Frame5, form.Text3, form.Command1, form.Text2, form.HS,
                          form.Text4, form.sp2, form.sp1},
                 std::move(kind))
{
}

ListExport::Form ListExport::layOut(const FormBuilder& f, int top, const QString& title, const QString& extraName,
                                    const ListExportKind& kind)
{
    QWidget* w = f.container();
    Form c;
    // Coordinates are left, top, width and height in twips, with each row placed relative to top.
    // Text1 sits at the origin and is hidden.
    c.Label5 = f.label(QStringLiteral("Label5"), QStringLiteral("عنوان الكشف"), 8310, top, 1350, 390);
    c.Text2 = f.text(QStringLiteral("Text2"), 2490, top, 5760, 390, title);
    c.Text1 = f.text(QStringLiteral("Text1"), 0, 0, 1500, 315);
    c.Text1->hide();

    c.Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("اضغط على الحقل للاضافة"), 6810, top + 570, 2850, 330);
    c.List2 = f.list(QStringLiteral("List2"), 6810, top + 930, 2850, 4500);
    c.Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("حقول الطباعة"), 3720, top + 570, 2850, 330);
    c.List1 = f.list(QStringLiteral("List1"), 3720, top + 930, 2850, 4500);
    // The three tool buttons share one column and one size, stacked 660 twips apart beside the
    // chosen list.
    auto button = [&](const QString& name, QStyle::StandardPixmap icon, const QString& tip, int at) {
        auto* b = f.put(new QToolButton(w), name, 3090, at, 540, 540);
        b->setIcon(w->style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(tip);
        return b;
    };
    c.Command2 = button(QStringLiteral("Command2"), QStyle::SP_ArrowUp, QStringLiteral("للاعلى"), top + 1590);
    c.Command3 = button(QStringLiteral("Command3"), QStyle::SP_ArrowDown, QStringLiteral("للاسفل"), top + 2250);
    c.Command5 = button(QStringLiteral("Command5"), QStyle::SP_DialogDiscardButton, QStringLiteral("حذف"), top + 2910);

    // Orientation: the two pages, a frame around the one chosen.
    c.sp2 = f.panel(QStringLiteral("sp2"), 1650, top + 630, 1290, 1290);
    c.sp1 = f.panel(QStringLiteral("sp1"), 270, top + 630, 1290, 1290);
    for (QFrame* frame : {c.sp2, c.sp1}) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(3);
        // The frames take no mouse events, so a click in their area can reach the page picture
        // under it.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        setForeColor(frame, QColor(0xc6, 0x28, 0x28));
    }
    c.Image2 = f.image(QStringLiteral("Image2"), 1710, top + 690, 1170, 1170);
    c.Image2->setPicture(pagePicture(false));
    c.Image2->setToolTip(QStringLiteral("طولي"));
    c.Image3 = f.image(QStringLiteral("Image3"), 330, top + 690, 1170, 1170);
    c.Image3->setPicture(pagePicture(true));
    c.Image3->setToolTip(QStringLiteral("عرضي"));
    // Only the portrait frame shows at first, and landscape() reads this frame's hidden state.
    c.sp1->hide();

    // Records per sheet.
    c.Label6 = f.label(QStringLiteral("Label6"), kind.rowsCaption, 270, top + 2130, 2670, 600);
    c.Label6->setWordWrap(true);
    c.HS = f.put(new QScrollBar(Qt::Horizontal, w), QStringLiteral("HS"), 1140, top + 2790, 1800, 330);
    // The maximum and the starting value are set later by start() from the kind.
    c.HS->setMinimum(1);
    c.Text4 = f.text(QStringLiteral("Text4"), 270, top + 2760, 780, 390);
    c.Text4->setAlignment(Qt::AlignCenter);

    // Templates and the build.
    c.Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("تحميل قالب"), 270, top + 3540, 2670, 480);
    c.Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("حفظ قالب"), 270, top + 4140, 2670, 480);
    c.Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("تحويل البيانات الى الورد"), 270, top + 5640, 9390,
                          720);
    // Stays disabled until a column is chosen or a template with columns is loaded.
    c.Command1->setEnabled(false);
    QFont big = c.Command1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    c.Command1->setFont(big);

    // The extra column's name, shown by "حقل اضافي".
    c.Frame5 = f.frame(QStringLiteral("Frame5"), QStringLiteral("حقل اضافى"), 270, top + 4770, 2670, 780);
    c.Frame5->setAutoFillBackground(true);
    // Frame5's children are placed in twips relative to the frame, not the window.
    const FormBuilder in5 = f.in(c.Frame5);
    c.Label7 = in5.label(QStringLiteral("Label7"), QStringLiteral("اسم الحقل"), 1710, 300, 840, 360);
    c.Text3 = in5.text(QStringLiteral("Text3"), 900, 300, 780, 360, extraName);
    c.Command4 = in5.button(QStringLiteral("Command4"), QStringLiteral("موافق"), 90, 300, 750, 360);
    // Stays hidden until the extra entry is clicked in the field list.
    c.Frame5->hide();
    return c;
}

void ListExport::setFieldNames(const QStringList& names)
{
    // The names kept here decide, at write time, which chosen columns are filled from records. The
    // list is cleared first so that a second call does not repeat entries.
    m_fieldNames = names;
    m_c.fields->Clear();
    for (const QString& name : m_fieldNames)
        m_c.fields->AddItem(name);
    m_c.fields->AddItem(ExtraFieldEntry());
}

void ListExport::start()
{
    m_c.rows->setMinimum(1);
    m_c.rows->setMaximum(m_kind.portraitRows);
    // setValue emits no change when the value is already at the maximum, so the box is written
    // explicitly afterwards.
    m_c.rows->setValue(m_kind.portraitRows);
    rowsChanged();
}

void ListExport::fieldClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The entry is compared after trimming. Any other entry is added as a column, even if it is
    // already chosen. The build button is enabled even when only the extra frame was opened.
    if (db::vb::Trim(item->text()) == ExtraFieldEntry()) {
        m_c.extraFrame->show();
        m_c.extraFrame->raise();
        m_c.extraName->setFocus();
    } else {
        m_c.chosen->AddItem(item->text());
    }
    m_c.build->setEnabled(true);
}

void ListExport::extraChosen()
{
    m_c.extraFrame->hide();
    // The trimmed name is added as typed, an empty one included. The build button was already
    // enabled by the click that opened the frame.
    m_c.chosen->AddItem(db::vb::Trim(m_c.extraName->text()));
}

void ListExport::clearChosen()
{
    m_c.chosen->Clear();
    m_c.build->setEnabled(false);
}

void ListExport::removeChosen()
{
    const int row = m_c.chosen->currentRow();
    if (row >= 0) {
        delete m_c.chosen->takeItem(row);
        m_c.chosen->setCurrentRow(row - 1);  // none after the first
    }
    // Only an empty list disables building, and a removal with nothing selected changes nothing
    // else.
    if (m_c.chosen->count() == 0)
        m_c.build->setEnabled(false);
}

void ListExport::moveUp()
{
    const int row = m_c.chosen->currentRow();
    // Nothing moves for the first row, or when no row is current (-1).
    if (row <= 0)
        return;
    // The item is taken out and inserted one row up, so the item itself is kept, and the selection
    // follows it.
    m_c.chosen->insertItem(row - 1, m_c.chosen->takeItem(row));
    m_c.chosen->setCurrentRow(row - 1);
}

void ListExport::moveDown()
{
    const int row = m_c.chosen->currentRow();
    // The last row and no selection both leave the list as it is.
    if (row < 0 || row >= m_c.chosen->count() - 1)
        return;
    m_c.chosen->insertItem(row + 1, m_c.chosen->takeItem(row));
    m_c.chosen->setCurrentRow(row + 1);
}

QStringList ListExport::chosenFields() const
{
    QStringList out;
    // The list's order is the column order of both the sheet and the template.
    for (int i = 0; i < m_c.chosen->count(); ++i)
        out << m_c.chosen->item(i)->text();
    return out;
}

bool ListExport::landscape() const
{
    // Read from the frame rather than kept as a flag. isHidden reflects setVisible even before the
    // window is shown, where isVisible would still be false.
    return !m_c.landscapeFrame->isHidden();
}

void ListExport::setLandscape(bool lying)
{
    m_c.landscapeFrame->setVisible(lying);
    m_c.portraitFrame->setVisible(!lying);
    // The maximum is set before the value so that the new count is not clamped by the old maximum.
    // Going from 28 lying to 41 upright with the value set first would stop at 28.
    const int rows = lying ? m_kind.landscapeRows : m_kind.portraitRows;
    m_c.rows->setMaximum(rows);
    m_c.rows->setValue(rows);
    // The scroll bar writes the box only when its value moves; the box may
    // hold a typed number, and a page choice always resets it.
    m_c.rowsBox->setText(QString::number(rows));
}

void ListExport::rowsChanged()
{
    // Mirrors the scroll bar into the box. Typing in the box does not move the bar, which is why
    // rowsPerSheet reads the box.
    m_c.rowsBox->setText(QString::number(m_c.rows->value()));
}

std::optional<int> ListExport::rowsPerSheet() const
{
    // On a refusal the user is told, and the text is selected for retyping. The empty result tells
    // the caller to stop.
    const std::optional<int> rows = RowsPerSheet(m_c.rowsBox->text());
    if (!rows) {
        RtlMsgBox(m_kind.rowsCaption + QStringLiteral(" يجب ان يكون عددا صحيحا لا يقل عن 1"),
                  win::vbOKOnly + win::vbExclamation, userTitle());
        m_c.rowsBox->setFocus();
        m_c.rowsBox->selectAll();
    }
    return rows;
}

void ListExport::loadTemplate()
{
    // An empty path means the dialog was cancelled.
    const QString path = win::OpenDialog(QStringLiteral("تحميل قالب"), m_kind.templateFilter, {}, {}, 1);
    if (path.isEmpty())
        return;
    FieldListTemplate t;
    try {
        // The file is read before anything is cleared, so a failed load leaves the chosen list and
        // the title as they were.
        t = readFieldList(path);
    } catch (const win::RecordError& e) {
        win::showFailure(QStringLiteral("تعذر تحميل القالب") + QLatin1Char('\n') + e.arabicText(), userTitle());
        return;
    }
    m_c.chosen->Clear();
    // A file with no bytes keeps the current title but still empties the chosen list.
    if (t.title)
        m_c.title->setText(*t.title);
    for (const QString& field : t.fields)
        m_c.chosen->AddItem(field);
    if (m_c.chosen->count() > 0)
        m_c.build->setEnabled(true);
}

void ListExport::saveTemplate()
{
    QString path;
    for (;;) {
        // The current title is offered as the file name. Declining the overwrite asks for a name
        // again rather than giving up.
        path = win::SaveDialog(QStringLiteral("حفظ قالب"), m_kind.templateFilter, {}, m_c.title->text(), 1);
        if (path.isEmpty())
            return;
        // Saved without an extension, a template would not show under the
        // load dialog's filter.
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + m_kind.templateExtension;
        // The existence check looks at the name with the added extension, which is the file that
        // will be written.
        if (!QFileInfo::exists(path))
            break;
        if (RtlMsgBox(QStringLiteral("الملف موجود مسبقاً هل تريد الكتابه فوق الملف الموجود"),
                      win::vbYesNo + win::vbCritical, QStringLiteral("تحذير"))
            == win::vbYes)
            break;
    }
    try {
        // A failure is reported to the user and not rethrown.
        writeFieldList(path, m_c.title->text(), chosenFields());
    } catch (const win::RecordError& e) {
        win::showFailure(QStringLiteral("تعذر حفظ القالب") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

SheetHeader ListExport::header(const QString& schoolName, const QString& suffix) const
{
    SheetHeader h;
    const bool lying = landscape();
    h.orientation = lying ? word::Orientation::Landscape : word::Orientation::Portrait;
    h.logoPath = LogoFile();
    // logoTop is set only for landscape or for a kind that asks for it. Otherwise the header keeps
    // SheetHeader's own value.
    if (lying || m_kind.logoAtTopInPortrait)
        h.logoTop = 0;
    h.schoolName = schoolName;
    h.title = m_c.title->text();
    h.suffix = suffix;
    h.titleWidth = lying ? m_kind.landscapeTitleWidth : m_kind.portraitTitleWidth;
    return h;
}

std::unique_ptr<WordSheet> ListExport::writeList(const SheetHeader& header, db::Recordset& records, int rows,
                                                 QString* document) const
{
    const QStringList columns = chosenFields();
    WordSheet::Layout layout;
    layout.header = header;
    for (const QString& c : columns)
        layout.headings << m_kind.heading(c);
    layout.rowsPerSheet = rows;

    auto sheet = std::make_unique<WordSheet>(std::move(layout), wordProgress());
    // The record count is given before the first record, and the records are then added first to
    // last.
    sheet->begin(records.recordCount());
    // The reader looks up each column once for the whole recordset, against the window's field
    // names. q runs 1, 2, 3 and so on in record order.
    const RecordCellReader reader(columns, m_fieldNames, records);
    int q = 0;
    for (records.moveFirst(); !records.eof(); records.moveNext())
        sheet->addRecord(reader.cells(records, ++q));
    try {
        // end() returns the written file on success.
        const QString written = sheet->end();
        if (document)
            *document = written;
    } catch (const word::Error& e) {
        // Saved, only not opened: the file is the list all the same.
        if (document && DocumentSaved(e))
            *document = e.file();
        throw;
    }
    // Ownership of the sheet passes to the caller.
    return sheet;
}

}  // namespace zan::output
