// Shared pieces of the rebuild tests: a program folder with the shipped
// templates, a small ministry database with the odd cases the rebuild must
// handle, a host that records what the rebuild did to the main window, and
// readers of the files it wrote.
#pragma once

#include "core/gradenames.h"
#include "core/rebuild.h"
#include "core/staffregister.h"
#include "platform/db/db.h"
#include "sample.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace rebuildtest {

using zan::db::Value;

// A host that records every call.
class RecordingHost : public zan::core::RebuildHost {
public:
    struct Message {
        QString text, title;
        int value = 0;  // where the bar stood when it was told
    };
    QList<Message> messages;
    QStringList progressTexts;
    QList<int> maxima;
    QList<int> valuesBeforeMaximum;  // where the bar stood when each walk began
    int value = 0;
    int valueCalls = 0;
    int eventsProcessed = 0;
    int eventsWithToolbarEnabled = 0;
    bool toolbarEnabled = true;
    bool busy = false;
    bool barVisible = false;
    bool iconHidden = false;
    bool ended = false;
    int released = 0;
    int replaced = 0;
    std::function<void()> onEvents;
    std::function<void()> onRelease;

    void hideRebuildIcon() override { iconHidden = true; }
    void setToolbarEnabled(bool e) override { toolbarEnabled = e; }
    void setBusyPointer(bool b) override { busy = b; }
    void setProgressVisible(bool v) override { barVisible = v; }
    void setProgressMaximum(int m) override
    {
        maxima << m;
        valuesBeforeMaximum << value;
    }
    void setProgressValue(int v) override
    {
        value = v;
        ++valueCalls;
    }
    void setProgressText(const QString& t) override { progressTexts << t; }
    void processEvents() override
    {
        ++eventsProcessed;
        if (toolbarEnabled)
            ++eventsWithToolbarEnabled;
        if (onEvents)
            onEvents();
    }
    void message(const QString& text, const QString& title) override { messages << Message{text, title, value}; }
    void releaseSchoolFolder() override
    {
        ++released;
        if (onRelease)
            onRelease();
    }
    void repointSchoolFolder() override { ++replaced; }
    void endProgram() override { ended = true; }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const Message& m : messages)
            out << m.text;
        return out;
    }
};

// A program folder in a temporary folder, with copies of the built templates.
struct ProgramFolder {
    QTemporaryDir dir;
    QString path;
    QString ministry;
    zan::GradeClassNames names;
    zan::CodeLookups lookups;
    QString counsellor = QStringLiteral("  سعد المرشد  ");

    ProgramFolder()
    {
        path = dir.path() + QStringLiteral("/program");
        QDir().mkpath(path + QStringLiteral("/a"));
        for (const QString& t : templates())
            QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/") + t, path + QLatin1Char('/') + t);
        ministry = dir.path() + QStringLiteral("/mbaref.mdb");
    }

    static QStringList templates()
    {
        return {QStringLiteral("master.mdd"), QStringLiteral("school.mdd"), QStringLiteral("gma.mdd"),
                QStringLiteral("gma1.mdd"), QStringLiteral("gma2.mdd"), QStringLiteral("gma3.mdd")};
    }
    QString school() const { return path + QStringLiteral("/a"); }
    QString file(const QString& name) const { return school() + QLatin1Char('/') + name; }

    zan::core::RebuildInput input() const
    {
        zan::core::RebuildInput in;
        in.ministryDb = ministry;
        in.programFolder = path;
        in.schoolLetter = QStringLiteral("a");
        in.counsellorName = counsellor;
        in.names = &names;
        in.lookups = &lookups;
        in.progressIntervalMs = 0;  // every progress step reaches the host
        return in;
    }

    zan::core::RebuildResult rebuild(RecordingHost& host) const
    {
        zan::core::Rebuild r(input(), host);
        return r.getinf();
    }

    // Grade and class names as the main window reads them from the ministry tables.
    void readNames()
    {
        auto db = zan::db::Database::open(ministry, zan::db::Database::Mode::ReadOnly);
        names.clear();
        zan::readGradeNames(*db->openRecordset(QStringLiteral("st_sofoof")), names);
        zan::readClassNames(*db->openRecordset(QStringLiteral("st_fosool")), names);
    }
};

