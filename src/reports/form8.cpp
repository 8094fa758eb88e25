// The report-name list (see form8.h).
#include "reports/form8.h"
#include "reports/notice.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"
#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "reports/frame2.h"
#include "reports/usertemplates.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QStyle>

namespace zan::studentreports {

using db::Database;
using db::vb::Trim;

namespace {

// Table and column names of the report-name list. They hold spaces and Arabic letters, so every
// query passes them through Database::quoteId rather than writing them bare.
const QString kTable = QStringLiteral("تقارير مختلفة");
const QString kName = QStringLiteral("اسم التقرير");
const QString kFile = QStringLiteral("ملف التقرير");

}  // namespace

namespace form8texts {
QString noName()
{
    return QStringLiteral("فضلا اكتب اسم النموذج");
}
// Two messages. An empty file asks the user to pick one through the folder picture. Any other
// refused value is named back, quoted by win::quotedPath, with the rule that it must be a bare
// ".rpt" name of REPORT.
QString badFile(const QString& file)
{
    if (file.isEmpty())
        return QStringLiteral("فضلا اختر ملف النموذج من المجلد REPORT بالضغط على صورة المجلد");
    return QStringLiteral("%1 ليس ملف تقرير في المجلد REPORT: يكتب اسم الملف وحده منتهيا بـ .rpt، "
                          "او يختار بالضغط على صورة المجلد")
        .arg(win::quotedPath(file));
}
QString noRow()
{
    return QStringLiteral("لم تختر نموذجا من القائمة لتعديله، فاختر نموذجا او اضغط أضافة لنموذج جديد");
}
QString noEntry()
{
    return QStringLiteral("لم تختر نموذجا من القائمة");
}
QString readFailed(const QString& reason)
{
    return QStringLiteral("تعذرت قراءة قائمة التقارير") + QLatin1Char('\n') + reason;
}
QString writeFailed(const QString& reason)
{
    return QStringLiteral("تعذر حفظ قائمة التقارير، فلم يتغير فيها شيء") + QLatin1Char('\n') + reason;
}
}  // namespace form8texts

// Builds every control with FormBuilder in twips and wires the handlers. Form_Load is not
// connected here, so List1 stays empty until Form_Load is called. f1 and Frame1 get the same
// rectangle (240, 1920, 4080, 2460) and both start hidden; each handler that shows one of them
// hides the other first.
Form8::Form8() : QWidget(nullptr, Qt::Window)
{
    setObjectName(windowName());
    FormBuilder f(this);
    f.form(QStringLiteral("تحرير نماذج جديدة"), 8400, 5400);

    List1 = f.list(QStringLiteral("List1"), 4560, 240, 3600, 4140);
    f.label(QStringLiteral("Label1"), QStringLiteral("اسم النموذج"), 240, 240, 4080, 330);
    Text1 = f.text(QStringLiteral("Text1"), 240, 600, 4080, 360);
    f.label(QStringLiteral("Label2"), QStringLiteral("ملف النموذج"), 240, 1080, 4080, 330);
    Text2 = f.text(QStringLiteral("Text2"), 720, 1440, 3600, 360);
    Image2 = f.image(QStringLiteral("Image2"), 240, 1440, 420, 360);
    Image2->setPicture(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(48, 48));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("اختيار ملف النموذج من المجلد REPORT"));
    f1 = f.list(QStringLiteral("f1"), 240, 1920, 4080, 2460);
    f1->hide();

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("أضافة"), 7140, 4620, 1020, 480);
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("حفظ"), 6000, 4620, 1020, 480);
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("مسح"), 4860, 4620, 1020, 480);
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("خروج"), 240, 4620, 1020, 480);

    // The confirmation, over the file list's place.
    Frame1 = f.panel(QStringLiteral("Frame1"), 240, 1920, 4080, 2460);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    win::setBackColor(Frame1, QColor(0xff, 0xf3, 0xe0));
    const FormBuilder c = f.in(Frame1);
    Label* warning = c.label(QStringLiteral("Label3"), QStringLiteral("تحذير ستقوم بمسح "), 120, 80, 3840, 330);
    warning->setFont(arabicFont(11, true));
    setForeColor(warning, QColor(0xb7, 0x1c, 0x1c));
    Label4 = c.label(QStringLiteral("Label4"), QString(), 120, 420, 3840, 360);
    Label4->setFont(arabicFont(12, true));
    Label4->setAlignment(Qt::AlignCenter);
    c.label(QStringLiteral("Label5"), QStringLiteral("هل انت موافق على ذلك"), 120, 800, 3840, 330);
    Label* note = c.label(QStringLiteral("Label6"),
                          QStringLiteral("سوف يلغي اسم الملف من القائمة فى dovoreva ولكن المف سيبقي داخل المجلد حت "
                                         "استعادته عند الحاجة"),
                          120, 1140, 3840, 660);
    note->setWordWrap(true);
    Command5 = c.button(QStringLiteral("Command5"), QStringLiteral("نعم"), 2160, 1900, 1200, 420);
    Command6 = c.button(QStringLiteral("Command6"), QStringLiteral("لا"), 720, 1900, 1200, 420);
    Frame1->hide();

    connect(List1, &ListBox::Click, this, &Form8::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form8::Command2_Click);
    connect(Image2, &ImageBox::Click, this, &Form8::Image2_Click);
    connect(f1, &ListBox::Click, this, &Form8::f1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form8::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Form8::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form8::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Form8::Command4_Click);
}

