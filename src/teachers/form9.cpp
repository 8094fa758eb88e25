// The individual teacher sheets (see form9.h).
#include "teachers/form9.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "platform/report/control.h"
#include "platform/report/designer.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "teachers/jdwel.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace zan::teachers {

using db::Database;

namespace {

// kRegister is the source table: Form_Load lists field 2 of each of its rows as the names, and
// stage copies one of its rows into kPrintTable. kPrintTable is the table Data1 is bound to and
// that stage empties and refills before each run.
const QString kRegister = QStringLiteral("سجل الموظفين");
const QString kPrintTable = QStringLiteral("طباعة منفردة");
// The fields copied: positions 1 to 43 of the register.
constexpr int kFirstCopied = 1;
// Field 0 is never copied. stage also cuts the range to the shorter of the two tables' field
// lists, so a table with fewer than 44 fields lowers the last position copied.
constexpr int kLastCopied = 43;

// The same school.mdb path serves Data1, the direct opens in Form_Load and stage, and data file 0
// of the report.
QString schoolDatabase()
{
    return win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
}

}  // namespace

form9::form9()
{
    setObjectName(windowName());
    setWindowTitle(QStringLiteral("تقارير مختارة"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // With WA_DeleteOnClose, the close() in Command7_Click destroys the form rather than hiding
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    f.form(QStringLiteral("تقارير مختارة"), 9000, 6300);
    // cr is parented to the form, so it lives and dies with it; File1_Click, PRN, Command10_Click
    // and Command8_Click all share this one report control.
    cr = new report::ReportControl(this);

    Frame1 = f.panel(QStringLiteral("Frame1"), 0, 0, 9000, 6300);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setLineWidth(2);
    auto in = f.in(Frame1);
    Label1 = in.label(QStringLiteral("Label1"), QStringLiteral("مجموعة مختارة من التقارير الافرادية للمعلمين"), 300, 200,
                      8400, 560);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arabicFont(15, true));
    Label1->setFrameShape(QFrame::Box);
    File1 = in.list(QStringLiteral("File1"), 4700, 950, 4000, 3900);
    File1->setFont(arabicFont(13, true));
    setForeColor(File1, QColor(0x00, 0x00, 0xC0));
    List1 = in.list(QStringLiteral("List1"), 300, 950, 4200, 4650, ListBox::Style::CheckBox, true);
    setForeColor(List1, QColor(0x80, 0x00, 0x80));
    // The filter goes on the viewport because mouse events of an item view reach its viewport, not
    // the list widget itself.
    List1->viewport()->installEventFilter(this);
    Option1 = in.option(QStringLiteral("Option1"), QStringLiteral("على الشاشة"), 6800, 5050, 1900, 360);
    Option2 = in.option(QStringLiteral("Option2"), QStringLiteral("على الطابعة"), 4700, 5050, 1900, 360);
    // With one option checked from the start, one of the two branches in PRN always sets a
    // destination.
    Option1->setChecked(true);
    Command10 = in.button(QStringLiteral("Command10"), QStringLiteral("طباعة"), 7300, 5550, 1400, 550);
    Command10->setIcon(QIcon(pictures::printerIcon(56)));
    Command10->setIconSize(QSize(28, 28));
    Command10->setToolTip(QStringLiteral("طباعة التقرير لكل معلم مختار"));
    Command8 = in.button(QStringLiteral("Command8"), QStringLiteral("تحرير"), 5850, 5550, 1350, 550);
    Command8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command8->setToolTip(QStringLiteral("تحرير تقرير"));
    Command7 = in.button(QStringLiteral("Command7"), QStringLiteral("رجوع"), 4700, 5550, 1050, 550);
    Command7->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    Command7->setToolTip(QStringLiteral("رجوع الى القائمة الرئيسية"));

    connect(File1, &ListBox::Click, this, &form9::File1_Click);
    connect(Command10, &QPushButton::clicked, this, &form9::Command10_Click);
    connect(Command8, &QPushButton::clicked, this, &form9::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &form9::Command7_Click);
}

form9::~form9() = default;

bool form9::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed (true), so the list's own double-click handling never runs on
    // the viewport. All other events pass to the base class.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        List1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The owner is found by jdwel's window name. Example: owner centre (600,400), this 600×420 form
// with rect centre (299,209), moves to (301,191). A missing or hidden owner falls back to the
// screen.
void form9::showEvent(QShowEvent* event)
{
    // Centred on its owner, the teacher reports window.
    if (QWidget* owner = app().loadedWindow(jdwel::windowName()); owner && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
    else
        centreOnScreen(this);
    QWidget::showEvent(event);
}

bool form9::Form_Load()
{
    // Only binds Data1 here. stage refreshes it after each rewrite.
    Data1.databaseName = schoolDatabase();
    Data1.recordSource = kPrintTable;
    // Clearing first means a reload never duplicates names. A read that fails partway leaves the
    // names already added and returns false.
    List1->Clear();
    try {
        auto db = Database::open(win::nativePath(schoolDatabase()));
        auto rs = db->openRecordset(kRegister);
        for (; !rs->eof(); rs->moveNext())
            List1->AddItem(rs->field(2).toText());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة سجل الموظفين") + QLatin1Char('\n') + e.arabicText(), userTitle());
        return false;
    }
    // File1 holds the names as files() returns them. File1_Click joins the chosen one back onto
    // jdwel::reportFolder().
    FileListBox files;
    files.setPattern(reportPattern());
    files.setPath(jdwel::reportFolder());
    File1->Clear();
    for (const QString& name : files.files())
        File1->AddItem(name);
    if (File1->ListCount() > 0)
        File1->setListIndex(0);
    return true;
}

void form9::File1_Click()
{
    // cr keeps this path. PRN and Command8_Click then act on whichever file was last clicked.
    cr->setReportFileName(win::joinWin(jdwel::reportFolder(), File1->Text()));
}

void form9::List1_DblClick()
{
    const int n = List1->ListCount();
    if (n == 0)
        return;
    // The current index is set to the last row and then back to row 0, so it ends on the first
    // name.
    List1->tickAllLikeFirst();
    List1->setListIndex(n - 1);
    List1->setListIndex(0);
}

bool form9::stage(const QString& name)
{
    try {
        // Data1 is closed before the table is rewritten, then refreshed and moved to its last
        // record after the commit.
        Data1.close();
        auto db = Database::open(win::nativePath(schoolDatabase()));
        const db::TableDef from = db->tableDef(kRegister);
        const db::TableDef to = db->tableDef(kPrintTable);
        QStringList source, target;
        // Fields are paired by position, not by name. Example: a 50-field register and a 40-field
        // print table give last = min(43, 39) = 39, so positions 1 to 39 are copied. With 60 print
        // fields, last is 43.
        const int last = qMin(kLastCopied, int(qMin(from.fields.size(), to.fields.size())) - 1);
        for (int i = kFirstCopied; i <= last; ++i) {
            source << Database::quoteId(from.fields[i].name);
            target << Database::quoteId(to.fields[i].name);
        }
        db::Transaction t(*db);
        db->execute(QStringLiteral("DELETE FROM %1").arg(Database::quoteId(kPrintTable)));
        // Both the stored name and the ticked name are trimmed. Among duplicates only the row with
        // the lowest rowid is taken. With no match the table stays empty after the commit, stage
        // still returns true, and the report runs on no row.
        const db::Value row = db->scalar(QStringLiteral("SELECT rowid FROM %1 WHERE Trim(%2) = ?1 ORDER BY rowid LIMIT 1")
                                             .arg(Database::quoteId(kRegister), Database::quoteId(from.fields[2].name)),
                                         {db::vb::Trim(name)});
        if (!row.isNull())
            db->execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE rowid = ?1")
                            .arg(Database::quoteId(kPrintTable), target.join(QStringLiteral(", ")),
                                 source.join(QStringLiteral(", ")), Database::quoteId(kRegister)),
                        {row});
        t.commit();
        Data1.refresh();
        Data1.recordset().moveLast();
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذر تجهيز بيانات المعلم للطباعة") + QLatin1Char('\n') + e.arabicText(),
                         userTitle());
        return false;
    }
    return true;
}

