// The rebuild of the working databases; see rebuild.h for what it promises.
//
// Speed and memory: the students are read once from the ministry database,
// in table order, by one statement that works out the 17 values of each
// enrolled student's list rows and the class and grade list it belongs to,
// into a scratch file of the new set (the staging file).  The class, grade
// and whole-school walks then only decide and show: they hold a few numbers
// and the name of each student, not its row, so a school of 50,000
// students needs a few megabytes; which students repeat a name in a list is
// found once, by comparing only the students of one name.  Each list is
// filled from the staging file with one INSERT ... SELECT in one
// transaction, so the rows go from file to file at the speed of a plain SQL
// copy.  A second equal name in one file is told during the walk, where
// the user sees it, and the file's unique index stays the guard when the
// rows are written.
//
// Files: every file operation (folders made and removed, copies, renames,
// commits) goes through platform/win/files, whose failures carry their
// Arabic cause, and whose seam lets a test stop the rebuild at any of them.
#include "core/rebuild.h"

#include "core/schoolfiles.h"
#include "core/staffregister.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/fileset.h"
#include "platform/win/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zan::core {

using db::Value;

// ---------------------------------------------------------------- texts

namespace rebuildtexts {

const QString lineBreak = QStringLiteral("\n\r");

QString confirmTitle() { return QStringLiteral("بناء الملفات "); }

QString confirmText()
{
    return QStringLiteral("سوف يتم تحميل اسماء الطلاب ومعلوماتهم وكذلك المعلمين من برنامج معارف تحتاج الي بناء الملفات عند تغير معلومات اي طالب او معلم");
}

QString attentionTitle() { return QStringLiteral("انتبه"); }

QString duplicateText(const QString& progressText)
{
    return QStringLiteral("اسف  اسم الطالب   ") + lineBreak + lineBreak + progressText + lineBreak + lineBreak
        + QStringLiteral(" مكرر سوف اتجاهل التكرار واكمل سحب الاسماء ") + lineBreak
        + QStringLiteral("اذاكان هناك طالب اخر يحمل اسم مشابه  ") + lineBreak
        + QStringLiteral("ارجو تعديل ادخالات معارف والتاكد من البيانات مرة اخري ");
}

QString badNameText(bool gradeName)
{
    const QString symbols = QString(20, QLatin1Char(' ')) + QStringLiteral("| < > ") + QChar(0x064C)
        + QStringLiteral(" ? * : / \\") + QString(7, QLatin1Char(' '));
    return QStringLiteral("اسف لا يمكن انشاء ملف يحتوي  عي احد الرموز ") + lineBreak + symbols + lineBreak
        + (gradeName ? QStringLiteral(" ارجو تغير اسم المرحلة من برنامج معارف ")
                     : QStringLiteral(" ارجو تغير اسماء الفصول من برنامج معارف "));
}

}  // namespace rebuildtexts

