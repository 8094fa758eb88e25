// The rebuild of the working databases; see rebuild.h for what it promises.
//
// Speed: the student lists are filled in three walks (class, grade, whole
// school) over the students read once from the ministry database.  A walk
// only decides where each row goes and shows its progress; each file is then
// written in one transaction with one statement, so a school of thousands of
// students and hundreds of lists takes a second or two, not minutes of
// reopening files row by row.  A second equal name in one file is found
// during the walk, where the user sees it, and the file's unique index stays
// the guard when the rows are written.
#include "core/rebuild.h"

#include "core/schoolfiles.h"
#include "core/staffregister.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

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

Value blankAfter(const Value& v) { return db::vb::plus(v, Value(QStringLiteral(" "))); }

// A number as a grade or class index: trimmed, as a number; -1 when there is none.
int indexOf(const Value& v)
{
    qint64 code = 0;
    if (!rebuildvalues::codeOf(v, &code) || code < 0 || code > 100000)
        return -1;
    return int(code);
}

bool isEnrolled(const QVector<Value>& row)
{
    const Value& all1 = row[S_all1];
    const Value& shobah = row[S_alshobah];
    return !all1.isNull() && !shobah.isNull() && db::vb::Val(all1) == 1000 && db::vb::Val(shobah) == 1;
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
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        db::Database::release(folder + QLatin1Char('/') + f);
}

// A name as the unique index of NAME compares it: Latin letters without
// regard to case.
QString nameKey(const Value& name)
{
    QString key = name.toText();
    for (QChar& ch : key)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + 32);
    return key;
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
    using db::vb::plus;
    const Value blank(QStringLiteral(" "));
    return plus(plus(plus(plus(plus(plus(n1, blank), n2), blank), n3), blank), n4);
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
    if (v.isNull() || !std::isfinite(db::vb::Val(v)))
        return false;
    *code = v.toInt();  // halves to even, as VB rounds an index
    return true;
}

}  // namespace rebuildvalues

// ---------------------------------------------------------------- tables

