// The individual student sheets (see form3.h).
#include "reports/form3.h"
#include "reports/notice.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"
#include "core/output/reportrun.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "platform/report/control.h"
#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace zan::studentreports {

using db::Database;
using db::vb::Trim;

namespace {

const QString kSchoolInfo = QStringLiteral("تنسيق");
const QString kPeriodField = QStringLiteral("الاختبار");

// The afrade folder beside the program, where the student sheets "@*.rpt" are looked for and from
// which File1_Click builds the report path.
QString afradeFolder()
{
    return win::joinWin(win::programFolder(), QStringLiteral("afrade"));
}

QString inSchool(const QString& file)
{
    return win::joinWin(schoolFolder(), file);
}

// Builds a captionless button whose face is a 62-pixel icon drawn from the pictogram with the
// caption and tint. The builder places and sizes it, so all three buttons share one size and
// differ only in position.
QPushButton* pictureButton(const FormBuilder& f, const QString& name, pictures::Pictogram picture,
                           const QString& caption, const QColor& tint, const QString& tip, int left, int top)
{
    QPushButton* b = f.button(name, QString(), left, top, 1440, 1100);
    b->setIcon(QIcon(pictures::toolbarIcon(picture, caption, tint)));
    b->setIconSize(QSize(62, 62));
    b->setToolTip(tip);
    return b;
}

}  // namespace

namespace form3texts {
QString noSheets(const QString& folder)
{
    return QStringLiteral("لا توجد نماذج افرادية للطلاب (ملفات @*.rpt) في المجلد:") + QLatin1Char('\n')
           + win::quotedPath(folder);
}
QString noStudentTicked()
{
    return QStringLiteral("لم تختر اي طالب، فضلا ضع علامة امام اسماء الطلاب المطلوبين ثم اضغط طباعة");
}
QString missingLists(const QStringList& lists)
{
    return QStringLiteral("لا توجد قوائم الطلاب التالية في مجلد المدرسة (تنشئها اعادة بناء الملفات للفصول 1 الى "
                          "20 من كل صف):")
           + QLatin1Char('\n') + lists.join(QLatin1Char('\n'));
}
QString noRanks(const QString& period)
{
    return QStringLiteral("لا توجد في قاعدة بيانات الوزارة ترتيبات للطلاب في \"%1\"، فلم يرتب اي طالب").arg(period);
}
QString stageFailed(const QString& reason)
{
    return QStringLiteral("تعذر تجهيز بيانات الطالب للطباعة، فتوقفت الطباعة") + QLatin1Char('\n') + reason;
}
QString periodFailed(const QString& reason)
{
    return QStringLiteral("تعذر حفظ الفترة المختارة في ملف المدرسة") + QLatin1Char('\n') + reason;
}
QString listFailed(const QString& list, const QString& reason)
{
    return QStringLiteral("تعذرت قراءة قائمة الطلاب %1").arg(list) + QLatin1Char('\n') + reason;
}
QString ranksFailed(const QStringList& failures)
{
    return QStringLiteral("تعذر حفظ الترتيب في قائمة الطلاب التالية، فلم يتغير الترتيب في اي قائمة:") + QLatin1Char('\n')
           + failures.join(QLatin1Char('\n'));
}
}  // namespace form3texts

// Maps the option index 0 to 3 to its caption; any other index gives an empty string. Callers pass
// period() - 1, so period 2 gives index 1, "نهاية الفصل الاول".
QString Form3::periodCaption(int index)
{
    static const char* const captions[] = {"منتصف الفصل الاول", "نهاية الفصل الاول", "منتصف الفصل الثاني",
                                           "نهاية الفصل الثاني"};
    return index >= 0 && index < 4 ? QString::fromUtf8(captions[index]) : QString();
}