namespace {

const QString kStudentProgress = QStringLiteral("يقوم البرنامج بنقل بيانات الطالب");
// The scratch file of the new set: the students' rows, read once.  Removed
// before the set is put in place.
const QString kStagingFile = QStringLiteral(".staging.mdb");
// The staging rows' lists: the class and grade list (their number among the
// files), and whether the whole-school list takes the row.
const QString kClassColumn = QStringLiteral("zan_class");
const QString kGradeColumn = QStringLiteral("zan_grade");
const QString kAllColumn = QStringLiteral("zan_all");
const QString kReady = QStringLiteral(".ready");
const QString kOld = QStringLiteral(".old");
const QString kNew = QStringLiteral(".new");
// The school's own databases, carried from the old set to the new one.
const QStringList kCarried = {QStringLiteral("gma.mdb"), QStringLiteral("gma1.mdb"), QStringLiteral("gma2.mdb"),
                              QStringLiteral("gma3.mdb"), QStringLiteral("school.mdb")};
const QStringList kReserved = kCarried + QStringList{QStringLiteral("asc.mdb"), QStringLiteral("all.mdb")};

const QStringList kNameFields = {
    QStringLiteral("اسم الفصل"), QStringLiteral("رقم الطالب"), QStringLiteral("اسم الطالب"),
    QStringLiteral("اسم ولي امر الطالب"), QStringLiteral("الصله"), QStringLiteral("هاتف المنزل"),
    QStringLiteral("الجوال"), QStringLiteral("هاتف العمل"), QStringLiteral("اسم قريب للطالب"),
    QStringLiteral("رقم الهاتف"), QStringLiteral("رقم هوية ولى امر الطالب"), QStringLiteral("تاريخ هوية امر الطالب"),
    QStringLiteral("مصدر  الهوية"), QStringLiteral("تاريخ الميلاد"), QStringLiteral("مكان الميلاد"),
    QStringLiteral("الجنسية"), QStringLiteral("حالة القيد"),
};

const QStringList kStudentFields = {
    QStringLiteral("numberh"), QStringLiteral("name1"), QStringLiteral("name2"), QStringLiteral("name3"),
    QStringLiteral("name4"), QStringLiteral("alsaf"), QStringLiteral("alfasel"), QStringLiteral("all1"),
    QStringLiteral("alshobah"), QStringLiteral("walyalamrnam"), QStringLiteral("silatalgrabh"),
    QStringLiteral("tel_n1"), QStringLiteral("MobileNo"), QStringLiteral("tel_n2"), QStringLiteral("gribaltalib"),
    QStringLiteral("tel_n3"), QStringLiteral("hawihnum1"), QStringLiteral("date3_y"), QStringLiteral("date3_m"),
    QStringLiteral("date3_d"), QStringLiteral("masdar1"), QStringLiteral("miladh_y"), QStringLiteral("miladh_m"),
    QStringLiteral("miladh_d"), QStringLiteral("makan"), QStringLiteral("gnsiyah"), QStringLiteral("halatalgaid"),
};
enum StudentColumn {
    S_numberh, S_name1, S_name2, S_name3, S_name4, S_alsaf, S_alfasel, S_all1, S_alshobah, S_walyalamrnam,
    S_silatalgrabh, S_tel_n1, S_MobileNo, S_tel_n2, S_gribaltalib, S_tel_n3, S_hawihnum1, S_date3_y, S_date3_m,
    S_date3_d, S_masdar1, S_miladh_y, S_miladh_m, S_miladh_d, S_makan, S_gnsiyah, S_halatalgaid,
};


// A number as a grade or class index: trimmed, as a number; -1 when there is none.
int indexOf(const Value& v)
{
    qint64 code = 0;
    if (!rebuildvalues::codeOf(v, &code) || code < 0 || code > 100000)
        return -1;
    return int(code);
}

QString enrolmentText(const Value& halatalgaid)
{
    qint64 code = 0;
    if (!rebuildvalues::codeOf(halatalgaid, &code))
        return {};
    switch (code) {
    case 1: return QStringLiteral("مستجد");
    case 2: return QStringLiteral("مرفع");
    case 3: return QStringLiteral("راسب سنة");
    case 4: return QStringLiteral("راسب سنتين او اكثر");
    default: return {};
    }
}

// The entry `name` of a folder, found without regard to case as every
// path of the program is; its given spelling when there is none.
QString pathIn(const QString& folder, const QString& name)
{
    return win::nativePath(win::joinWin(folder, name));
}

void releaseFolder(const QString& folder)
{
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        db::Database::release(folder + QLatin1Char('/') + f);
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The entry `name` of `folder`, found without regard to case within that
// folder only: the folder itself is named exactly, so that a folder whose
// name differs only in case (A beside a) is never taken for it.
QString entryIn(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + win::matchComponent(folder, name);
}

// A set of working databases: the folder holds asc.mdb, the mark every
// window takes for it.
bool isCompleteSet(const QString& folder)
{
    return QFileInfo(entryIn(folder, QStringLiteral("asc.mdb"))).isFile();
}

bool isEmptyFolder(const QString& folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A copy of files into the school folder that a kill stopped and that
// could not be finished.
QString unfinishedSetsText(const QString& reason)
{
    return QStringLiteral("تعذر اكمال نقل ملفات توقف قبل ان يكتمل في مجلد المدرسة:") + QLatin1Char('\n') + reason;
}

// A name beside `path` that nothing uses yet.
QString freeName(const QString& path)
{
    QString name = path;
    for (int n = 2; exists(name); ++n)
        name = path + QStringLiteral("-%1").arg(n);
    return name;
}

QString leftOutLine(const LeftOutStudent& s)
{
    return s.name.isEmpty() ? s.number : s.name + QStringLiteral(" (") + s.number + QLatin1Char(')');
}

QString leftOutBlock(const QString& head, const QList<LeftOutStudent>& students)
{
    constexpr int shown = 15;
    QString text = head;
    for (int i = 0; i < students.size() && i < shown; ++i)
        text += QLatin1Char('\n') + leftOutLine(students[i]);
    if (students.size() > shown)
        text += QStringLiteral("\nو %1 غيرهم").arg(students.size() - shown);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- values

namespace rebuildvalues {

Value hijriDate(const Value& y, const Value& m, const Value& d)
{
    if (y.isNull() || m.isNull() || d.isNull())
        return Value();
    return Value(y.toText() + QLatin1Char('/') + m.toText() + QLatin1Char('/') + d.toText());
}

Value fullName(const Value& n1, const Value& n2, const Value& n3, const Value& n4)
{
    // n1 + " " + n2 + " " + n3 + " " + n4, Null when a part is Null.
    if (n1.isNull() || n2.isNull() || n3.isNull() || n4.isNull())
        return Value();
    const QString a = n1.toText(), b = n2.toText(), c = n3.toText(), d = n4.toText();
    QString name;
    name.reserve(a.size() + b.size() + c.size() + d.size() + 3);
    name.append(a).append(QLatin1Char(' ')).append(b).append(QLatin1Char(' ')).append(c).append(QLatin1Char(' ')).append(d);
    return Value(name);
}

QString shownName(const Value& n1, const Value& n2, const Value& n3, const Value& n4)
{
    QStringList parts;
    for (const Value* v : {&n1, &n2, &n3, &n4})
        if (!v->isNull() && !v->toText().isEmpty())
            parts << v->toText();
    return parts.join(QLatin1Char(' '));
}

bool codeOf(const Value& v, qint64* code)
{
    return db::vb::valCode(v, code);
}

}  // namespace rebuildvalues

// ---------------------------------------------------------------- tables

TableRows readTable(db::Database& database, const QString& table, const QStringList& fields)
{
    TableRows out;
    out.fields = fields;
    const db::TableDef def = database.tableDef(table);
    QStringList present;
    QVector<int> at;  // column of each field in the query, -1 when the table lacks it
    for (const QString& f : fields) {
        if (def.fieldIndex(f) >= 0) {
            at << int(present.size());
            present << f;
        } else {
            at << -1;
        }
    }
    db::Query q(database, table, present);
    while (q.next()) {
        QVector<Value> row(fields.size());
        for (int i = 0; i < at.size(); ++i)
            if (at[i] >= 0)
                row[i] = q.value(at[i]);
        out.rows << row;
    }
    return out;
}

QString insertSql(const QString& table, const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << db::Database::quoteId(f);
    return QStringLiteral("INSERT INTO ") + db::Database::quoteId(table) + QStringLiteral(" (")
         + quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?")
         + QStringLiteral(", ?").repeated(int(fields.size()) - 1) + QLatin1Char(')');
}

bool insertRow(db::Database& database, const QString& sql, QList<Value>& values, const QStringList& fields)
{
    for (;;) {
        try {
            database.execute(sql, values);
            return true;
        } catch (const db::Error& e) {
            if (e.kind() == db::ErrorKind::DuplicateKey)
                return false;
            const int k = int(fields.indexOf(e.field()));
            if ((e.kind() != db::ErrorKind::TextTooLong && e.kind() != db::ErrorKind::ConversionError) || k < 0
                || values[k].isNull())
                throw;
            values[k] = Value();
        }
    }
}

const QList<QPair<QString, QStringList>>& ministryFieldsRead()
{
    static const QList<QPair<QString, QStringList>> fields = [] {
        QList<QPair<QString, QStringList>> out = {
            {QStringLiteral("st_student"), kStudentFields},
            {QStringLiteral("st_sofoof"), {QStringLiteral("alsaf"), QStringLiteral("safname"), QStringLiteral("fsolcount")}},
            {QStringLiteral("sch_school1"), {QStringLiteral("schoolname")}},
            {QStringLiteral("sch_start1"), {QStringLiteral("aamderasi"), QStringLiteral("manager")}},
        };
        for (const auto& [table, names] : StaffRegister::ministryFields()) {
            auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == table; });
            if (it == out.end())
                out.append({table, names});
            else
                for (const QString& n : names)
                    if (!it->second.contains(n))
                        it->second << n;
        }
        return out;
    }();
    return fields;
}

// ---------------------------------------------------------------- progress

RebuildProgress::RebuildProgress(RebuildHost& host, int intervalMs) : m_host(host), m_interval(intervalMs)
{
    m_clock.start();
}

void RebuildProgress::start(int maximum)
{
    m_host.setProgressMaximum(maximum);
    m_value = 0;
    m_host.setProgressValue(0);
    m_shownValue = 0;
    m_fresh = true;
}

void RebuildProgress::setText(const QString& text)
{
    m_text = text;
    m_textChanged = true;
}

bool RebuildProgress::due() const
{
    return m_interval <= 0 || m_fresh || m_clock.elapsed() >= m_interval;
}

void RebuildProgress::tick()
{
    if (due())
        handOver(true);
}

void RebuildProgress::step()
{
    ++m_value;
    if (m_interval <= 0)
        handOver(false);
}

void RebuildProgress::flush()
{
    handOver(false);
}

void RebuildProgress::handOver(bool events)
{
    if (m_value != m_shownValue) {
        m_host.setProgressValue(m_value);
        m_shownValue = m_value;
    }
    if (m_textChanged) {
        m_host.setProgressText(m_text);
        m_textChanged = false;
    }
    if (events) {
        m_host.processEvents();
        m_fresh = false;
        m_clock.restart();
    }
}

// ---------------------------------------------------------------- recovery

FolderRecovery recoverSchoolFolder(const QString& folder, bool removeLeftovers)
{
    FolderRecovery out;
    const QString ready = folder + kReady;
    const QString old = folder + kOld;
    QString reason;
    auto failed = [&](const QString& what) {
        out.failure = what + QLatin1Char('\n') + reason;
        return out;
    };
    // A school folder that is no set (empty, or made by a start that did not
    // know better) makes way; one that holds files is kept aside, not lost.
    auto clearFolder = [&]() -> bool {
        if (!exists(folder))
            return true;
        if (isEmptyFolder(folder))
            return win::removeFolder(folder, &reason);
        return win::renamePath(folder, freeName(folder + QStringLiteral(".kept")), &reason);
    };

    // 1. A finished new set waits under .ready: it goes in place.
    if (exists(ready) && isCompleteSet(ready)) {
        releaseFolder(folder);
        if (isCompleteSet(folder)) {
            // Stopped before the old set was moved aside: move it now.
            if (exists(old)) {
                if (!removeLeftovers)
                    return out;  // the rebuild will finish it, after removing the old .old
                releaseFolder(old);
                if (!win::removeFolder(old, &reason))
                    return failed(QStringLiteral("تعذر حذف النسخة القديمة من ملفات المدرسة"));
            }
            if (!win::renamePath(folder, old, &reason))
                return failed(QStringLiteral("تعذر اكمال استبدال ملفات المدرسة"));
        } else if (!clearFolder()) {
            return failed(QStringLiteral("تعذر اكمال استبدال ملفات المدرسة"));
        }
        if (!win::renamePath(ready, folder, &reason))
            return failed(QStringLiteral("تعذر وضع ملفات المدرسة الجديدة في مكانها"));
        out.restored = true;
    }

    // 2. An old set with no set in the school folder's place goes back.
    if (exists(old) && !isCompleteSet(folder)) {
        releaseFolder(folder);
        if (!clearFolder() || !win::renamePath(old, folder, &reason))
            return failed(QStringLiteral("تعذرت اعادة ملفات المدرسة السابقة الى مكانها"));
        out.restored = true;
    }

    // 3. What the complete set in place made useless.
    if (removeLeftovers) {
        for (const QString& leftover : {old, ready}) {
            if (!exists(leftover))
                continue;
            releaseFolder(leftover);
            if (!win::removeFolder(leftover, &reason))
                return failed(QStringLiteral("تعذر حذف النسخة القديمة من ملفات المدرسة"));
        }
    }
    return out;
}

FolderRecovery openSchoolFolder(const QString& programFolder, const QString& key)
{
    const QString folder = zan::schoolFolderPath(programFolder, key);
    FolderRecovery out = recoverSchoolFolder(folder, false);
    win::makeFolder(folder);  // a failure shows where the folder is used
    const win::FileSetResult sets = win::recoverFileSets(folder, [](const QString& f) { db::Database::release(f); });
    if (!sets.ok()) {
        const QString text = unfinishedSetsText(sets.reason);
        out.failure = out.failure.isEmpty() ? text : out.failure + QStringLiteral("\n\n") + text;
    }
    return out;
}

// ---------------------------------------------------------------- the engine

// An enrolled student as the walks see it: the lists that take it, the
// passes in which an earlier student of its list has its name, and where
// its name is kept.  The rows themselves are in the staging file.
struct Rebuild::Walked {
    qint64 staged = 0;      // its row in the ministry table and in the staging file
    int classList = 0;      // the id of its class list; 0: none
    int gradeList = 0;      // the id of its grade list; 0: in no list at all
    quint8 repeats = 0;     // bit (1 << pass): a second equal name in that pass's list
    qsizetype nameAt = -1;  // its full name in m_names (UTF-8); -1: Null
    qsizetype nameSize = 0;
};

// One student-list database of the new set.
struct Rebuild::ListFile {
    int id = 0;           // its number in the staging rows
    QString fileName;
    QString path;
    bool pending[3] = {false, false, false};  // takes rows in this pass
    int writtenRows = 0;
};

Rebuild::Rebuild(RebuildInput input, RebuildHost& host)
    : m_in(std::move(input)), m_host(host), m_progress(host, m_in.progressIntervalMs)
{
}

Rebuild::~Rebuild()
{
    qDeleteAll(m_files);
}

void Rebuild::fail(const QString& text) { throw Failure{text}; }

bool Rebuild::nameHasForbiddenChar(const QString& name) const
{
    static const QString forbidden = QStringLiteral("/<>\\?*:|");
    for (QChar ch : name)
        if (forbidden.contains(ch))
            return true;
    return false;
}

bool Rebuild::badname()
{
    if (!nameHasForbiddenChar(m_in.names->grade(rebuildGrade)))
        return true;
    m_host.message(rebuildtexts::badNameText(true), rebuildtexts::attentionTitle());
    return false;
}

bool Rebuild::namebad()
{
    if (!nameHasForbiddenChar(m_in.names->get(rebuildGrade, rebuildClass)))
        return true;
    m_host.message(rebuildtexts::badNameText(false), rebuildtexts::attentionTitle());
    return false;
}

RebuildResult Rebuild::getinf()
{
    m_result = RebuildResult();
    m_schoolFolder.clear();
    m_newFolder.clear();
    m_host.hideRebuildIcon();
    m_host.setToolbarEnabled(false);
    m_host.setProgressValue(0);
    m_host.setProgressVisible(true);
    m_host.setBusyPointer(true);

    try {
        if (!m_in.names || !m_in.lookups)
            fail(QStringLiteral("لم تقرأ اسماء الصفوف والفصول من معارف"));
        m_ministry = db::Database::open(m_in.ministryDb, db::Database::Mode::ReadOnly);
        checkMinistryFields();
        prepareNewFolder();
        carryOver();
        m_school = db::Database::open(pathIn(newFolder(), QStringLiteral("school.mdb")));
        m_staff = std::make_unique<StaffRegister>(*m_ministry, *m_school, *m_in.lookups, m_host);
        m_staff->setProgressInterval(m_in.progressIntervalMs);
        m_staff->ratepchek2();
        writeSchoolInfo();
        if (!makeListFiles()) {
            m_result.outcome = RebuildResult::Outcome::ProgramEnded;
        } else {
            studentPasses();
            m_result.staffRows = m_staff->pass(&m_result.duplicates);
            ahs();
            m_staff.reset();
            m_school.reset();
            m_ministry.reset();
            dropStaging();
            swapFolders();
            m_result.outcome = RebuildResult::Outcome::Done;
        }
    } catch (const Failure& f) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = f.text;
    } catch (const db::Error& e) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = e.arabicText();
    } catch (const std::bad_alloc&) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = QStringLiteral("لا تكفي ذاكرة الجهاز لبناء الملفات");
    } catch (const std::exception&) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = QStringLiteral("حدث خطأ غير متوقع اثناء بناء الملفات");
    }

    m_staff.reset();
    m_school.reset();
    m_ministry.reset();
    m_staging.reset();
    if (!m_result.ok() && !m_newFolder.isEmpty()) {
        // A half-made set goes; one left behind is removed by the next rebuild.
        releaseFolder(m_newFolder);
        win::removeFolder(m_newFolder);
    }
    finish();

    if (m_result.outcome == RebuildResult::Outcome::Failed) {
        m_host.message(QStringLiteral("تعذر بناء الملفات، وبقيت ملفات المدرسة السابقة كما هي.") + QLatin1Char('\n')
                           + m_result.failure,
                       rebuildtexts::confirmTitle());
    } else if (m_result.outcome == RebuildResult::Outcome::ProgramEnded) {
        m_host.endProgram();
    } else {
        reportLeftOut(m_result);
    }
    return m_result;
}

