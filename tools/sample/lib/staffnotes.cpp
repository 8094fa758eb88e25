// The staff register's own notes (see staffnotes.h).
#include "staffnotes.h"

#include "random.h"
#include "sample.h"

#include "platform/db/db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace zan::sample {

using namespace detail;

namespace {

const char* const kCourses[] = {
    "استراتيجيات التعلم النشط", "التقويم المستمر", "الحاسب الآلي", "الاسعافات الاولية",
    "صعوبات التعلم", "ادارة الصف", "السلامة المدرسية", "التخطيط للدرس",
    "القيادة التربوية", "الارشاد الطلابي", "مهارات التدريس الفعال", "السبورة الذكية",
};
const char* const kRatings[] = {"ممتاز", "ممتاز", "ممتاز", "جيد جدا", "جيد جدا", "جيد"};

// Gives each civil record number its own random stream: the first 8 bytes of the SHA-1 of its
// UTF-8 text, read big-endian. A member's notes therefore do not depend on how many rows came
// before it or in what order they are read.
quint64 streamOf(const QString& civil)
{
    const QByteArray h = QCryptographicHash::hash(civil.toUtf8(), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h[i]);
    return v;
}

}  // namespace

StaffNote staffNote(const QString& civil, quint64 seed)
{
    // The fixed middle value keeps these draws apart from other streams of the same seed. Because
    // of it, writeStaffNotes and writeEarlierSchool give a member the same note.
    Rng r(seed, 0x4e4f5445, streamOf(civil));
    StaffNote n;
    // 16 draws in 100 return a note with both texts empty, which is about one member in six.
    if (r.chance(16))
        return n;
    QStringList courses;
    // Up to three draws, but a repeat of the same course and year is skipped, so fewer lines may
    // result. With no courses the performance rating is still drawn.
    const int count = r.range(0, 3);
    for (int i = 0; i < count; ++i) {
        const QString c = QStringLiteral("دورة ") + QString::fromUtf8(r.pick(kCourses)) + QStringLiteral(" ")
                          + QString::number(r.range(1425, 1431)) + QStringLiteral("هـ");
        if (!courses.contains(c))
            courses << c;
    }
    n.courses = courses.join(QStringLiteral("\r\n"));
    const char* rating = r.pick(kRatings);
    // The score range follows the rating: ممتاز gives 90..100, جيد gives 70..79, and the other one
    // (جيد جدا) gives 80..89. An example is "جيد جدا (84)".
    const int score = QString::fromUtf8(rating) == QStringLiteral("ممتاز") ? r.range(90, 100)
                      : QString::fromUtf8(rating) == QStringLiteral("جيد") ? r.range(70, 79)
                                                                          : r.range(80, 89);
    n.performance = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(rating)).arg(score);
    return n;
}

void writeStaffNotes(const QString& schoolDbPath, quint64 seed)
{
    try {
        auto db = db::Database::open(schoolDbPath);
        db::Transaction t(*db);
        // Every register row is edited in place inside one transaction. An empty text is stored as
        // Null rather than as an empty string.
        auto rs = db->openRecordset(QStringLiteral("سجل الموظفين"));
        for (; !rs->eof(); rs->moveNext()) {
            const StaffNote n = staffNote(rs->field(QStringLiteral("رقم السجل المدني")).toText(), seed);
            rs->edit();
            rs->setField(QStringLiteral("الدورات"), n.courses.isEmpty() ? db::Value() : db::Value(n.courses));
            rs->setField(QStringLiteral("الاداء الوظيفي"),
                         n.performance.isEmpty() ? db::Value() : db::Value(n.performance));
            rs->update();
        }
        t.commit();
    } catch (const db::Error& e) {
        // A database error leaves as SampleError prefixed with the file's path, as the header
        // promises.
        throw SampleError(QStringLiteral("%1: %2").arg(schoolDbPath, QString::fromUtf8(e.what())).toStdString());
    }
}

void writeEarlierSchool(const QString& schoolFolder, const QString& schoolTemplate, const QString& ministryDbPath,
                        quint64 seed)
{
    const QString path = schoolFolder + QStringLiteral("/school.mdb");
    if (!QDir().mkpath(schoolFolder))
        throw SampleError(QStringLiteral("%1: cannot make the folder").arg(schoolFolder).toStdString());
    try {
        // The template is copied before opening, so the new school.mdb starts with the template's
        // tables.
        db::Database::copyFile(schoolTemplate, path);
        auto school = db::Database::open(path);
        auto m = FixtureDb::open(ministryDbPath);
        db::Transaction t(*school);
        int n = 0;
        // Only members whose malak reads as 1 or 2 get a row. The cast covers malak stored as
        // text. Rowid order makes the تسلسل serials follow the ministry database's order.
        for (const QVariantList& row : m->rows(QStringLiteral(
                 "SELECT numberh, name1 || ' ' || name2 || ' ' || name3 || ' ' || name4 FROM em_empolyee "
                 "WHERE CAST(malak AS INTEGER) IN (1, 2) ORDER BY rowid"))) {
            const StaffNote note = staffNote(row.value(0).toString(), seed);
            school->execute(QStringLiteral("INSERT INTO \"سجل الموظفين\" (\"تسلسل\", \"رقم السجل المدني\", "
                                           "\"اسم الموظف\", \"الدورات\", \"الاداء الوظيفي\") VALUES (?1, ?2, ?3, ?4, ?5)"),
                            {++n, row.value(0).toString(), row.value(1).toString(),
                             note.courses.isEmpty() ? db::Value() : db::Value(note.courses),
                             note.performance.isEmpty() ? db::Value() : db::Value(note.performance)});
        }
        t.commit();
    } catch (const db::Error& e) {
        // The file is released on the error path too, before the throw, so it is not left open.
        db::Database::release(path);
        throw SampleError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
    }
    db::Database::release(path);
}

void writeEarlierSchools(const QString& programFolder, const QStringList& keys, const QStringList& databases,
                         quint64 seed)
{
    // Without the program's school template, nothing is written and no error is raised.
    const QString schoolTemplate = programFolder + QStringLiteral("/school.mdd");
    if (!QFileInfo::exists(schoolTemplate))
        return;
    // Keys and databases are paired by index; any surplus in the longer list is ignored.
    for (qsizetype i = 0; i < keys.size() && i < databases.size(); ++i) {
        const QString folder = sampleSchoolFolder(programFolder, keys[i]);
        // An existing school.mdb is kept, so a second run does not replace an earlier register.
        if (!QFileInfo::exists(folder + QStringLiteral("/school.mdb")))
            writeEarlierSchool(folder, schoolTemplate, databases[i], seed);
    }
}

}  // namespace zan::sample