TableRows readTable(db::Database& database, const QString& table, const QStringList& fields)
{
    TableRows out;
    out.fields = fields;
    auto rs = database.openRecordset(table);
    QVector<int> ordinals;
    ordinals.reserve(fields.size());
    for (const QString& f : fields)
        ordinals << rs->fieldIndex(f);
    if (!rs->eof())
        rs->moveFirst();
    while (!rs->eof()) {
        QVector<Value> row(fields.size());
        for (int i = 0; i < ordinals.size(); ++i)
            if (ordinals[i] >= 0)
                row[i] = rs->field(ordinals[i]);
        out.rows << row;
        rs->moveNext();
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

// ---------------------------------------------------------------- the engine

// An enrolled student and the 17 values of its list rows.
struct Rebuild::StudentRow {
    int source = 0;          // row of the ministry table
    int grade = -1, cls = -1; // grade -1: in no list
    Value name;
    QVector<Value> values;
};

// One student-list database of the new set and the rows it will hold.
struct Rebuild::ListFile {
    QString fileName;
    QString path;
    QVector<int> rows;    // indices into the walk's rows, in table order
    QSet<QString> names;  // "اسم الطالب" of the rows, for the unique index
    int writtenRows = 0;
};

Rebuild::Rebuild(RebuildInput input, RebuildHost& host) : m_in(std::move(input)), m_host(host) {}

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
        prepareNewFolder();
        m_ministry = db::Database::open(m_in.ministryDb);
        carryOver();
        m_school = db::Database::open(pathIn(newFolder(), QStringLiteral("school.mdb")));
        m_staff = std::make_unique<StaffRegister>(*m_ministry, *m_school, *m_in.lookups, m_host);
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
            swapFolders();
            m_result.outcome = RebuildResult::Outcome::Done;
        }
    } catch (const Failure& f) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = f.text;
    } catch (const db::Error& e) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = e.arabicText();
    } catch (const std::exception& e) {
        m_result.outcome = RebuildResult::Outcome::Failed;
        m_result.failure = QString::fromLocal8Bit(e.what());
    }

    m_staff.reset();
    m_school.reset();
    m_ministry.reset();
    if (!m_result.ok() && !m_newFolder.isEmpty()) {
        releaseFolder(m_newFolder);
        QDir(m_newFolder).removeRecursively();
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

// Makes an empty <key>.new beside the school folder; mends what an
// interrupted swap may have left behind.
void Rebuild::prepareNewFolder()
{
    const QString key = m_in.schoolLetter.trimmed();
    bool keyOk = !key.isEmpty();
    for (QChar ch : key)
        keyOk = keyOk && ch.isLetterOrNumber();
    if (!keyOk)
        fail(QStringLiteral("مفتاح المدرسة غير صالح: ") + m_in.schoolLetter);
    m_in.schoolLetter = key;
    // Only an accepted key names folders: a failure removes <key>.new.
    m_schoolFolder = win::nativePath(zan::schoolFolder(m_in.programFolder, key));
    m_newFolder = m_schoolFolder + QStringLiteral(".new");

    const QString& folder = m_schoolFolder;
    const QString old = folder + QStringLiteral(".old");
    if (QFileInfo::exists(old)) {
        if (!QFileInfo::exists(folder) && QFileInfo::exists(pathIn(old, QStringLiteral("asc.mdb")))) {
            if (!QDir().rename(old, folder))
                fail(QStringLiteral("تعذر استعادة ملفات المدرسة من ") + old);
        } else {
            releaseFolder(old);
            QDir(old).removeRecursively();
        }
    }
    const QString fresh = newFolder();
    if (QFileInfo::exists(fresh)) {
        releaseFolder(fresh);
        if (!QDir(fresh).removeRecursively())
            fail(QStringLiteral("تعذر حذف المجلد المؤقت ") + fresh);
    }
    if (!QDir().mkpath(fresh))
        fail(QStringLiteral("تعذر انشاء المجلد المؤقت ") + fresh);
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
        } catch (const db::Error&) {
            throw Failure{QStringLiteral("تعذر نسخ ") + src + QStringLiteral(" الى ") + dst};
        }
    };
    auto templ = [&](const QString& name) {
        const QString path = pathIn(m_in.programFolder, name);
        if (!QFileInfo::exists(path))
            fail(QStringLiteral("لم يوجد القالب ") + name + QStringLiteral(" في مجلد البرنامج"));
        return path;
    };

    QSet<QString> carried;
    for (const QString& name : kCarried) {
        const QString own = pathIn(from, name);
        if (QFileInfo::exists(own)) {
            copy(own, to + QLatin1Char('/') + name);
            carried << name.toLower();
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
            const QString dst = to + QLatin1Char('/') + fi.fileName();
            if (!QFileInfo::exists(dst) && !QFile::copy(fi.filePath(), dst))
                fail(QStringLiteral("تعذر نسخ ") + fi.filePath());
        }
    }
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
    auto listFile = [&](const QString& fileName) -> ListFile* {
        const QString key = fileName.toLower();
        if (kReserved.contains(key))
            fail(QStringLiteral("اسم الملف ") + fileName
                 + QStringLiteral(" من اسماء ملفات المدرسة؛ ارجو تغير اسم الصف او الفصل من برنامج معارف"));
        if (ListFile* f = m_fileByName.value(key))
            return f;  // two names give one file, as they always did
        auto* f = new ListFile;
        f->fileName = fileName;
        f->path = folder + QLatin1Char('/') + fileName;
        try {
            db::Database::copyFile(asc, f->path);
        } catch (const db::Error&) {
            delete f;
            throw Failure{QStringLiteral("تعذر انشاء الملف ") + fileName};
        }
        m_files << f;
        m_fileByName.insert(key, f);
        return f;
    };

    m_allFile = new ListFile;
    m_allFile->fileName = QStringLiteral("all.mdb");
    m_allFile->path = folder + QStringLiteral("/all.mdb");
    m_files << m_allFile;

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