void Rebuild::finish()
{
    m_host.setBusyPointer(false);
    m_host.setProgressVisible(false);
    m_host.setProgressText(QString());
    m_host.setToolbarEnabled(true);
}

// A ministry database without a table or field the rebuild reads is another
// database, not one with empty values: nothing is built from it.
void Rebuild::checkMinistryFields()
{
    QStringList missing;
    for (const auto& [table, fields] : ministryFieldsRead()) {
        if (!m_ministry->hasTable(table)) {
            missing << QStringLiteral("الجدول %1 غير موجود").arg(win::quotedPath(table));
            continue;
        }
        const db::TableDef def = m_ministry->tableDef(table);
        QStringList absent;
        for (const QString& f : fields)
            if (def.fieldIndex(f) < 0)
                absent << f;
        if (!absent.isEmpty())
            missing << QStringLiteral("الجدول %1 بلا الحقول: %2")
                           .arg(win::quotedPath(table), win::quotedPath(absent.join(QStringLiteral(", "))));
    }
    if (!missing.isEmpty())
        fail(QStringLiteral("قاعدة بيانات معارف %1 لا تحتوي على كل ما يقرؤه بناء الملفات:").arg(win::quotedPath(m_in.ministryDb))
             + QStringLiteral("\n- ") + missing.join(QStringLiteral("\n- ")));
}

