// The rebuild of a school's working databases from the ministry database.
//
// It turns the ministry data into the program's own files in the school
// folder (<program folder>/<key>): school.mdb (school-info row, staff
// register, salary scale, counts row, the school's own tables), the four
// group databases, and one student-list database per class, per grade and
// for the whole school, each holding its enrolled students in table NAME.
// Every report and list of the program reads these files.
//
// Promises:
//  - The school's data are never lost: the new set is built in a folder
//    beside the school folder (<key>.new), the school's own databases
//    (school.mdb, gma*.mdb) are carried over from the old set, the shipped
//    templates (*.mdd) are only read, and the folders are swapped only when
//    the whole rebuild succeeded.  On failure the old set stays as it was and
//    the user is told, in Arabic, what failed and why.
//  - A program stopped at any point (a kill, a power cut between two file
//    operations) leaves either the old set or the new one complete: the
//    finished set is first renamed <key>.ready, and recoverSchoolFolder()
//    finishes or undoes an interrupted swap at the next start, before
//    anything else touches the school folder.  A .old is removed only while
//    a complete school folder stands beside it.
//  - The ministry database is read, never written; a ministry database that
//    lacks a table or field the rebuild reads is refused before anything is
//    touched, naming what is missing.
//  - A student is never stored in another class's list; students left out
//    of a list are reported in one message at the end.
//  - Progress goes to the host (bar, progress text, pending events) a few
//    times a second, not for every row; the toolbar is disabled meanwhile so
//    that nothing runs nested inside.
//  - Memory does not grow with the rows' contents: the students are read
//    once, in table order, into a scratch database of the new set, and each
//    list is filled from it in one statement and one transaction.
//
// The engine knows nothing of windows: what it does to the main window goes
// through RebuildHost, so it is tested with a recording host.
#pragma once

#include "core/schooldata.h"
#include "platform/db/db.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace zan::core {

// What the rebuild does to the main window.
class RebuildHost {
public:
    virtual ~RebuildHost() = default;

    virtual void hideRebuildIcon() = 0;                 // Image11, for the rest of the run
    virtual void setToolbarEnabled(bool enabled) = 0;
    virtual void setBusyPointer(bool busy) = 0;         // hourglass / default pointer
    virtual void setProgressVisible(bool visible) = 0;  // the bar
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    // Label4: its change puts the text into the window caption.
    virtual void setProgressText(const QString& text) = 0;
    virtual void processEvents() = 0;
    // A right-aligned warning box with an OK button.
    virtual void message(const QString& text, const QString& title) = 0;
    // Closes every binding of the window on the school folder's files, so
    // that the folder can be replaced; repointSchoolFolder() points them at
    // the folder again, after the swap or after a swap that failed.
    virtual void releaseSchoolFolder() = 0;
    virtual void repointSchoolFolder() = 0;
    // After a forbidden character in a grade or class name.
    virtual void endProgram() = 0;
};

struct RebuildInput {
    QString ministryDb;      // native path of the ministry database
    QString programFolder;   // native path; templates *.mdd live here
    QString schoolLetter;    // the school key: the school folder's name
    QString counsellorName;  // SchoolSettings, as stored (trimmed here)
    const GradeClassNames* names = nullptr;
    const CodeLookups* lookups = nullptr;
    // How often the progress is handed to the host, in milliseconds; 0 hands
    // over every step (tests that follow each progress text).
    int progressIntervalMs = 150;
};

// The progress of a walk on the host, redrawn a few times a second rather
// than for every row: the bar's value and the progress text are kept and
// handed over, with a turn of the event loop, once the interval has passed,
// at the first step of a walk and when it ends.
class RebuildProgress {
public:
    RebuildProgress(RebuildHost& host, int intervalMs);
    // A new walk: the bar's maximum, value 0.
    void start(int maximum);
    // The progress text of the row now handled (Label4).
    void setText(const QString& text);
    // The point where the window may process pending events.
    void tick();
    // One row done: the bar moves by one.
    void step();
    int value() const { return m_value; }
    // Whether the next tick() hands over: a caller may then make the text.
    bool due() const;
    void setInterval(int ms) { m_interval = ms; }
    // Hands the value and the text over now (the end of a walk).
    void flush();

private:
    void handOver(bool events);