Form8::~Form8() = default;

// With a main window, its Data5 binding is used, so this window reads and writes the same database
// as the rest of the program. Otherwise a function-static binding is returned, and its database
// name (school.mdb in schoolFolder()) and record source are set again on every call.
db::DataControl& Form8::Data5()
{
    if (mune* main = app().mainWindow())
        return main->Data5;
    // Without the main window (never in the program): a binding of its own.
    static db::DataControl own;
    own.databaseName = win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
    own.recordSource = kTable;
    return own;
}

// Ignoring the event keeps the widget alive. Because it is only hidden, the next show finds List1,
// both boxes, m_current and Command1's pending-add state as they were left.
void Form8::closeEvent(QCloseEvent* event)
{
    // Closing keeps the window and its state, as "خروج" does.
    event->ignore();
    hide();
}

// Clears rows first, then selects rowid and the two columns ordered by rowid, so Row::id is the
// key that the update and delete statements match on. On a db::Error the reason is shown and false
// is returned; rows may then hold the rows read before the error.
bool Form8::readRows(QList<Row>& rows)
{
    rows.clear();
    try {
        auto db = Data5().database();
        auto rs = db->openRecordset(QStringLiteral("SELECT rowid, %1, %2 FROM %3 ORDER BY rowid")
                                        .arg(Database::quoteId(kName), Database::quoteId(kFile),
                                             Database::quoteId(kTable)));
        for (; !rs->eof(); rs->moveNext())
            rows << Row{rs->field(0).toInt(), rs->field(1).toText(), rs->field(2).toText()};
    } catch (const db::Error& e) {
        notice(form8texts::readFailed(e.arabicText()));
        return false;
    }
    return true;
}

void Form8::Form_Load()
{
    refill();
}

// m_current goes back to 0 before the reread, so an edit save is refused (noRow) until a
// List1_Click names a row again. A failed read has already been told by readRows and leaves the
// list empty. An empty list also empties both boxes.
void Form8::refill()
{
    List1->Clear();
    m_current = 0;
    QList<Row> rows;
    readRows(rows);
    for (const Row& r : std::as_const(rows))
        List1->AddItem(r.name);
    if (List1->ListCount() > 0) {
        List1->setListIndex(0);
    } else {
        Text1->setText(QString());
        Text2->setText(QString());
    }
}

// Matches by trimmed name, not by index. The table is reread, and the first row in rowid order
// whose trimmed name equals the trimmed entry is shown and becomes m_current. With rows " A" and
// "A", choosing either entry shows the first. No selection, a failed read or no match leaves the
// boxes and m_current unchanged.
void Form8::List1_Click()
{
    const QString entry = Trim(List1->Text());
    QList<Row> rows;
    if (List1->ListIndex() < 0 || !readRows(rows))
        return;
    for (const Row& r : std::as_const(rows)) {
        if (Trim(r.name) == entry) {
            Text1->setText(r.name);
            Text2->setText(r.file);
            m_current = r.id;
            return;
        }
    }
}

// Only starts an add. Nothing is written until Command2_Click, and Command1 stays disabled until a
// save succeeds.
void Form8::Command1_Click()
{
    Command1->setEnabled(false);
    Text1->setText(QString());
    Text2->setText(QString());
}