// Makes an empty <key>.new beside the school folder, after mending what an
// interrupted rebuild left behind.
void Rebuild::prepareNewFolder()
{
    const QString key = m_in.schoolLetter.trimmed();
    bool keyOk = !key.isEmpty();
    for (QChar ch : key)
        keyOk = keyOk && ch.isLetterOrNumber();
    if (!keyOk)
        fail(QStringLiteral("مفتاح المدرسة غير صالح: ") + win::quotedPath(m_in.schoolLetter));
    m_in.schoolLetter = key;
    m_schoolFolder = zan::schoolFolderPath(m_in.programFolder, key);

    if (exists(m_schoolFolder + kReady) || exists(m_schoolFolder + kOld)) {
        m_host.releaseSchoolFolder();
        const FolderRecovery recovered = recoverSchoolFolder(m_schoolFolder, true);
        m_host.repointSchoolFolder();
        if (!recovered.ok())
            fail(recovered.failure);
    }
    // A copy of files into the school folder stopped by a kill (the group
    // databases from the floppy disk, the ranks) is finished before its
    // files are carried over; one that cannot be finished keeps the old set.
    bool released = false;
    const win::FileSetResult sets = win::recoverFileSets(m_schoolFolder, [&](const QString& f) {
        if (!std::exchange(released, true))
            m_host.releaseSchoolFolder();
        db::Database::release(f);
    });
    if (released)
        m_host.repointSchoolFolder();
    if (!sets.ok())
        fail(unfinishedSetsText(sets.reason));

    // Only an accepted key names folders: a failure removes <key>.new.
    const QString fresh = m_schoolFolder + kNew;
    QString reason;
    if (exists(fresh)) {
        releaseFolder(fresh);
        if (!win::removeFolder(fresh, &reason))
            fail(QStringLiteral("تعذر حذف ما بقي من بناء سابق لم يكتمل") + QLatin1Char('\n') + reason);
    }
    if (!win::makeFolder(fresh, &reason))
        fail(reason);
    m_newFolder = fresh;
}

// The school's own databases come from its old set; templates serve a
// school built for the first time.  The templates themselves are only read.
void Rebuild::carryOver()
{
    const QString from = schoolFolder();
    const QString to = newFolder();
    auto copy = [](const QString& src, const QString& dst) {
        try {
            db::Database::copyFile(src, dst);
        } catch (const db::Error& e) {
            throw Failure{e.arabicText()};
        }
    };
    auto templ = [&](const QString& name) {
        const QString path = pathIn(m_in.programFolder, name);
        if (!QFileInfo::exists(path))
            fail(QStringLiteral("لم يوجد القالب ") + win::quotedPath(name) + QStringLiteral(" في مجلد البرنامج"));
        return path;
    };

    for (const QString& name : kCarried) {
        const QString own = entryIn(from, name);
        if (QFileInfo::exists(own)) {
            copy(own, to + QLatin1Char('/') + name);
            checkCarried(own, to + QLatin1Char('/') + name);
        } else {
            QString mdd = name;
            mdd.replace(QStringLiteral(".mdb"), QStringLiteral(".mdd"));
            copy(templ(mdd), to + QLatin1Char('/') + name);
        }
    }
    const QString master = templ(QStringLiteral("master.mdd"));
    copy(master, to + QStringLiteral("/asc.mdb"));
    copy(master, to + QStringLiteral("/all.mdb"));

    // Files of the school folder that are not working databases stay with it.
    if (QFileInfo::exists(from)) {
        const QFileInfoList others = QDir(from).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& fi : others) {
            if (fi.suffix().compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0)
                continue;
            // A file half-made under a hidden name by a program stopped
            // meanwhile is nobody's.
            if (fi.fileName().startsWith(QLatin1Char('.'))
                && (fi.fileName().endsWith(QStringLiteral(".tmp")) || win::isHiddenName(fi.fileName())))
                continue;
            const QString dst = to + QLatin1Char('/') + fi.fileName();
            QString reason;
            if (!QFileInfo::exists(dst) && !win::copyFile(fi.filePath(), dst, &reason))
                fail(reason);
        }
    }
}

// A database carried from the old set must read as one: when it does not,
// the failure names the school's own file, not its copy in the new set
// (which goes with the failure).
void Rebuild::checkCarried(const QString& own, const QString& copy)
{
    try {
        auto db = db::Database::open(copy, db::Database::Mode::ReadOnly);
        db->tableNames();
    } catch (const db::Error& e) {
        db::Database::release(copy);
        const QString cause = e.systemError() ? win::ioReason(e.systemError())
                                              : QStringLiteral("ليس قاعدة بيانات صالحة او لا يمكن قراءته");
        fail(QStringLiteral("تعذرت قراءة الملف %1 من ملفات المدرسة: ").arg(win::quotedPath(own)) + cause);
    }
    db::Database::release(copy);
}

