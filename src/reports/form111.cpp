// The skills sheet (see form111.h).
#include "reports/form111.h"
#include "reports/notice.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"
#include "core/output/reportrun.h"
#include "core/pictures.h"
#include "platform/report/control.h"
#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QPushButton>
#include <QRadioButton>

namespace zan::studentreports {

using db::Database;
using db::Value;
using db::vb::Trim;

namespace {

// Both tables belong to mharah.mdb: "max" gets one row per skill, and the heading table gets the
// single row of school name and year.
const QString kWorkTable = QStringLiteral("max");
const QString kHeadingTable = QStringLiteral("المدرسة");

// A null section code gives an empty name. Callers treat an empty name as having no section: it is
// left out of Combo2 and column 5 stays unset.
QString sectionName(const Value& code)
{
    return code.isNull() ? QString() : app().codes.skillSectionNames.get(code.toInt());
}

}  // namespace

namespace form111texts {
QString noSubjects(const QString& grade)
{
    return QStringLiteral("لا توجد مواد للصف %1 في قاعدة بيانات الوزارة، فلا توجد مهارات تطبع").arg(grade);
}
QString readFailed(const QString& reason)
{
    return QStringLiteral("تعذرت قراءة الصفوف والمواد والمهارات من قاعدة بيانات الوزارة") + QLatin1Char('\n')
           + reason;
}
// Names the work database by its path under the program folder, as the user sees it quoted.
QString fillFailed(const QString& reason)
{
    return QStringLiteral("تعذر تجهيز المهارات للطباعة في %1، فلم يطبع شيء")
               .arg(win::quotedPath(QStringLiteral("dox\\mharah.mdb")))
           + QLatin1Char('\n')
           + reason;
}
}  // namespace form111texts

// The report and its work database both sit in the dox folder under the program folder, so the
// designer and the print use the same file.
QString Form111::reportFile()
{
    return win::joinWin(win::programFolder(), QStringLiteral("dox\\123.rpt"));
}

QString Form111::workDatabase()
{
    return win::joinWin(win::programFolder(), QStringLiteral("dox\\mharah.mdb"));
}

// cr is parented to the window and goes away with it. Combo2 starts disabled and is enabled only
// for a subject with two or more section codes. The screen option ps starts chosen.
Form111::Form111() : QWidget(nullptr, Qt::Window)
{
    setObjectName(windowName());
    setAttribute(Qt::WA_DeleteOnClose);  // the back button unloads; the next showing loads anew
    FormBuilder f(this);
    f.form(QStringLiteral("استمارة تقويم طالب لكل مادة"), 7200, 4680);
    cr = new report::ReportControl(this);

    Label* title = f.label(QStringLiteral("Label4"), QStringLiteral("استمارة تقويم طالب لكل مادة"), 240, 120, 6720,
                           560);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(arabicFont(15, true));
    title->setFrameShape(QFrame::Box);

    f.label(QStringLiteral("Label1"), QStringLiteral("الصف"), 5100, 900, 1860, 360);
    Combo1 = f.combo(QStringLiteral("Combo1"), 1800, 900, 3240, 360, false);
    f.label(QStringLiteral("Label2"), QStringLiteral("المادة"), 5100, 1380, 1860, 360);
    Combo5 = f.combo(QStringLiteral("Combo5"), 1800, 1380, 3240, 360, false);
    f.label(QStringLiteral("Label3"), QStringLiteral("اقسام مادة لغتي"), 5100, 1860, 1860, 360);
    Combo2 = f.combo(QStringLiteral("Combo2"), 1800, 1860, 3240, 360, false);
    Combo2->setEnabled(false);

    ps = f.option(QStringLiteral("ps"), QStringLiteral("على الشاشة"), 3600, 2460, 1800, 330);
    pp = f.option(QStringLiteral("pp"), QStringLiteral("على الطابعة"), 1800, 2460, 1740, 330);
    ps->setChecked(true);

    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral("طباعة"), 3840, 3060, 1500, 1100);
    Command1->setIcon(QIcon(pictures::toolbarIcon(pictures::Pictogram::Printer, QString(), QColor(0x2e, 0x7d, 0x32))));
    Command1->setIconSize(QSize(40, 40));
    Command1->setFont(arabicFont(12, true));
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("تحرير"), 2220, 3060, 1500, 1100);
    Command2->setIcon(
        QIcon(pictures::toolbarIcon(pictures::Pictogram::Settings, QString(), QColor(0x15, 0x65, 0xc0))));
    Command2->setIconSize(QSize(40, 40));
    Command2->setFont(arabicFont(12, true));
    Command2->setToolTip(QStringLiteral("تحرير نموذج الاستمارة"));
    Command7 = f.button(QStringLiteral("Command7"), QString(), 240, 3060, 1440, 1100);
    Command7->setIcon(QIcon(pictures::toolbarIcon(pictures::Pictogram::Exit, QStringLiteral("رجوع"),
                                                  QColor(0xc6, 0x28, 0x28))));
    Command7->setIconSize(QSize(62, 62));
    Command7->setToolTip(QStringLiteral("رجوع الى القائمة الرئيسية"));

    connect(Combo1, &ComboBox::Click, this, &Form111::Combo1_Click);
    connect(Combo5, &ComboBox::Click, this, &Form111::Combo5_Click);
    connect(Command1, &QPushButton::clicked, this, &Form111::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form111::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &Form111::Command7_Click);
}