// Adding means Command1 is disabled. Checks run in order: a name that is not blank after trimming,
// a file accepted by isTemplateFileName, and in edit mode a current row. Each failure says why and
// writes nothing. The name is stored as typed and the file trimmed; both go in as bound parameters
// ?1 and ?2, with m_current as ?3 for the update.
void Form8::Command2_Click()
{
    const bool adding = !Command1->isEnabled();
    const QString name = Text1->text();
    const QString file = Text2->text().trimmed();
    if (name.trimmed().isEmpty()) {
        notice(form8texts::noName());
        return;
    }
    if (!isTemplateFileName(file)) {
        notice(form8texts::badFile(file));
        return;
    }
    if (!adding && m_current == 0) {
        notice(form8texts::noRow());
        return;
    }
    try {
        auto db = Data5().database();
        if (adding)
            db->execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)")
                            .arg(Database::quoteId(kTable), Database::quoteId(kName), Database::quoteId(kFile)),
                        {name, file});
        else
            db->execute(QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2 WHERE rowid = ?3")
                            .arg(Database::quoteId(kTable), Database::quoteId(kName), Database::quoteId(kFile)),
                        {name, file, m_current});
    } catch (const db::Error& e) {
        // On a write error the add stays pending, because Command1 is enabled again only after a
        // successful write and refill.
        notice(form8texts::writeFailed(e.arabicText()));
        return;
    }
    refill();
    Command1->setEnabled(true);
}

// The confirmation shares f1's place, so it is hidden first. The list is rebuilt from the "*.rpt"
// files of reportFolder() on every click, so files added since the last click appear.
void Form8::Image2_Click()
{
    Frame1->hide();
    FileListBox files;
    files.setPattern(QStringLiteral("*.rpt"));
    files.setPath(reportFolder());
    f1->Clear();
    for (const QString& file : files.files())
        f1->AddItem(file);
    f1->show();
    f1->raise();
}

// A click with no selection does nothing. The chosen name goes into Text2 as the list gives it;
// Command2_Click still checks it before saving.
void Form8::f1_Click()
{
    if (f1->ListIndex() < 0)
        return;
    const QString file = f1->Text();
    f1->hide();
    Text2->setText(file);
}

// Needs a selected entry that is not blank after trimming. The name is copied into Label4, which
// Command5_Click reads back, so the name shown for confirming is the one deleted even if List1's
// selection changes in the meantime.
void Form8::Command3_Click()
{
    const QString entry = Trim(List1->Text());
    if (List1->ListIndex() < 0 || entry.isEmpty()) {
        notice(form8texts::noEntry());
        return;
    }
    f1->hide();
    Label4->setText(entry);
    Frame1->show();
    Frame1->raise();
}

// The table is reread, and every row whose trimmed name equals the confirmed name is deleted
// inside one db::Transaction. commit is reached only after all deletes, so an error on any of them
// skips it and is reported. A name with no rows commits nothing. When the read fails, the
// confirmation stays shown.
void Form8::Command5_Click()
{
    // The name confirmed is the name deleted.
    const QString entry = Trim(Label4->text());
    QList<Row> rows;
    if (!readRows(rows))
        return;
    try {
        auto db = Data5().database();
        db::Transaction t(*db);
        for (const Row& r : std::as_const(rows)) {
            if (Trim(r.name) != entry)
                continue;
            Text1->setText(r.name);
            Text2->setText(r.file);
            db->execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(Database::quoteId(kTable)), {r.id});
        }
        t.commit();
    } catch (const db::Error& e) {
        notice(form8texts::writeFailed(e.arabicText()));
        return;
    }
    refill();
    Frame1->hide();
}

void Form8::Command6_Click()
{
    Frame1->hide();
}

// When the table reads, its rows go to the main window's Frame2 in table order as name and file
// pairs. A failed read, no main window, or a panel that is not a Frame2 leaves the panel's list as
// it was. The window hides in every case.
void Form8::Command4_Click()
{
    QList<Row> rows;
    if (readRows(rows)) {
        if (mune* main = app().mainWindow()) {
            if (auto* panel = qobject_cast<Frame2*>(main->Frame2)) {
                QList<Frame2::NamedReport> named;
                for (const Row& r : std::as_const(rows))
                    named << Frame2::NamedReport{r.name, r.file};
                panel->showReportNames(named);
            }
        }
    }
    hide();
}

}  // namespace zan::studentreports