// The one row of تنسيق.
void Rebuild::writeSchoolInfo()
{
    const TableRows school = readTable(*m_ministry, QStringLiteral("sch_school1"), {QStringLiteral("schoolname")});
    const TableRows year = readTable(*m_ministry, QStringLiteral("sch_start1"),
                                     {QStringLiteral("aamderasi"), QStringLiteral("manager")});
    const Value schoolName = school.rows.isEmpty() ? Value() : school.rows[0][0];
    const Value aamderasi = year.rows.isEmpty() ? Value() : year.rows[0][0];
    const Value manager = year.rows.isEmpty() ? Value() : year.rows[0][1];

    db::Transaction t(*m_school);
    m_school->execute(QStringLiteral("DELETE FROM \"تنسيق\""));
    m_school->execute(insertSql(QStringLiteral("تنسيق"), {QStringLiteral("اسم المدرسة"), QStringLiteral("العام الدراسي"),
                                                         QStringLiteral("المدير"), QStringLiteral("ألمرشد")}),
                      {schoolName, aamderasi, manager, Value(db::vb::Trim(m_in.counsellorName))});
    t.commit();
}

// The grade and class files, copies of the empty asc.mdb.  False when a name
// cannot be a file name (the program then ends).
bool Rebuild::makeListFiles()
{
    const QString folder = newFolder();
    const QString asc = folder + QStringLiteral("/asc.mdb");
    auto add = [&](const QString& fileName) {
        auto* f = new ListFile;
        f->id = int(m_files.size()) + 1;
        f->fileName = fileName;
        f->path = folder + QLatin1Char('/') + fileName;
        m_files << f;
        m_fileByName.insert(fileName.toLower(), f);
        return f;
    };
    auto listFile = [&](const QString& fileName) -> ListFile* {
        const QString key = fileName.toLower();
        if (kReserved.contains(key))
            fail(QStringLiteral("اسم الملف ") + win::quotedPath(fileName)
                 + QStringLiteral(" من اسماء ملفات المدرسة؛ ارجو تغير اسم الصف او الفصل من برنامج معارف"));
        if (ListFile* f = m_fileByName.value(key))
            return f;  // two names give one file, as they always did
        ListFile* f = add(fileName);
        try {
            // Committed rows flush it to the disk; an empty list stays the copy.
            db::Database::copyFile(asc, f->path, false);
        } catch (const db::Error& e) {
            throw Failure{QStringLiteral("تعذر انشاء الملف ") + win::quotedPath(fileName) + QLatin1Char('\n') + e.arabicText()};
        }
        return f;
    };

    m_allFile = add(QStringLiteral("all.mdb"));

    for (rebuildGrade = 1; rebuildGrade <= GradeClassNames::MaxGrade; ++rebuildGrade) {
        const QString grade = db::vb::Trim(m_in.names->grade(rebuildGrade));
        if (grade.isEmpty())
            continue;
        if (!badname())
            return false;
        m_gradeFiles.insert(rebuildGrade, listFile(gradeListFile(grade)));
        for (rebuildClass = 1; rebuildClass <= 20; ++rebuildClass) {
            const QString cls = db::vb::Trim(m_in.names->get(rebuildGrade, rebuildClass));
            if (cls.isEmpty())
                continue;
            if (!namebad())
                return false;
            m_classFiles.insert(rebuildGrade * 100 + rebuildClass, listFile(classListFile(grade, cls)));
        }
    }
    return true;
}

namespace {

// Fields of a list row worked out in SQL by the rebuild's rules (the same
// as rebuildvalues), over the ministry's students as "s": a value and one
// blank, Null staying Null; a date year/month/day of three parts, a blank
// when one is Null; the four name parts joined with blanks, Null when one
// is Null.  Texts are joined as they are; any other value is shown as the
// program shows it (Amp, VB's &).  A field of text affinity holds no
// numbers (the engine stores every number given to it as its text), so its
// values are joined without asking each one's type.
class StudentSql {
public:
    // The fields of text affinity of the table st_student of database `m`.
    explicit StudentSql(db::Database& db)
    {
        db::Query q(db, QStringLiteral("SELECT \"name\", \"type\" FROM pragma_table_info('st_student', 'm')"), QList<Value>());
        while (q.next()) {
            // The engine's rule: INT first, then CHAR, CLOB or TEXT.
            const QString declared = q.value(1).toText().toUpper();
            if (!declared.contains(QLatin1String("INT"))
                && (declared.contains(QLatin1String("CHAR")) || declared.contains(QLatin1String("CLOB"))
                    || declared.contains(QLatin1String("TEXT"))))
                m_texts.insert(q.value(0).toText().toLower());
        }
    }

    static QString field(const QString& name) { return QStringLiteral("s.") + db::Database::quoteId(name); }

    QString blankAfter(const QString& name) const
    {
        if (texts({name}))
            return field(name) + QStringLiteral(" || ' '");
        return QStringLiteral("CASE typeof(%1) WHEN 'text' THEN %1 || ' ' WHEN 'null' THEN NULL ELSE Amp(%1) || ' ' END")
            .arg(field(name));
    }

    QString date(const QString& year, const QString& month, const QString& day) const
    {
        const QString y = field(year), m = field(month), d = field(day);
        if (texts({year, month, day}))
            return QStringLiteral("coalesce(%1 || '/' || %2 || '/' || %3, ' ')").arg(y, m, d);
        return QStringLiteral("CASE WHEN %1 IS NULL OR %2 IS NULL OR %3 IS NULL THEN ' ' "
                              "WHEN typeof(%1) = 'text' AND typeof(%2) = 'text' AND typeof(%3) = 'text' "
                              "THEN %1 || '/' || %2 || '/' || %3 ELSE Amp(%1, '/', %2, '/', %3) END")
            .arg(y, m, d);
    }

    QString fullName() const
    {
        const QString a = field(QStringLiteral("name1")), b = field(QStringLiteral("name2")),
                      c = field(QStringLiteral("name3")), d = field(QStringLiteral("name4"));
        if (texts({QStringLiteral("name1"), QStringLiteral("name2"), QStringLiteral("name3"), QStringLiteral("name4")}))
            return QStringLiteral("%1 || ' ' || %2 || ' ' || %3 || ' ' || %4").arg(a, b, c, d);
        return QStringLiteral("CASE WHEN %1 IS NULL OR %2 IS NULL OR %3 IS NULL OR %4 IS NULL THEN NULL "
                              "WHEN typeof(%1) = 'text' AND typeof(%2) = 'text' AND typeof(%3) = 'text' AND typeof(%4) = 'text' "
                              "THEN %1 || ' ' || %2 || ' ' || %3 || ' ' || %4 ELSE Amp(%1, ' ', %2, ' ', %3, ' ', %4) END")
            .arg(a, b, c, d);
    }

private:
    bool texts(std::initializer_list<QString> names) const
    {
        return std::all_of(names.begin(), names.end(), [&](const QString& n) { return m_texts.contains(n.toLower()); });
    }