Form3::Form3() : QWidget(nullptr, Qt::Window)
{
    setObjectName(windowName());
    setAttribute(Qt::WA_DeleteOnClose);  // the back button unloads; the next showing loads anew
    FormBuilder f(this);
    f.form(QStringLiteral("تقارير مختارة"), 9600, 6960);
    cr = new report::ReportControl(this);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("مجموعة مختارة من التقارير الافرادية للطلاب"), 240, 120,
                     9120, 600);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arabicFont(15, true));
    Label1->setFrameShape(QFrame::Box);

    // ---- the students (right)
    f.label(QStringLiteral("LabelGrade"), QStringLiteral("الصف"), 8460, 900, 900, 360);
    Combo1 = f.combo(QStringLiteral("Combo1"), 4980, 900, 3420, 360, false);
    f.label(QStringLiteral("LabelClass"), QStringLiteral("الفصل"), 8460, 1340, 900, 360);
    Combo2 = f.combo(QStringLiteral("Combo2"), 4980, 1340, 3420, 360, false);
    List1 = f.list(QStringLiteral("List1"), 4980, 1800, 4380, 4320, ListBox::Style::CheckBox, true);
    List1->setToolTip(QStringLiteral("ضع علامة امام الطلاب ثم اضغط طباعة، والنقر المزدوج يحدد الكل او يلغي التحديد"));
    setForeColor(List1, QColor(0x80, 0x00, 0x80));
    Check1 = f.check(QStringLiteral("Check1"), QStringLiteral("عرض اسماء الطلاب الاوائل فقط"), 4980, 6220, 4380, 360);

    // ---- the period and the ranks (left, top)
    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("الفترة"), 240, 860, 4500, 1640);
    const FormBuilder fp = f.in(Frame1);
    // Left and top of each period option: options 0 and 1 stand in the right column at 2300,
    // options 2 and 3 in the left column at 120, so the first semester reads on the right.
    const int places[4][2] = {{2300, 300}, {2300, 660}, {120, 300}, {120, 660}};
    for (int i = 0; i < 4; ++i)
        Op[std::size_t(i)] = fp.option(QStringLiteral("Op_%1").arg(i), periodCaption(i), places[i][0], places[i][1],
                                       2080, 330);
    // Checked before any connection exists, so this does not reach Op_Click and writes nothing to
    // the school database at construction.
    Op[0]->setChecked(true);
    Command1 = fp.button(QStringLiteral("Command1"), QStringLiteral("الاوائل على الصف"), 2300, 1100, 2080, 420);
    Command2 = fp.button(QStringLiteral("Command2"), QStringLiteral("الاوائل على الفصل"), 120, 1100, 2080, 420);
    Command1->setToolTip(QStringLiteral("ترتيب الطلاب في الصف للفترة المختارة، من قاعدة بيانات الوزارة"));
    Command2->setToolTip(QStringLiteral("ترتيب الطلاب في الفصل للفترة المختارة، من قاعدة بيانات الوزارة"));

    // ---- the sheet, the destination and the buttons (left, below)
    f.label(QStringLiteral("LabelSheet"), QStringLiteral("النموذج"), 240, 2600, 4500, 330);
    File1 = f.list(QStringLiteral("File1"), 240, 2940, 4500, 1940);
    File1->setFont(arabicFont(12, true));
    setForeColor(File1, QColor(0x00, 0x00, 0xC0));
    // The destination in a frame of its own: options of one container
    // exclude each other, and those of the period frame are another set.
    Frame2 = f.frame(QStringLiteral("Frame2"), QString(), 240, 4960, 4500, 480);
    const FormBuilder fd = f.in(Frame2);
    Option1 = fd.option(QStringLiteral("Option1"), QStringLiteral("على الشاشة"), 2280, 80, 2100, 330);
    Option2 = fd.option(QStringLiteral("Option2"), QStringLiteral("على الطابعة"), 120, 80, 2100, 330);
    Option1->setChecked(true);
    const QColor green(0x2e, 0x7d, 0x32);
    Command10 = pictureButton(f, QStringLiteral("Command10"), pictures::Pictogram::Printer, QStringLiteral("طباعة"),
                              green, QStringLiteral("اب من طل الجماعات"), 3300, 5500);
    Command8 = pictureButton(f, QStringLiteral("Command8"), pictures::Pictogram::Settings, QStringLiteral("تحرير"),
                             QColor(0x15, 0x65, 0xc0), QStringLiteral("تحرير تقرير"), 1770, 5500);
    Command7 = pictureButton(f, QStringLiteral("Command7"), pictures::Pictogram::Exit, QStringLiteral("رجوع"),
                             QColor(0xc6, 0x28, 0x28), QStringLiteral("رجوع الى القائمة الرئيسية"), 240, 5500);

    // All handlers are connected only after every widget exists and holds its starting state, so
    // the setChecked calls above trigger none of them.
    connect(Combo1, &ComboBox::Click, this, &Form3::Combo1_Click);
    connect(Combo2, &ComboBox::Click, this, &Form3::Combo2_Click);
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(List1, &ListBox::DblClick, this, &Form3::List1_DblClick);
    connect(File1, &ListBox::Click, this, &Form3::File1_Click);
    for (int i = 0; i < 4; ++i) {
        // toggled fires both for the option losing its check and for the one gaining it. The test
        // runs writePeriod once per change, for the newly chosen period.
        connect(Op[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Op_Click(i);
        });
    }
    connect(Command10, &QPushButton::clicked, this, &Form3::Command10_Click);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &Form3::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &Form3::Command7_Click);
}