    RebuildHost& m_host;
    int m_interval;
    int m_value = 0;
    int m_shownValue = -1;
    QString m_text;
    bool m_textChanged = false;
    bool m_fresh = true;
    QElapsedTimer m_clock;
};

// A student that a list does not hold.
struct LeftOutStudent {
    QString number;  // numberh
    QString name;    // the name parts that exist
    int grade = 0;
    int cls = 0;
};

struct RebuildResult {
    enum class Outcome {
        Done,          // the new set is in place
        Failed,        // nothing changed; failure says what failed
        ProgramEnded,  // a grade or class name cannot be a file name
    };
    Outcome outcome = Outcome::Failed;
    QString failure;
    QList<LeftOutStudent> inNoList;        // grade or class without a name
    QList<LeftOutStudent> inNoClassList;   // class without a file (0, 21 and above)
    int duplicates = 0;                    // rows refused as a second equal name
    int staffRows = 0;
    // Told after a rebuild that succeeded: what could not be tidied away
    // (an old set the system refused to remove), with its cause.
    QStringList notes;
    bool ok() const { return outcome == Outcome::Done; }
};

// What recoverSchoolFolder() found and did.
struct FolderRecovery {
    bool restored = false;  // an interrupted swap was finished or undone
    QString failure;        // Arabic, naming the folder and the cause; empty when all went well
    bool ok() const { return failure.isEmpty(); }
};
// Puts a complete set back in the school folder's place after a rebuild
// that was stopped during its swap: the finished new set (<key>.ready) when
// there is one, else the old set (<key>.old) when the school folder is
// missing or holds no working databases.  With `removeLeftovers`, a .old
// beside a complete school folder and a .ready that lost to it are removed
// (each removal checked); without, only renames are made.  Run at start-up
// before anything touches the school folder, and by every rebuild.
FolderRecovery recoverSchoolFolder(const QString& schoolFolderNative, bool removeLeftovers);
// What a start does to the school folder of `key` before anything looks at
// it: recoverSchoolFolder() without removals, the folder made, and copies of
// files into it stopped by a kill (the group databases from the floppy
// disk, the pupils' ranks) finished or dropped (win::recoverFileSets).  The
// folder is named exactly as the rebuild writes it
// (zan::schoolFolderPath), never by another folder that differs from it
// only in case.  `programFolder` native.
FolderRecovery openSchoolFolder(const QString& programFolder, const QString& key);

// The ministry tables and fields the rebuild reads, by table.
const QList<QPair<QString, QStringList>>& ministryFieldsRead();

// One ministry table read in table order; a field the table lacks reads as Null.
struct TableRows {
    QStringList fields;
    QVector<QVector<db::Value>> rows;
    int column(const QString& field) const { return int(fields.indexOf(field)); }
};
TableRows readTable(db::Database& database, const QString& table, const QStringList& fields);

// "INSERT INTO <table> (<fields>) VALUES (?, ...)".
QString insertSql(const QString& table, const QStringList& fields);

// Inserts one row with `sql` (an INSERT of `fields` in order).  A value that
// its field refuses (too long, wrong type) leaves that field empty and the
// row is stored without it; false when a unique index refuses the row.
// Any other failure throws.
bool insertRow(db::Database& database, const QString& sql, QList<db::Value>& values, const QStringList& fields);