    QSet<QString> m_texts;  // lower-case names
};

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << db::Database::quoteId(n);
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

// The staging file: one row per enrolled student, keyed by the student's
// row in the ministry table, with the 17 values of its list rows and the
// lists that take it: the class list and grade list (their numbers among
// the files) and whether the whole-school list does (Null for each list
// that does not).  The ministry database is attached and the rows are
// worked out in SQL, in one statement, from two small tables of the
// program's own: the lists with their class texts, by grade and class, and
// the nationality names.  The walks then only decide and show; every list
// is filled from the staging rows by one statement.
void Rebuild::openStaging()
{
    m_stagingPath = newFolder() + QLatin1Char('/') + kStagingFile;
    m_staging = db::Database::create(m_stagingPath);
    // A scratch file: nothing of it must survive a failure or a power cut.
    m_staging->execute(QStringLiteral("PRAGMA main.journal_mode = MEMORY"));
    m_staging->execute(QStringLiteral("PRAGMA main.synchronous = OFF"));
    m_staging->execute(QStringLiteral("CREATE TABLE \"lists\" (\"grade\" INTEGER, \"class\" INTEGER, \"text\", "
                                      "\"classList\", \"gradeList\", PRIMARY KEY (\"grade\", \"class\")) WITHOUT ROWID"));
    m_staging->execute(QStringLiteral("CREATE TABLE \"nationalities\" (\"code\" INTEGER PRIMARY KEY, \"text\")"));
    m_staging->execute(QStringLiteral("CREATE TABLE \"rows\" (\"r\" INTEGER PRIMARY KEY, ")
                       + quotedList({kClassColumn, kGradeColumn, kAllColumn}) + QStringLiteral(", ")
                       + quotedList(kNameFields) + QLatin1Char(')'));
    m_staging->execute(QStringLiteral("ATTACH DATABASE ?1 AS \"m\""), {Value(m_in.ministryDb)});
}

void Rebuild::studentPasses()
{
    openStaging();
    readStudents();
    walk(ClassPass);
    writeLists(ClassPass);
    walk(GradePass);
    writeLists(GradePass);
    walk(SchoolPass);
    writeLists(SchoolPass);
    m_progress.flush();
}

// Every enrolled student read once, in table order, into the staging rows;
// then what the walks need of each (its lists, its name) and which students
// repeat an earlier one's name in a list.
void Rebuild::readStudents()
{
    const int total = int(m_ministry->scalar(QStringLiteral("SELECT count(*) FROM \"st_student\"")).toInt());
    m_progress.start(3 * total);

    db::Transaction t(*m_staging);
    // The lists of every grade and class that has a name: a class without
    // a file (0, above 20) takes its students into the grade's lists only.
    db::Statement addList(*m_staging, QStringLiteral("INSERT INTO \"lists\" VALUES (?, ?, ?, ?, ?)"));
    for (int g = 1; g <= GradeClassNames::MaxGrade; ++g) {
        const ListFile* grade = m_gradeFiles.value(g);
        if (!grade)
            continue;
        const QString gradeName = m_in.names->grade(g);
        for (int c = 0; c <= GradeClassNames::MaxClass; ++c) {
            const QString className = m_in.names->get(g, c);
            if (className.isEmpty())
                continue;
            const ListFile* cls = m_classFiles.value(g * 100 + c);
            addList.run({Value(g), Value(c), Value(gradeName + QStringLiteral(" / ") + className),
                         cls ? Value(cls->id) : Value(), Value(grade->id)});
        }
    }
    db::Statement addNationality(*m_staging, QStringLiteral("INSERT INTO \"nationalities\" VALUES (?, ?)"));
    const CodeLookup& nationalities = m_in.lookups->nationalityNames;
    for (int c = 0; c <= nationalities.bound(); ++c)
        addNationality.run({Value(c), Value(nationalities.get(c) + QLatin1Char(' '))});

    // The rows of every enrolled student, in table order.
    const StudentSql sql(*m_staging);
    const QStringList values = {
        QStringLiteral("l.\"text\""),
        StudentSql::field(QStringLiteral("numberh")),
        sql.fullName(),
        sql.blankAfter(QStringLiteral("walyalamrnam")),
        sql.blankAfter(QStringLiteral("silatalgrabh")),
        sql.blankAfter(QStringLiteral("tel_n1")),
        sql.blankAfter(QStringLiteral("MobileNo")),
        sql.blankAfter(QStringLiteral("tel_n2")),
        sql.blankAfter(QStringLiteral("gribaltalib")),
        sql.blankAfter(QStringLiteral("tel_n3")),
        sql.blankAfter(QStringLiteral("hawihnum1")),
        sql.date(QStringLiteral("date3_y"), QStringLiteral("date3_m"), QStringLiteral("date3_d")),
        sql.blankAfter(QStringLiteral("masdar1")),
        sql.date(QStringLiteral("miladh_y"), QStringLiteral("miladh_m"), QStringLiteral("miladh_d")),
        sql.blankAfter(QStringLiteral("makan")),
        QStringLiteral("n.\"text\""),
        QStringLiteral("CASE ValCode(s.\"halatalgaid\") WHEN 1 THEN ?1 WHEN 2 THEN ?2 WHEN 3 THEN ?3 WHEN 4 THEN ?4 END"),
    };
    m_staging->execute(
        QStringLiteral("INSERT INTO \"rows\" SELECT s.rowid, l.\"classList\", l.\"gradeList\", "
                       "CASE WHEN l.\"gradeList\" IS NULL THEN NULL ELSE 1 END, ")
            + values.join(QStringLiteral(", "))
            + QStringLiteral(" FROM \"m\".\"st_student\" AS s "
                             "LEFT JOIN \"lists\" AS l ON l.\"grade\" = ValCode(s.\"alsaf\") AND l.\"class\" = ValCode(s.\"alfasel\") "
                             "LEFT JOIN \"nationalities\" AS n ON n.\"code\" = ValCode(s.\"gnsiyah\") "
                             "WHERE Val(s.\"all1\") = 1000 AND Val(s.\"alshobah\") = 1 ORDER BY s.rowid"),
        {Value(enrolmentText(Value(1))), Value(enrolmentText(Value(2))), Value(enrolmentText(Value(3))),
         Value(enrolmentText(Value(4)))});
    t.commit();
    // The lists read their rows by these, in table order.
    m_staging->execute(QStringLiteral("CREATE INDEX \"zan_class_rows\" ON \"rows\" (") + db::Database::quoteId(kClassColumn)
                       + QLatin1Char(')'));
    m_staging->execute(QStringLiteral("CREATE INDEX \"zan_grade_rows\" ON \"rows\" (") + db::Database::quoteId(kGradeColumn)
                       + QLatin1Char(')'));

    // What the walks need of each student, its name kept as the engine has it.
    db::Query q(*m_staging,
                QStringLiteral("SELECT \"r\", ") + quotedList({kClassColumn, kGradeColumn, kNameFields[2]})
                    + QStringLiteral(" FROM \"rows\" ORDER BY \"r\""),
                QList<Value>());
    while (q.next()) {
        Walked w;
        w.staged = q.value(0).toInt();
        w.classList = q.isNull(1) ? 0 : int(q.value(1).toInt());
        w.gradeList = q.isNull(2) ? 0 : int(q.value(2).toInt());
        if (!q.isNull(3)) {
            const QByteArrayView name = q.utf8(3);
            w.nameAt = qsizetype(m_names.size());
            w.nameSize = name.size();
            m_names.append(name);
        }
        m_walked.push_back(w);
    }
    findRepeatedNames();
}

// Marks, for each pass, the students whose list already holds a student of
// the same name (the first in table order keeps the name): the unique index
// of the list's names compares them as its collation does, Latin letters
// without regard to case.  Only the students of one name are looked at
// together, once each, so the walks ask nothing per student and a name
// shared by thousands costs no more than thousands of names.
void Rebuild::findRepeatedNames()
{
    const int n = int(m_walked.size());
    std::vector<int> nextOfName(n, -1);  // the next student of the same name, in table order
    std::deque<std::string> folded;      // keys of names with capital Latin letters
    struct Group {
        int first, last;
    };
    std::unordered_map<std::string_view, Group> groups;
    groups.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Walked& w = m_walked[size_t(i)];
        if (w.nameAt < 0)
            continue;  // a Null name is no key: any number of them are stored
        std::string_view key(m_names.constData() + w.nameAt, size_t(w.nameSize));
        if (std::any_of(key.begin(), key.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) {
            std::string lower(key);
            for (char& ch : lower)
                if (ch >= 'A' && ch <= 'Z')
                    ch = char(ch + 32);
            key = folded.emplace_back(std::move(lower));
        }
        const auto [it, isNew] = groups.try_emplace(key, Group{i, i});
        if (!isNew) {
            nextOfName[size_t(it->second.last)] = i;
            it->second.last = i;
        }
    }
    // The lists that already hold the name, by pass: the number of the name
    // whose students last went into each list.
    std::vector<int> heldBy[3];
    for (auto& held : heldBy)
        held.assign(size_t(m_files.size()) + 1, -1);
    int nameNo = 0;
    for (const auto& [key, group] : groups) {
        if (group.first == group.last)
            continue;
        ++nameNo;
        for (int i = group.first; i >= 0; i = nextOfName[size_t(i)]) {
            Walked& w = m_walked[size_t(i)];
            for (Pass pass : {ClassPass, GradePass, SchoolPass}) {
                const int list = listOf(w, pass);
                if (list == 0)
                    continue;
                int& held = heldBy[pass][size_t(list)];
                if (held == nameNo)
                    w.repeats |= quint8(1u << pass);
                else
                    held = nameNo;
            }
        }
    }
}

// The list that takes a student in a pass (its id); 0: none.
int Rebuild::listOf(const Walked& w, Pass pass) const
{
    if (w.gradeList == 0)
        return 0;
    return pass == ClassPass ? w.classList : pass == GradePass ? w.gradeList : m_allFile->id;
}

QString Rebuild::nameOf(const Walked& w) const
{
    return QString::fromUtf8(m_names.constData() + w.nameAt, w.nameSize);
}

// A student left out of a list, as the ministry table has it.
LeftOutStudent Rebuild::leftOut(const Walked& w)
{
    db::Query q(*m_ministry,
                QStringLiteral("SELECT \"numberh\", \"name1\", \"name2\", \"name3\", \"name4\", \"alsaf\", \"alfasel\" "
                               "FROM \"st_student\" WHERE rowid = ?1"),
                {Value(w.staged)});
    if (!q.next())
        return {};
    return LeftOutStudent{q.value(0).toText(),
                          rebuildvalues::shownName(q.value(1), q.value(2), q.value(3), q.value(4)),
                          indexOf(q.value(5)), indexOf(q.value(6))};
}

const QString& Rebuild::stagingColumn(Pass pass)
{
    return pass == ClassPass ? kClassColumn : pass == GradePass ? kGradeColumn : kAllColumn;
}

// A pass over the students in table order: which list takes which student.
// A second equal name in a list is told and its row dropped from the
// pass; the class pass also gathers the students no list or no class list
// takes.
void Rebuild::walk(Pass pass)
{
    const QString& column = stagingColumn(pass);
    db::Transaction t(*m_staging);
    db::Statement drop(*m_staging, QStringLiteral("UPDATE \"rows\" SET ") + db::Database::quoteId(column)
                                       + QStringLiteral(" = NULL WHERE \"r\" = ?"));
    for (const Walked& w : m_walked) {
        if (w.gradeList == 0) {
            if (pass == ClassPass)
                m_result.inNoList << leftOut(w);
            m_progress.step();
            continue;
        }
        const bool named = w.nameAt >= 0;
        if (named && m_progress.due())
            m_progress.setText(kStudentProgress + QLatin1Char('/') + nameOf(w));
        m_progress.tick();
        const int list = listOf(w, pass);
        if (list == 0) {
            // A class numbered 0 or above 20 has no file: the student is in
            // no class list, and in no other class's list either.
            m_result.inNoClassList << leftOut(w);
        } else if (w.repeats & (1u << pass)) {
            ++m_result.duplicates;
            m_host.message(rebuildtexts::duplicateText(kStudentProgress + QLatin1Char('/') + nameOf(w)),
                           rebuildtexts::attentionTitle());
            drop.run({Value(w.staged)});
        } else {
            m_files[list - 1]->pending[pass] = true;
        }
        m_progress.step();
    }
    t.commit();
}

void Rebuild::writeLists(Pass pass)
{
    for (ListFile* f : std::as_const(m_files)) {
        if (!f->pending[pass])
            continue;
        writeList(*f, pass);
        m_progress.tick();
    }
}

// Appends a pass's rows to a list in one transaction: one statement from the
// staging rows, or row by row when the list refuses one (a name its index
// takes for equal, a value a field will not hold), each refusal handled as
// the rebuild always did.
void Rebuild::writeList(ListFile& file, Pass pass)
{
    static const QString fields = quotedList(kNameFields);
    const QString where = db::Database::quoteId(stagingColumn(pass));
    const QList<Value> which = {Value(pass == SchoolPass ? 1 : file.id)};
    const QString select = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM \"main\".\"rows\" WHERE ") + where
                         + QStringLiteral(" = ?1 ORDER BY \"r\"");