Form111::~Form111() = default;

// The item data of Combo1 holds the alsaf number stored by Form_Load. The value is 0 when nothing
// is chosen.
int Form111::gradeNumber() const
{
    return Combo1->currentIndex() >= 0 ? Combo1->currentData().toInt() : 0;
}

// m_subjects runs parallel to the rows of Combo5, so a row's index gives its subject number. The
// value is 0 when no row is chosen or the index falls outside the list.
int Form111::subjectNumber() const
{
    const int i = Combo5->currentIndex();
    return i >= 0 && i < m_subjects.size() ? m_subjects[i] : 0;
}

// Data3 points at the work database, and the three ministry controls share one database path.
bool Form111::Form_Load()
{
    Data3.databaseName = workDatabase();
    Data3.recordSource = kWorkTable;
    const QString ministry = app().appSettings.ministryDb();
    for (db::DataControl* d : {&bata1, &Data2, &Data1})
        d->databaseName = ministry;
    bata1.recordSource = QStringLiteral("st_sofoof");
    Data2.recordSource = QStringLiteral("mw_mawaddata");
    Data1.recordSource = QStringLiteral("mad_mhar");

    // The window's own grade names: a grade with classes by its trimmed
    // name; a later row of the same number replaces an earlier one.
    QList<QString> names(51);
    try {
        bata1.refresh();
        for (db::Recordset& rs = bata1.recordset(); !rs.eof(); rs.moveNext()) {
            const qint64 g = rs.field(QStringLiteral("alsaf")).toInt();
            if (g < 1 || g > 50)
                continue;
            names[int(g)] = rs.field(QStringLiteral("fsolcount")).toDouble() != 0
                                ? Trim(rs.field(QStringLiteral("safname")).toText())
                                : QString();
        }
        bata1.close();
    } catch (const db::Error& e) {
        // On a read failure the user is told and false is returned, leaving both combos as they
        // were.
        notice(form111texts::readFailed(e.arabicText()));
        return false;
    }
    Combo1->Clear();
    // Combo1 lists the grades in number order, whatever the order of the ministry rows.
    for (int g = 1; g <= 50; ++g)
        if (!names[g].isEmpty())
            Combo1->addItem(names[g], g);
    if (Combo1->count() > 0)
        Combo1->setCurrentIndex(0);
    comboz();
    return true;
}

void Form111::Combo1_Click()
{
    comboz();
}

// mw_mawaddata is read by column position: 0 is the grade, 1 is the subject number (through Val)
// and 2 is the subject name. A grade of 0 matches no row. m_subjects and Combo5 grow together, row
// for row.
void Form111::comboz()
{
    Combo5->Clear();
    m_subjects.clear();
    const int grade = gradeNumber();
    try {
        Data2.refresh();
        for (db::Recordset& rs = Data2.recordset(); !rs.eof(); rs.moveNext()) {
            if (rs.field(0).toDouble() != grade || grade == 0)
                continue;
            m_subjects << int(db::vb::Val(rs.field(1)));
            Combo5->AddItem(rs.field(2).toText());
        }
        Data2.close();
    } catch (const db::Error& e) {
        notice(form111texts::readFailed(e.arabicText()));
    }
    if (Combo5->count() > 0)
        Combo5->setCurrentIndex(0);
    // This runs even when no subject was found, so Combo2 is always cleared and disabled for the
    // new grade.
    Combo5_Click();
}