void Rebuild::studentPasses()
{
    const TableRows students = readTable(*m_ministry, QStringLiteral("st_student"), kStudentFields);
    const int total = int(students.rows.size());
    m_host.setProgressMaximum(3 * total);
    m_host.setProgressValue(0);
    m_progress = 0;

    std::vector<StudentRow>& enrolled = m_students;
    enrolled.clear();
    auto dateOrBlank = [](const Value& y, const Value& m, const Value& d) {
        const Value date = rebuildvalues::hijriDate(y, m, d);
        return date.isNull() ? Value(QStringLiteral(" ")) : date;
    };
    for (int i = 0; i < total; ++i) {
        const QVector<Value>& r = students.rows[i];
        if (!isEnrolled(r))
            continue;
        StudentRow s;
        s.source = i;
        s.grade = indexOf(r[S_alsaf]);
        s.cls = indexOf(r[S_alfasel]);
        const QString gradeName = m_in.names->grade(s.grade);
        const QString className = m_in.names->get(s.grade, s.cls);
        if (gradeName.isEmpty() || className.isEmpty()) {
            s.grade = -1;  // in no list
            m_result.inNoList << LeftOutStudent{r[S_numberh].toText(),
                                                rebuildvalues::shownName(r[S_name1], r[S_name2], r[S_name3], r[S_name4]),
                                                indexOf(r[S_alsaf]), indexOf(r[S_alfasel])};
            enrolled.push_back(s);
            continue;
        }
        s.name = rebuildvalues::fullName(r[S_name1], r[S_name2], r[S_name3], r[S_name4]);
        qint64 code = 0;
        Value nat;
        if (rebuildvalues::codeOf(r[S_gnsiyah], &code) && code >= 0 && code <= m_in.lookups->nationalityNames.bound())
            nat = Value(m_in.lookups->nationalityNames.get(code) + QLatin1Char(' '));
        const QString state = enrolmentText(r[S_halatalgaid]);
        s.values = {
            Value(gradeName + QStringLiteral(" / ") + className),
            r[S_numberh],
            s.name,
            blankAfter(r[S_walyalamrnam]),
            blankAfter(r[S_silatalgrabh]),
            blankAfter(r[S_tel_n1]),
            blankAfter(r[S_MobileNo]),
            blankAfter(r[S_tel_n2]),
            blankAfter(r[S_gribaltalib]),
            blankAfter(r[S_tel_n3]),
            blankAfter(r[S_hawihnum1]),
            dateOrBlank(r[S_date3_y], r[S_date3_m], r[S_date3_d]),
            blankAfter(r[S_masdar1]),
            dateOrBlank(r[S_miladh_y], r[S_miladh_m], r[S_miladh_d]),
            blankAfter(r[S_makan]),
            nat,
            state.isEmpty() ? Value() : Value(state),
        };
        enrolled.push_back(std::move(s));
    }

    enum Pass { ClassPass, GradePass, SchoolPass };
    QSet<int> missing;
    for (int pass = ClassPass; pass <= SchoolPass; ++pass) {
        for (int i = 0; i < int(enrolled.size()); ++i) {
            const StudentRow& s = enrolled[i];
            if (s.grade < 0) {
                m_host.setProgressValue(++m_progress);
                continue;
            }
            ListFile* target = pass == ClassPass ? m_classFiles.value(s.grade * 100 + s.cls)
                             : pass == GradePass ? m_gradeFiles.value(s.grade)
                                                 : m_allFile;
            if (!s.name.isNull()) {
                m_progressText = kStudentProgress + QLatin1Char('/') + s.name.toText();
                m_host.setProgressText(m_progressText);
            }
            m_host.processEvents();
            if (!target) {
                // A class numbered 0 or above 20 has no file: the student is
                // in no class list, and in no other class's list either.
                if (!missing.contains(i)) {
                    missing.insert(i);
                    const QVector<Value>& r = students.rows[s.source];
                    m_result.inNoClassList << LeftOutStudent{
                        r[S_numberh].toText(), rebuildvalues::shownName(r[S_name1], r[S_name2], r[S_name3], r[S_name4]),
                        s.grade, s.cls};
                }
            } else if (!s.name.isNull() && target->names.contains(nameKey(s.name))) {
                ++m_result.duplicates;
                m_host.message(rebuildtexts::duplicateText(m_progressText), rebuildtexts::attentionTitle());
            } else {
                if (!s.name.isNull())
                    target->names.insert(nameKey(s.name));
                target->rows << i;
            }
            m_host.setProgressValue(++m_progress);
        }
        for (ListFile* f : std::as_const(m_files))
            if (f->rows.size() > f->writtenRows)
                writeList(*f);
    }
}