    db::Database& staging = *m_staging;
    staging.execute(QStringLiteral("ATTACH DATABASE ?1 AS \"list\""), {Value(file.path)});
    try {
        // As every database of the program: a journal beside it, each
        // transaction synced.
        staging.execute(QStringLiteral("PRAGMA \"list\".journal_mode = DELETE"));
        staging.execute(QStringLiteral("PRAGMA \"list\".synchronous = NORMAL"));
        try {
            db::Transaction t(staging);
            file.writtenRows += staging.execute(
                QStringLiteral("INSERT INTO \"list\".\"NAME\" (") + fields + QStringLiteral(") ") + select, which);
            t.commit();
        } catch (const db::Error& e) {
            if (e.kind() != db::ErrorKind::DuplicateKey && e.kind() != db::ErrorKind::TextTooLong
                && e.kind() != db::ErrorKind::ConversionError)
                throw;
            const QString sql = QStringLiteral("INSERT INTO \"list\".\"NAME\" (") + fields + QStringLiteral(") VALUES (?")
                              + QStringLiteral(", ?").repeated(int(kNameFields.size()) - 1) + QLatin1Char(')');
            db::Transaction t(staging);
            db::Query q(staging, select, which);
            while (q.next()) {
                QList<Value> values;
                for (int c = 0; c < kNameFields.size(); ++c)
                    values << q.value(c);
                if (insertRow(staging, sql, values, kNameFields)) {
                    ++file.writtenRows;
                } else {
                    ++m_result.duplicates;
                    m_host.message(rebuildtexts::duplicateText(kStudentProgress + QLatin1Char('/') + values[2].toText()),
                                   rebuildtexts::attentionTitle());
                }
            }
            t.commit();
        }
    } catch (...) {
        staging.execute(QStringLiteral("DETACH DATABASE \"list\""));
        throw;
    }
    staging.execute(QStringLiteral("DETACH DATABASE \"list\""));
}