// Values written by the rebuild, shared with the staff register.
namespace rebuildvalues {
// year "/" month "/" day, or Null when a part is Null.
db::Value hijriDate(const db::Value& y, const db::Value& m, const db::Value& d);
// The four name parts joined with single blanks; Null when one is Null.
db::Value fullName(const db::Value& n1, const db::Value& n2, const db::Value& n3, const db::Value& n4);
// The parts that exist, joined with single blanks (progress texts, reports).
QString shownName(const db::Value& n1, const db::Value& n2, const db::Value& n3, const db::Value& n4);
// A code as a whole number: VB's Val of it, rounded as CLng rounds; false
// for Null or a value that is no finite number.
bool codeOf(const db::Value& v, qint64* code);
}  // namespace rebuildvalues

// Message texts shown by the rebuild.
namespace rebuildtexts {
extern const QString lineBreak;  // line feed, then carriage return
QString confirmTitle();
QString confirmText();
QString duplicateText(const QString& progressText);
QString badNameText(bool gradeName);
QString attentionTitle();
}  // namespace rebuildtexts

class StaffRegister;

class Rebuild {
public:
    Rebuild(RebuildInput input, RebuildHost& host);
    ~Rebuild();

    // The rebuild itself.
    RebuildResult getinf();

    // Working values of the file-making loop, read by the name checks.
    int rebuildGrade = 0;
    int rebuildClass = 0;
    // One row per row of the ministry grade table: class count, grade name,
    // pupil count.
    struct GradeStat {
        qint64 classCount = 0;
        QString name;
        qint64 pupils = 0;
    };
    QVector<GradeStat> gradeStats;

    // The file-name checks (no / < > \ ? * : |); false after the message,
    // when the program must end.
    bool badname();  // the grade name (rebuildGrade, 0) can name a file
    bool namebad();  // the class name (rebuildGrade, rebuildClass) can name a file
    // The counts row FOSEL.
    void ahs();

    // Native paths of the school folder and of the new set beside it; empty
    // until the school key was accepted.
    const QString& schoolFolder() const { return m_schoolFolder; }
    const QString& newFolder() const { return m_newFolder; }

private:
    struct Failure {
        QString text;
    };
    struct ListFile;
    struct Walked;
    enum Pass { ClassPass, GradePass, SchoolPass };
    // The staging rows' column that holds a pass's list.
    static const QString& stagingColumn(Pass pass);

    void fail(const QString& text);
    bool nameHasForbiddenChar(const QString& name) const;
    void checkMinistryFields();
    void prepareNewFolder();
    void carryOver();
    void checkCarried(const QString& own, const QString& copy);
    void writeSchoolInfo();
    bool makeListFiles();
    void openStaging();
    void studentPasses();
    void readStudents();
    void findRepeatedNames();
    int listOf(const Walked& w, Pass pass) const;
    QString nameOf(const Walked& w) const;
    LeftOutStudent leftOut(const Walked& w);
    void walk(Pass pass);
    void writeLists(Pass pass);
    void writeList(ListFile& file, Pass pass);
    void dropStaging();
    void swapFolders();
    void reportLeftOut(const RebuildResult& result);
    void finish();

    RebuildInput m_in;
    QString m_schoolFolder;
    QString m_newFolder;
    RebuildHost& m_host;
    RebuildProgress m_progress;
    std::shared_ptr<db::Database> m_ministry;
    std::shared_ptr<db::Database> m_school;   // school.mdb of the new set
    std::shared_ptr<db::Database> m_staging;  // the students' rows, read once
    QString m_stagingPath;
    std::unique_ptr<StaffRegister> m_staff;
    RebuildResult m_result;

    std::vector<Walked> m_walked;            // enrolled students, in table order
    QByteArray m_names;                      // their full names, one after another
    QVector<ListFile*> m_files;              // owned; in the order made
    QHash<QString, ListFile*> m_fileByName;  // lower-case file name
    QHash<int, ListFile*> m_gradeFiles;      // grade -> <grade>.mdb
    QHash<int, ListFile*> m_classFiles;      // grade * 100 + class
    ListFile* m_allFile = nullptr;
};

}  // namespace zan::core