Form3::~Form3() = default;

// Returns the first checked option's index plus one, so Op[2] checked gives 3. If none is checked,
// it falls back to 1.
int Form3::period() const
{
    for (int i = 0; i < 4; ++i)
        if (Op[std::size_t(i)]->isChecked())
            return i + 1;
    return 1;
}

QString Form3::classFile() const
{
    return classListFile(Trim(Combo1->Text()), Trim(Combo2->Text()));
}

// ---------------------------------------------------------------- load

void Form3::Form_Load()
{
    // File1 is filled first so that the first sheet can be selected, or its absence reported, at
    // the end of the load.
    listReports();
    // Data1, Data2 and Data4 start on the school's asc.mdb; getinf later repoints Data1 at each
    // class list.
    const QString asc = inSchool(QStringLiteral("asc.mdb"));
    Data1.databaseName = asc;
    Data2.databaseName = asc;
    Data4.databaseName = asc;
    Data4.recordSource = QStringLiteral("name1");
    Data3.databaseName = app().appSettings.ministryDb();

    Combo1->Clear();
    for (const QString& grade : app().gradeClassNames.gradeNames())
        Combo1->AddItem(grade);
    // Only the first grade is selected here; the explicit comboz call then fills that grade's
    // classes and students.
    if (Combo1->ListCount() > 0)
        Combo1->setCurrentIndex(0);
    comboz();

    if (File1->ListCount() > 0)
        File1->setListIndex(0);
    else
        notice(form3texts::noSheets(win::nativePath(afradeFolder())));
}

void Form3::listReports()
{
    FileListBox files;
    files.setPattern(reportPattern());
    files.setPath(afradeFolder());
    File1->Clear();
    for (const QString& file : files.files())
        File1->AddItem(file);
}

void Form3::comboz()
{
    // The class list is refilled for the grade now shown, with its first class selected, and the
    // students are reloaded through getinf.
    Combo2->Clear();
    for (const QString& cls : app().gradeClassNames.classesOf(Trim(Combo1->Text())))
        Combo2->AddItem(cls);
    if (Combo2->ListCount() > 0)
        Combo2->setCurrentIndex(0);
    getinf();
}

void Form3::getinf()
{
    // Cleared first, so that every early return below leaves an empty list rather than the
    // previous class's students.
    List1->Clear();
    if (Trim(Combo2->Text()).isEmpty())
        return;  // a grade without classes lists nobody
    const QString list = classFile();
    if (!output::studentListExists(schoolFolder(), list)) {
        notice(form3texts::missingLists({list}));
        return;
    }
    // The check box is read once, so every row of one load obeys the same filter.
    const bool firstTen = Check1->isChecked();
    try {
        Data1.databaseName = inSchool(list);
        Data1.recordSource = QStringLiteral("NAME");
        Data1.refresh();
        for (db::Recordset& rs = Data1.recordset(); !rs.eof(); rs.moveNext()) {
            if (firstTen) {
                const db::Value rank = rs.field(kRankPosition);
                // Only ranks from 1 to 10 are kept: a rank of 0, a negative rank or a null rank is
                // skipped, 10 is kept and 11 is skipped.
                if (rank.isNull() || rank.toDouble() <= 0 || rank.toDouble() >= 11)
                    continue;
            }
            // Field 3 is the name shown; stage finds the student again by comparing the same
            // field, both sides trimmed.
            List1->AddItem(rs.field(3).toText());
        }
    } catch (const db::Error& e) {
        // A read error keeps whatever students were added before it.
        notice(form3texts::listFailed(list, e.arabicText()));
    }
    // The class list stays free for the rebuild and the ranks pass.
    Data1.close();
}