// A new ministry database with the school's and the year's rows, in a
// transaction until the caller commits.
inline std::unique_ptr<zan::sample::FixtureDb> createMinistry(const ProgramFolder& p)
{
    auto m = zan::sample::FixtureDb::create(p.ministry);
    m->begin();
    m->addSchool("مدرسة النور الابتدائية", "0114561234", "0114561235");
    m->addYear("1431/1432", "سعد محمد");
    return m;
}

// The fixture school: grades in an order where the row position differs
// from the grade number, a grade without classes, a class 21, duplicate and
// incomplete names, students who left.
inline void writeFixtureMinistry(ProgramFolder& p)
{
    auto m = createMinistry(p);
    m->addGrade(1, "الاول", 2);
    m->addGrade(3, "الثالث", 1);
    m->addGrade(2, "الثاني", 1);
    m->addGrade(5, "الخامس", 0);
    m->addClass(1, 1, "أ");
    m->addClass(1, 2, "ب");
    m->addClass(3, 1, "أ");
    m->addClass(2, 1, "أ");
    m->addClass(5, 1, "أ");
    m->addClass(2, 21, "خاص");
    const QStringList same = {"محمد", "عبدالله", "سعد", "القحطاني"};
    m->addStudent("1001", same, 1, 1,
                  {{"walyalamrnam", "عبدالله سعد"}, {"silatalgrabh", "الاب"}, {"tel_n1", "0114"}, {"MobileNo", "0555"},
                   {"tel_n2", "0116"}, {"gribaltalib", "خالد"}, {"tel_n3", "0117"}, {"hawihnum1", "1020"},
                   {"date3_y", "1430"}, {"date3_m", "5"}, {"date3_d", "7"}, {"masdar1", "الرياض"},
                   {"miladh_y", "1425"}, {"miladh_m", "1"}, {"miladh_d", "2"}, {"makan", "جدة"}, {"gnsiyah", 1},
                   {"halatalgaid", 1}});
    m->addStudent("1002", same, 1, 1, {{"halatalgaid", 2}});
    m->addStudent("1003", same, 1, 2, {{"halatalgaid", 3}});
    m->addStudent("1004", {"خالد", "علي", "حسن", QString()}, 1, 2, {{"halatalgaid", 4}});
    m->addStudent("1005", {"سالم", "فهد", "ناصر", "الدوسري"}, 3, 1,
                  {{"date3_y", "1430"}, {"date3_d", "7"}, {"halatalgaid", 5}, {"gnsiyah", 2}});
    m->addStudent("1006", {"فيصل", "سعد", "علي", "الشهري"}, 2, 21);
    m->addStudent("1007", {"نايف", "سعد", "علي", "الشهري"}, 5, 1);
    m->addStudent("1008", {"عمر", "سعد", "علي", "الشهري"}, 1, 1, {{"alshobah", 2}});
    m->addStudent("1011", {"زياد", "سعد", "علي", "الشهري"}, 1, 1, {{"all1", QVariant()}});
    m->addStudent("1012", {"ماجد", "سعد", "علي", "الشهري"}, 2, 0);
    m->commit();
    m->close();
    p.lookups.nationalityNames.set(1, "سعودي");
    p.lookups.nationalityNames.set(2, "مصري");
    p.readNames();
}

// The rows of a table by position, Null shown as "<null>".
inline QList<QStringList> tableRows(const QString& path, const QString& table, int from, int to)
{
    auto db = zan::db::Database::open(path, zan::db::Database::Mode::ReadOnly);
    auto rs = db->openRecordset(table);
    QList<QStringList> out;
    while (!rs->eof()) {
        QStringList row;
        for (int i = from; i <= to; ++i) {
            const Value v = rs->field(i);
            row << (v.isNull() ? QStringLiteral("<null>") : v.toText());
        }
        out << row;
        rs->moveNext();
    }
    db.reset();
    zan::db::Database::release(path);
    return out;
}

inline QList<QStringList> nameRows(const QString& path) { return tableRows(path, QStringLiteral("NAME"), 1, 17); }

inline QStringList column(const QList<QStringList>& rows, int index)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.value(index);
    return out;
}

// Files of a folder (names, sorted) and a digest of their bytes.
inline QStringList filesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

inline QByteArray digestOf(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : filesOf(folder)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly)) {
            h.addData(name.toUtf8());
            h.addData(f.readAll());
        }
    }
    return h.result();
}

}  // namespace rebuildtest