void Rebuild::dropStaging()
{
    m_staging.reset();
    if (m_stagingPath.isEmpty())
        return;
    db::Database::release(m_stagingPath);
    QString reason;
    if (!win::removeFile(m_stagingPath, &reason))
        fail(reason);
}

// The counts row FOSEL: classes and pupils of each row of the grade table,
// written in one step so that the table is never left without its row.
void Rebuild::ahs()
{
    const TableRows grades = readTable(*m_ministry, QStringLiteral("st_sofoof"),
                                       {QStringLiteral("alsaf"), QStringLiteral("safname"), QStringLiteral("fsolcount")});
    gradeStats.clear();
    qint64 classSum = 0, pupilSum = 0;
    for (const QVector<Value>& r : grades.rows) {
        GradeStat st;
        st.classCount = r[2].isNull() ? 0 : qint64(db::vb::Val(r[2]));
        st.name = db::vb::Trim(r[1].toText());
        // The rows of the grade's list, as the rebuild wrote them.
        if (st.classCount != 0 && !st.name.isEmpty())
            if (const ListFile* f = m_fileByName.value(gradeListFile(st.name).toLower()))
                st.pupils = f->writtenRows;
        classSum += st.classCount;
        pupilSum += st.pupils;
        gradeStats << st;
    }

    // A school with more grade rows than the template has fields for gets
    // the fields it needs.
    const db::TableDef def = m_school->tableDef(QStringLiteral("FOSEL"));
    QStringList fields = {QStringLiteral("fn"), QStringLiteral("sn")};
    QList<Value> values = {Value(classSum), Value(pupilSum)};
    for (int k = 1; k <= gradeStats.size(); ++k) {
        fields << QStringLiteral("%1fn").arg(k) << QStringLiteral("%1sn").arg(k);
        values << Value(gradeStats[k - 1].classCount) << Value(gradeStats[k - 1].pupils);
    }
    db::Transaction t(*m_school);
    for (const QString& f : std::as_const(fields))
        if (def.fieldIndex(f) < 0)
            m_school->execute(QStringLiteral("ALTER TABLE \"FOSEL\" ADD COLUMN ") + db::Database::quoteId(f)
                              + QStringLiteral(" INTEGER /*") + db::fieldTypeName(db::FieldType::Long)
                              + QStringLiteral("*/"));
    m_school->execute(QStringLiteral("DELETE FROM \"FOSEL\""));
    m_school->execute(insertSql(QStringLiteral("FOSEL"), fields), values);
    t.commit();
}

// Puts the new set in the school folder's place.  The finished set is first
// named <key>.ready, so that a stop anywhere after leaves a complete set for
// recoverSchoolFolder(); on a failure here the old set is where it was.
void Rebuild::swapFolders()
{
    const QString folder = schoolFolder();
    const QString fresh = newFolder();
    const QString ready = folder + kReady;
    const QString old = folder + kOld;
    m_host.releaseSchoolFolder();
    releaseFolder(fresh);
    QString reason, failure;
    if (!win::renamePath(fresh, ready, &reason)) {
        failure = QStringLiteral("تعذر تجهيز الملفات الجديدة للنقل الى مجلد المدرسة") + QLatin1Char('\n') + reason;
    } else {
        const bool hadFolder = exists(folder);
        if (hadFolder) {
            releaseFolder(folder);
            if (!win::renamePath(folder, old, &reason))
                failure = QStringLiteral("تعذر استبدال مجلد المدرسة ") + win::quotedPath(folder) + QLatin1Char('\n') + reason;
        }
        if (failure.isEmpty() && !win::renamePath(ready, folder, &reason)) {
            failure = QStringLiteral("تعذر نقل الملفات الجديدة الى مجلد المدرسة ") + win::quotedPath(folder) + QLatin1Char('\n')
                    + reason;
            if (hadFolder)
                win::renamePath(old, folder);
        }
        if (!failure.isEmpty()) {
            // The new set goes back to be removed with the rest of the failure.
            win::renamePath(ready, fresh);
        } else if (hadFolder) {
            releaseFolder(old);
            if (!win::removeFolder(old, &reason))
                m_result.notes << QStringLiteral("بنيت الملفات، لكن تعذر حذف النسخة القديمة منها:") + QLatin1Char('\n')
                                      + reason;
        }
    }
    m_host.repointSchoolFolder();
    if (!failure.isEmpty())
        fail(failure);
}

void Rebuild::reportLeftOut(const RebuildResult& result)
{
    QStringList blocks;
    if (!result.inNoList.isEmpty())
        blocks << leftOutBlock(QStringLiteral("لم يدرج %1 من الطلاب في اي قائمة لأن صفهم او فصلهم بلا اسم في معارف:")
                                   .arg(result.inNoList.size()),
                               result.inNoList);
    if (!result.inNoClassList.isEmpty())
        blocks << leftOutBlock(QStringLiteral("لم يدرج %1 من الطلاب في قوائم الفصول لأن فصلهم لا ملف له (الفصل 0 او ما فوق العشرين):")
                                   .arg(result.inNoClassList.size()),
                               result.inNoClassList);
    blocks << result.notes;
    if (blocks.isEmpty())
        return;
    m_host.message(blocks.join(QStringLiteral("\n\n")), rebuildtexts::confirmTitle());
}

}  // namespace zan::core