// ---------------------------------------------------------------- handlers

void Form3::Combo1_Click()
{
    comboz();
}

void Form3::Combo2_Click()
{
    getinf();
}

void Form3::Check1_Click()
{
    getinf();
}

void Form3::List1_DblClick()
{
    // Once tickAllLikeFirst has run, the cursor returns to the first entry, but only when the list
    // has entries.
    List1->tickAllLikeFirst();
    if (List1->ListCount() > 0)
        List1->setListIndex(0);
}

void Form3::File1_Click()
{
    if (File1->ListIndex() >= 0)
        cr->setReportFileName(win::joinWin(afradeFolder(), File1->Text()));
}

void Form3::Op_Click(int index)
{
    writePeriod(index);
}

// Binds to the main window's Data2 when a main window exists; otherwise a local binding on
// school.mdb's تنسيق table is used, which lives only for this call.
bool Form3::writePeriod(int index)
{
    db::DataControl own;
    db::DataControl* binding = &own;
    if (mune* main = app().mainWindow()) {
        binding = &main->Data2;
    } else {
        own.databaseName = inSchool(QStringLiteral("school.mdb"));
        own.recordSource = kSchoolInfo;
    }
    try {
        binding->refresh();
        db::Recordset& rs = binding->recordset();
        // An empty table receives a new row; otherwise the current row after the refresh is
        // edited, so the caption is written to one row only.
        if (rs.eof())
            rs.addNew();
        else
            rs.edit();
        rs.setField(kPeriodField, periodCaption(index));
        rs.update();
    } catch (const db::Error& e) {
        notice(form3texts::periodFailed(e.arabicText()));
        return false;
    }
    return true;
}

void Form3::Command8_Click()
{
    report::OpenReportDesigner(cr->reportFileName());
}

void Form3::Command7_Click()
{
    close();
}

// ---------------------------------------------------------------- printing

void Form3::Command10_Click()
{
    // pressRunning makes a second press while a run is in progress do nothing.
    if (cr->pressRunning())
        return;  // a second press while one runs
    if (File1->ListCount() == 0) {
        notice(form3texts::noSheets(win::nativePath(afradeFolder())));
        return;
    }
    // The ticked students are collected in list order, and that order is the order in which the
    // sheets print.
    QStringList ticked;
    for (int i = 0; i < List1->ListCount(); ++i)
        if (List1->Selected(i))
            ticked << List1->List(i);
    if (ticked.isEmpty()) {
        notice(form3texts::noStudentTicked());
        return;
    }
    // The sheets name the period the window shows.
    if (!writePeriod(period() - 1))
        return;
    // One press: the first run that fails (no printer) says so once and
    // ends the press.
    const report::ReportPress press(*cr);
    for (const QString& student : std::as_const(ticked)) {
        // If staging fails, the remaining students are skipped, while the sheets already run stay
        // run.
        if (!stage(student))
            return;
        // The run follows the staging, so it reads the row of the student just written into name1.
        PRN();
        if (press.stopped())
            return;
    }
}

bool Form3::stage(const QString& student)
{
    const QString list = classFile();
    try {
        // The class list is opened read-only; with two identical trimmed names, findFirst takes
        // the first row.
        auto source = Database::open(win::nativePath(inSchool(list)), Database::Mode::ReadOnly);
        auto from = source->openRecordset(QStringLiteral("NAME"));
        const QString wanted = Trim(student);
        if (!from->findFirst([&](const db::Recordset& r) { return Trim(r.field(3).toText()) == wanted; }))
            throw db::Error(db::ErrorKind::NoCurrentRecord,
                            QStringLiteral("لا يوجد الطالب \"%1\" في قائمة الفصل").arg(student),
                            win::nativePath(inSchool(list)), QStringLiteral("NAME"));
        auto asc = Data4.database();
        // The delete and the insert share one transaction. The commit comes only after the row is
        // updated and Data4 is closed, and an exception skips the commit.
        db::Transaction t(*asc);
        asc->execute(QStringLiteral("DELETE FROM %1").arg(Database::quoteId(Data4.recordSource)));
        Data4.refresh();
        db::Recordset& to = Data4.recordset();
        to.addNew();
        // Positions 1 through kRankPosition are copied by index, the last of them being the rank
        // that getinf filters on; position 0 is not copied.
        for (int p = 1; p <= kRankPosition; ++p)
            to.setField(p, from->field(p));
        to.update();
        Data4.close();
        t.commit();
    } catch (const db::Error& e) {
        // On the failure path Data4 is closed as well, so asc.mdb is not left held by the binding.
        Data4.close();
        notice(form3texts::stageFailed(e.arabicText()));
        return false;
    }
    return true;
}