void form9::Command10_Click()
{
    // One press: the first run that fails (no printer) says so once and
    // ends the press.
    if (cr->pressRunning())
        return;
    // The press object lives for the whole loop, so every ticked name runs under one press. If a
    // press is already running, the click does nothing.
    const report::ReportPress press(*cr);
    // Names run in list order. Example: with rows 0, 2 and 5 ticked, if the run for row 2 stops
    // the press, row 5 is never staged.
    for (int i = 0; i < List1->ListCount(); ++i) {
        if (!List1->Selected(i))
            continue;
        if (!stage(List1->List(i)))
            return;
        PRN();
        if (press.stopped())
            return;
    }
}

void form9::PRN()
{
    // If neither option is checked, cr keeps its previous destination. setAction(1) comes last,
    // after every setting it uses.
    if (Option1->isChecked()) {
        cr->setDestination(report::ReportControl::ToWindow);
        cr->setWindowLeft(0);
        cr->setWindowTop(-5);
    } else if (Option2->isChecked()) {
        cr->setDestination(report::ReportControl::ToPrinter);
    }
    cr->setDataFiles(0, schoolDatabase());
    cr->setWindowState(report::ReportControl::Maximized);
    cr->setAction(1);
}

void form9::Command8_Click()
{
    // Opens whatever file File1_Click last set on cr.
    report::OpenReportDesigner(cr->reportFileName());
}

void form9::Command7_Click()
{
    // Because of WA_DeleteOnClose this destroys the form, so the names are read again on the next
    // load.
    close();
}

}  // namespace zan::teachers