// Writes the rows of a list not yet written, in one transaction.
void Rebuild::writeList(ListFile& file)
{
    static const QString sql = insertSql(QStringLiteral("NAME"), kNameFields);
    auto database = db::Database::open(file.path);
    db::Transaction t(*database);
    for (int n = file.writtenRows; n < file.rows.size(); ++n) {
        const QVector<Value>& source = m_students[file.rows[n]].values;
        QList<Value> values(source.begin(), source.end());
        if (!insertRow(*database, sql, values, kNameFields)) {
            ++m_result.duplicates;
            m_host.message(rebuildtexts::duplicateText(kStudentProgress + QLatin1Char('/') + values[2].toText()),
                           rebuildtexts::attentionTitle());
        }
    }
    t.commit();
    file.writtenRows = int(file.rows.size());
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
        if (st.classCount != 0 && !st.name.isEmpty()) {
            const QString path = pathIn(newFolder(), gradeListFile(st.name));
            if (QFileInfo::exists(path)) {
                auto grade = db::Database::open(path);
                st.pupils = grade->scalar(QStringLiteral("SELECT count(*) FROM \"NAME\"")).toInt();
            }
        }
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

// Puts the new set in the school folder's place; on any failure the old set
// is where it was.
void Rebuild::swapFolders()
{
    const QString folder = schoolFolder();
    const QString fresh = newFolder();
    const QString old = folder + QStringLiteral(".old");
    m_host.releaseSchoolFolder();
    releaseFolder(fresh);
    const bool hadFolder = QFileInfo::exists(folder);
    QString failure;
    if (hadFolder) {
        releaseFolder(folder);
        if (!QDir().rename(folder, old))
            failure = QStringLiteral("تعذر استبدال مجلد المدرسة ") + folder
                    + QStringLiteral("؛ قد يكون احد ملفاته مفتوحا في برنامج اخر");
    }
    if (failure.isEmpty() && !QDir().rename(fresh, folder)) {
        if (hadFolder)
            QDir().rename(old, folder);
        failure = QStringLiteral("تعذر نقل الملفات الجديدة الى مجلد المدرسة ") + folder;
    }
    m_host.repointSchoolFolder();
    if (!failure.isEmpty())
        fail(failure);
    if (hadFolder)
        QDir(old).removeRecursively();  // a leftover is removed by the next rebuild
}

void Rebuild::reportLeftOut(const RebuildResult& result)
{
    if (result.inNoList.isEmpty() && result.inNoClassList.isEmpty())
        return;
    QStringList blocks;
    if (!result.inNoList.isEmpty())
        blocks << leftOutBlock(QStringLiteral("لم يدرج %1 من الطلاب في اي قائمة لأن صفهم او فصلهم بلا اسم في معارف:")
                                   .arg(result.inNoList.size()),
                               result.inNoList);
    if (!result.inNoClassList.isEmpty())
        blocks << leftOutBlock(QStringLiteral("لم يدرج %1 من الطلاب في قوائم الفصول لأن فصلهم لا ملف له (الفصل 0 او ما فوق العشرين):")
                                   .arg(result.inNoClassList.size()),
                               result.inNoClassList);
    m_host.message(blocks.join(QStringLiteral("\n\n")), rebuildtexts::confirmTitle());
}

}  // namespace zan::core