void Form3::PRN()
{
    // The destination is the screen while Option1 is checked and the printer otherwise;
    // setAction(1) then starts the run with school.mdb as data file 0 and asc.mdb as data file 1.
    output::setDestination(*cr, Option1->isChecked());
    cr->setDataFiles(0, inSchool(QStringLiteral("school.mdb")));
    cr->setDataFiles(1, inSchool(QStringLiteral("asc.mdb")));
    cr->setWindowState(report::ReportControl::Maximized);
    cr->setAction(1);
}

// ---------------------------------------------------------------- ranks

void Form3::Command1_Click()
{
    ranksPass(RankScope::Grade);
}

void Form3::Command2_Click()
{
    ranksPass(RankScope::Class);
}

void Form3::ranksPass(RankScope scope)
{
    // An index of -1 (nothing chosen) becomes 0, so the restore below falls back to the first
    // grade or class.
    const int gradeAt = qMax(0, Combo1->ListIndex());
    const int classAt = qMax(0, Combo2->ListIndex());
    const int p = period();

    QHash<QString, db::Value> ranks;
    try {
        // If the ranks cannot be read, nothing is written to any class list and the pass ends
        // after the message.
        ranks = readRanks(*Data3.database(), p, scope);
    } catch (const db::Error& e) {
        notice(e.arabicText());
        return;
    }
    // Every class of every grade of the list; a class named twice (two
    // grades of one name) is written once.
    QStringList lists;
    // Collects the class list of every class of every grade; the case-insensitive test writes a
    // file named by two grades only once.
    for (int g = 0; g < Combo1->ListCount(); ++g) {
        const QString grade = Trim(Combo1->List(g));
        for (const QString& cls : app().gradeClassNames.classesOf(grade)) {
            const QString list = classListFile(grade, cls);
            if (!lists.contains(list, Qt::CaseInsensitive))
                lists << list;
        }
    }
    const RanksWritten written = writeRanks(schoolFolder(), lists, ranks);

    // Back to the grade and class shown, listing the first ten.
    {
        // Blocked so that ticking the box does not run getinf before the grade and class are
        // restored; the student list loads once, below.
        const QSignalBlocker quiet(Check1);
        Check1->setChecked(true);
    }
    // Guarded because the grade list may now hold fewer entries than the index saved before the
    // pass.
    if (gradeAt < Combo1->ListCount())
        Combo1->setCurrentIndex(gradeAt);
    // The classes are refilled here rather than through comboz, which would select the first class
    // and reload the students before classAt is restored.
    Combo2->Clear();
    for (const QString& cls : app().gradeClassNames.classesOf(Trim(Combo1->Text())))
        Combo2->AddItem(cls);
    if (classAt < Combo2->ListCount())
        Combo2->setCurrentIndex(classAt);
    // If the class shown has no list, the student list is just emptied, since the missing-list
    // message below already names it and getinf would name it a second time.
    if (written.missing.contains(classFile(), Qt::CaseInsensitive))
        List1->Clear();  // named below with the others
    else
        getinf();

    if (!written.missing.isEmpty())
        notice(form3texts::missingLists(written.missing));
    if (!written.failed.isEmpty())
        notice(form3texts::ranksFailed(written.failed));
    // Reported only when there were students and none received a rank: 300 students with 0 ranked
    // give the message, and 0 students give none.
    if (written.students > 0 && written.ranked == 0)
        notice(form3texts::noRanks(periodCaption(p - 1)));
}

}  // namespace zan::studentreports
