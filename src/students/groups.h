// The school's student groups of three kinds (exam committees, guidance
// groups, societies) as they are kept on disk, without any window.
//
// Each kind has a group database of its own in the school folder (gma1.mdb,
// gma2.mdb, gma3.mdb) with two tables whose fields are taken by position:
//  - bean, one row per group: 0 name, 1 location, 2 supervisor;
//  - gma, one row per membership: 0 the student's name, 1 the class as
//    "<grade>-<class>", 2 the group's name.
// A student is known by name alone and a membership names its group by the
// group's name; names are compared without blanks at their ends.
//
// In exam committees and societies a student belongs to one group of the
// kind at the most (the one-group rule); in guidance to any number of them.
//
// The group lists print from the print table PRINTREPORT of gma.mdb
// (0 name, 1 class, 2 group, 3 location, 4 supervisor), emptied and filled
// anew before each print.
//
// Promises:
//  - Every change (adding, removing, emptying, saving, deleting a group, the
//    print table's refill) is one transaction: all of it is written or none.
//  - Under the one-group rule a student is never written into a second
//    group: adding a name that some group of the kind already holds adds
//    nothing for it and says so in the result.
//  - Deleting a group leaves no membership of it behind.
//  - Failures of the database layer are thrown as db::Error.
#pragma once

#include "platform/db/db.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zan::word {
class Application;
class Document;
}  // namespace zan::word

namespace zan::students {

enum class GroupKind { ExamCommittees, Guidance, Societies };

struct GroupKindInfo {
    GroupKind kind;
    QString button;           // the window's button of the kind
    QString caption;          // the button's caption
    QString database;         // the group database in the school folder
    QString title;            // the title on all three tabs
    QString groupListReport;  // under the program folder
    QString classListReport;
    QColor colour;            // the button's, and the members tab title's, background
};

const GroupKindInfo& groupKind(GroupKind kind);
QList<GroupKind> groupKinds();

// The guidance title: the several-groups rule holds exactly while the
// groups tab shows it.
QString guidanceTitle();  // "ارشـــــــاد"
inline bool severalGroupsRule(const QString& groupsTabTitle)
{
    return groupsTabTitle == guidanceTitle();
}

// The print database in the school folder, "gma.mdb", and the cards report
// of every kind, "GMA\gma.rpt".
QString printDatabase();
QString cardsReport();

// The class of a membership: the trimmed grade name, "-", the trimmed class name.
QString memberClass(const QString& grade, const QString& cls);

struct Group {
    QString name, location, supervisor;  // as stored; Null reads ""
};

struct Membership {
    QString name, cls, group;
};

// What an add did.
struct AddResult {
    QStringList added;         // written, in the order given
    QStringList inThisGroup;   // already members of the group: nothing written
    QStringList inOtherGroup;  // one-group rule: already in another group of the kind
};

// What a save did.
enum class SaveOutcome {
    Added,    // a new group
    Changed,  // the group of that name took the new location and supervisor
    NoName,   // an empty name and no group of an empty name: nothing written
};

// One kind's group database.
class GroupDatabase {
public:
    explicit GroupDatabase(std::shared_ptr<db::Database> database);

    db::Database& database() const { return *m_db; }

    // bean in table order.
    QList<Group> groups() const;
    // The first (or the last) group whose trimmed name is the trimmed `name`.
    std::optional<Group> firstGroup(const QString& name) const;
    std::optional<Group> lastGroup(const QString& name) const;

    // Every membership in table order.
    QList<Membership> memberships() const;
    // The names of the members of a group (trimmed group names compared), in
    // table order.
    QStringList members(const QString& group) const;
    // The trimmed names that some group of the kind holds.
    QSet<QString> takenNames() const;

    // Adds the students `names` of class `cls` to `group`, each trimmed; a
    // name already in the group is passed over, and under the one-group rule
    // so is a name in any other group of the kind.
    AddResult addMembers(const QStringList& names, const QString& cls, const QString& group, bool oneGroup);
    // Removes the memberships of `names` in `group`; returns the rows removed.
    int removeMembers(const QStringList& names, const QString& group);
    // Every membership of `group`, or of every group.
    int emptyGroup(const QString& group);
    int emptyAll();

    // Saves a group: the first group whose trimmed name is the trimmed
    // `name` takes the location and supervisor, or a new group is added.
    // Texts are stored without blanks at their ends.
    SaveOutcome saveGroup(const QString& name, const QString& location, const QString& supervisor);
    // Deletes every group of the trimmed name with all its memberships.
    void deleteGroup(const QString& name);

private:
    QString field(const QString& table, int position) const;

    std::shared_ptr<db::Database> m_db;
};

// ---------------------------------------------------------------- lists

enum class PrintLayout {
    GroupList,  // the members of one group with their classes
    ClassList,  // the students of one class with their groups
    Cards,      // a card for each member of one group
};

struct PrintRow {
    QString name, cls, group, location, supervisor;
    bool operator==(const PrintRow& o) const
    {
        return name == o.name && cls == o.cls && group == o.group && location == o.location &&
               supervisor == o.supervisor;
    }
};

// The report of a layout for a kind, under the program folder ("GMA\gma5.rpt").
QString printReport(GroupKind kind, PrintLayout layout);

// The rows a print shows.  Group list and cards: the memberships of the
// group `choice` in table order, each with the location and supervisor
// (trimmed) of the last group of that name.  Class list: the memberships of
// the class `choice` ("<grade>-<class>"), location and supervisor empty.
QList<PrintRow> printRows(const GroupDatabase& groups, PrintLayout layout, const QString& choice);

// Empties PRINTREPORT of the print database and writes `rows` into it.
void writePrintTable(db::Database& print, const QList<PrintRow>& rows);

// ---------------------------------------------------------------- Word

// The heading cells of the Word list.
QStringList wordListHeadings();  // " تسلسل", " اسم الطالب"
// The width of the group's title line: the blanks before the name are this
// less the name's length, never below zero.
inline constexpr int WordListTitleWidth = 75;

// Writes the Word list of a group into a new document of `app`: the kingdom
// and ministry lines and the school name in bold right-to-left text, the
// group's line, and a bordered table of the members' running numbers and
// names (at least two rows under the headings).  The caller shows it.
word::Document& writeGroupWordList(word::Application& app, const QString& schoolName, const QString& group,
                                   const QStringList& members);

}  // namespace zan::students