// Combo2 is reset before anything else, so a subject with fewer than two distinct section codes
// leaves it empty and disabled, and the whole subject prints.
void Form111::Combo5_Click()
{
    Combo2->Clear();
    Combo2->setEnabled(false);
    if (Combo5->currentIndex() < 0)
        return;
    QList<Value> codes;
    try {
        auto db = Data1.database();
        auto rs = db->openRecordset(
            QStringLiteral("SELECT DISTINCT MahType FROM mad_mhar WHERE alsaf = ?1 AND madnum = ?2 ORDER BY MahType"),
            {Value(gradeNumber()), Value(subjectNumber())});
        for (; !rs->eof(); rs->moveNext())
            codes << rs->field(0);
    } catch (const db::Error& e) {
        notice(form111texts::readFailed(e.arabicText()));
        return;
    }
    if (codes.size() < 2)
        return;
    Combo2->setEnabled(true);
    // allSections() is the first entry and the one selected. A code with no name, such as a null
    // one, is skipped, so Combo2 may hold fewer names than there were codes.
    Combo2->AddItem(allSections());
    for (const Value& code : std::as_const(codes)) {
        const QString name = sectionName(code);
        if (!name.isEmpty())
            Combo2->AddItem(name);
    }
    Combo2->setCurrentIndex(0);
}

bool Form111::fillWorkTables()
{
    const int grade = gradeNumber(), subject = subjectNumber();
    // An empty section means every skill of the subject. That happens when Combo2 is disabled or
    // shows the all-sections entry.
    const QString section = Combo2->isEnabled() && Combo2->currentText() != allSections() ? Combo2->currentText()
                                                                                            : QString();
    try {
        // The heading: the school's name and year.
        QString schoolName;
        Value year;
        if (mune* main = app().mainWindow())
            schoolName = main->schoolName();
        // The year is taken from the first row of sch_start1 by rowid. The school name stays empty
        // when there is no main window.
        year = Data1.database()->scalar(QStringLiteral("SELECT aamderasi FROM sch_start1 ORDER BY rowid LIMIT 1"));

        auto skills = Data1.database()->openRecordset(
            QStringLiteral("SELECT * FROM mad_mhar WHERE alsaf = ?1 AND madnum = ?2 ORDER BY rowid"),
            {Value(grade), Value(subject)});
        auto work = Data3.database();
        // Both tables are emptied, the heading row is written and the skill rows are added all
        // under one transaction. commit is reached only after every row has been written.
        db::Transaction t(*work);
        work->execute(QStringLiteral("DELETE FROM %1").arg(Database::quoteId(kWorkTable)));
        work->execute(QStringLiteral("DELETE FROM %1").arg(Database::quoteId(kHeadingTable)));
        work->execute(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2)").arg(Database::quoteId(kHeadingTable)),
                      {Value(schoolName), year});
        Data3.refresh();
        db::Recordset& max = Data3.recordset();
        for (; !skills->eof(); skills->moveNext()) {
            const QString name = sectionName(skills->field(QStringLiteral("MahType")));
            if (!section.isEmpty() && name != section)
                continue;
            // Columns 0..6 take the grade text, the subject text, the skill name, mhmust, mhnum,
            // the section name when one is known, and "أساسية" when mhmust is 1. For a skill with
            // mhmust 0, column 6 is left unset.
            max.addNew();
            max.setField(0, Combo1->currentText());
            max.setField(1, Combo5->currentText());
            max.setField(2, skills->field(QStringLiteral("mhname")));
            max.setField(3, skills->field(QStringLiteral("mhmust")));
            max.setField(4, skills->field(QStringLiteral("mhnum")));
            if (!name.isEmpty())
                max.setField(5, name);
            if (skills->field(QStringLiteral("mhmust")).toDouble() == 1)
                max.setField(6, QStringLiteral("أساسية"));
            max.update();
        }
        Data3.close();
        t.commit();
    } catch (const db::Error& e) {
        // On failure Data3 is closed and the user is told that nothing was printed. commit is
        // never reached.
        Data3.close();
        notice(form111texts::fillFailed(e.arabicText()));
        return false;
    }
    return true;
}

void Form111::Command1_Click()
{
    // With no subject for the grade, the user is told and nothing is filled or printed.
    if (Combo5->count() == 0) {
        notice(form111texts::noSubjects(Combo1->currentText()));
        return;
    }
    // The destination is set before the work tables are filled. If filling fails, the press stops
    // there.
    output::setDestination(*cr, ps->isChecked());
    if (!fillWorkTables())
        return;
    // setAction(1) comes last, once the report file, data file 0 and window state have been set.
    cr->setReportFileName(reportFile());
    cr->setDataFiles(0, workDatabase());
    cr->setWindowState(report::ReportControl::Maximized);
    cr->setAction(1);
}

void Form111::Command2_Click()
{
    // The designer edits the same file that the print runs, so saved changes apply to the next
    // print.
    report::OpenReportDesigner(reportFile());
}

void Form111::Command7_Click()
{
    // Because of WA_DeleteOnClose, closing also deletes the window, so the next showing builds and
    // loads it anew.
    close();
}

}  // namespace zan::studentreports
