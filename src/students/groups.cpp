// The group databases, the print table and the Word list (see groups.h).
#include "students/groups.h"

#include "core/output/wordsheet.h"
#include "platform/word/word.h"

#include <algorithm>

namespace zan::students {

using db::Value;
using db::vb::Trim;

namespace {

// Fields of both tables are addressed by position: bean rows hold name, location and supervisor;
// gma rows hold student name, class and group.
const QString Bean = QStringLiteral("bean");
const QString Gma = QStringLiteral("gma");
const QString PrintTable = QStringLiteral("PRINTREPORT");

// The stretched letter (tatweel) that draws the titles of two kinds wide.
QString stretched(const QString& head, int count, const QString& tail)
{
    // For example, stretched("ارش", 7, "اد") puts seven tatweel letters between the two parts.
    return head + QString(count, QChar(0x0640)) + tail;
}

QList<GroupKindInfo> makeKinds()
{
    // groupKind indexes this list by int(kind), so the entries follow the order of GroupKind's
    // values.
    return {
        {GroupKind::ExamCommittees, QStringLiteral("Command14"), QStringLiteral(" الاختبارات"),
         QStringLiteral("gma1.mdb"), QStringLiteral("لجان الاختبارات"), QStringLiteral("GMA\\gma5.rpt"),
         QStringLiteral("GMA\\gma6.rpt"), QColor(0xc6, 0xdc, 0xf5)},
        {GroupKind::Guidance, QStringLiteral("Command15"), QStringLiteral("ارشاد"), QStringLiteral("gma2.mdb"),
         stretched(QStringLiteral("ارش"), 7, QStringLiteral("اد")), QStringLiteral("GMA\\gma3.rpt"),
         QStringLiteral("GMA\\gma4.rpt"), QColor(0xf8, 0xdc, 0xb4)},
        {GroupKind::Societies, QStringLiteral("Command13"), QStringLiteral("جمعيات"), QStringLiteral("gma3.mdb"),
         stretched(QStringLiteral("جمعي"), 6, QStringLiteral("ات")), QStringLiteral("GMA\\gma1.rpt"),
         QStringLiteral("GMA\\gma2.rpt"), QColor(0xe1, 0xd0, 0xf0)},
    };
}

const QList<GroupKindInfo>& kinds()
{
    // Built once, on first use.
    static const QList<GroupKindInfo> all = makeKinds();
    return all;
}

QString text(const Value& v)
{
    return v.toText();
}

}  // namespace

const GroupKindInfo& groupKind(GroupKind kind)
{
    return kinds().at(int(kind));
}

QList<GroupKind> groupKinds()
{
    return {GroupKind::ExamCommittees, GroupKind::Guidance, GroupKind::Societies};
}

QString guidanceTitle()
{
    return groupKind(GroupKind::Guidance).title;
}

QString printDatabase()
{
    return QStringLiteral("gma.mdb");
}

QString cardsReport()
{
    return QStringLiteral("GMA\\gma.rpt");
}

QString memberClass(const QString& grade, const QString& cls)
{
    // Both parts are trimmed first: " 2 " and "A " give "2-A".
    return Trim(grade) + QLatin1Char('-') + Trim(cls);
}

// ---------------------------------------------------------------- GroupDatabase

GroupDatabase::GroupDatabase(std::shared_ptr<db::Database> database) : m_db(std::move(database)) {}

QString GroupDatabase::field(const QString& table, int position) const
{
    const db::TableDef def = m_db->tableDef(table);
    // A position past the table's last field throws NoSuchField; the name returned is already
    // quoted for SQL.
    if (position >= def.fields.size())
        throw db::Error(db::ErrorKind::NoSuchField, QStringLiteral("field %1 of %2").arg(position).arg(table),
                        m_db->path(), table);
    return db::Database::quoteId(def.fields.at(position).name);
}

QList<Group> GroupDatabase::groups() const
{
    QList<Group> out;
    // Every bean row in read order, fields taken untrimmed.
    auto rs = m_db->openRecordset(Bean);
    for (; !rs->eof(); rs->moveNext())
        out.append({text(rs->field(0)), text(rs->field(1)), text(rs->field(2))});
    return out;
}

std::optional<Group> GroupDatabase::firstGroup(const QString& name) const
{
    const QString wanted = Trim(name);
    // Names are compared trimmed; with duplicate names this returns the first read, while
    // lastGroup returns the last read.
    for (const Group& g : groups())
        if (Trim(g.name) == wanted)
            return g;
    return std::nullopt;
}

std::optional<Group> GroupDatabase::lastGroup(const QString& name) const
{
    const QString wanted = Trim(name);
    std::optional<Group> found;
    for (const Group& g : groups())
        if (Trim(g.name) == wanted)
            found = g;
    return found;
}

QList<Membership> GroupDatabase::memberships() const
{
    QList<Membership> out;
    auto rs = m_db->openRecordset(Gma);
    for (; !rs->eof(); rs->moveNext())
        out.append({text(rs->field(0)), text(rs->field(1)), text(rs->field(2))});
    return out;
}

// Matching is on the trimmed group, but the names come back as stored, untrimmed.
QStringList GroupDatabase::members(const QString& group) const
{
    const QString wanted = Trim(group);
    QStringList out;
    for (const Membership& m : memberships())
        if (Trim(m.group) == wanted)
            out << m.name;
    return out;
}

QSet<QString> GroupDatabase::takenNames() const
{
    QSet<QString> out;
    for (const Membership& m : memberships())
        out.insert(Trim(m.name));
    return out;
}

AddResult GroupDatabase::addMembers(const QStringList& names, const QString& cls, const QString& group,
                                    bool oneGroup)
{
    AddResult result;
    const QString groupName = Trim(group);
    // Memberships are read inside the transaction that writes, so the checks see the same table
    // the inserts change.
    db::Transaction t(*m_db);
    // Who is where, read inside the transaction that writes.
    QSet<QString> here, elsewhere;
    for (const Membership& m : memberships())
        (Trim(m.group) == groupName ? here : elsewhere).insert(Trim(m.name));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                               .arg(db::Database::quoteId(Gma), field(Gma, 0), field(Gma, 1), field(Gma, 2));
    for (const QString& raw : names) {
        const QString name = Trim(raw);
        // Because each added name goes into here, a name listed twice is added once and reported
        // once in inThisGroup.
        if (here.contains(name)) {
            result.inThisGroup << name;
            continue;
        }
        // With oneGroup false, a student may join several groups.
        if (oneGroup && elsewhere.contains(name)) {
            result.inOtherGroup << name;
            continue;
        }
        // The class is written as given, while the name and group are trimmed.
        m_db->execute(insert, {Value(name), Value(cls), Value(groupName)});
        here.insert(name);
        result.added << name;
    }
    t.commit();
    return result;
}

int GroupDatabase::removeMembers(const QStringList& names, const QString& group)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE Trim(%2) = ? AND Trim(%3) = ?")
                            .arg(db::Database::quoteId(Gma), field(Gma, 0), field(Gma, 2));
    int removed = 0;
    db::Transaction t(*m_db);
    // Matches on trimmed name and group; the total sums the rows each delete reports.
    for (const QString& name : names)
        removed += m_db->execute(sql, {Value(Trim(name)), Value(Trim(group))});
    t.commit();
    return removed;
}

int GroupDatabase::emptyGroup(const QString& group)
{
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE Trim(%2) = ?").arg(db::Database::quoteId(Gma), field(Gma, 2));
    db::Transaction t(*m_db);
    const int removed = m_db->execute(sql, {Value(Trim(group))});
    t.commit();
    return removed;
}

int GroupDatabase::emptyAll()
{
    db::Transaction t(*m_db);
    // Clears the memberships of every group in this database; the groups themselves stay.
    const int removed = m_db->execute(QStringLiteral("DELETE FROM %1").arg(db::Database::quoteId(Gma)));
    t.commit();
    return removed;
}

SaveOutcome GroupDatabase::saveGroup(const QString& name, const QString& location, const QString& supervisor)
{
    const QString wanted = Trim(name);
    db::Transaction t(*m_db);
    auto rs = m_db->openRecordset(Bean);
    // The first bean row whose trimmed name matches is edited; a blank name with no matching row
    // returns NoName before anything is written.
    const bool found = rs->findFirst([&](const db::Recordset& r) { return Trim(r.field(0).toText()) == wanted; });
    if (!found && wanted.isEmpty())
        return SaveOutcome::NoName;
    if (found)
        rs->edit();
    else
        rs->addNew();
    // Stored trimmed so later trimmed lookups find it.
    rs->setField(0, Value(wanted));
    rs->setField(1, Value(Trim(location)));
    rs->setField(2, Value(Trim(supervisor)));
    rs->update();
    t.commit();
    return found ? SaveOutcome::Changed : SaveOutcome::Added;
}

void GroupDatabase::deleteGroup(const QString& name)
{
    const QString wanted = Trim(name);
    db::Transaction t(*m_db);
    // The group and all its memberships go in one transaction.
    m_db->execute(QStringLiteral("DELETE FROM %1 WHERE Trim(%2) = ?").arg(db::Database::quoteId(Bean), field(Bean, 0)),
                  {Value(wanted)});
    m_db->execute(QStringLiteral("DELETE FROM %1 WHERE Trim(%2) = ?").arg(db::Database::quoteId(Gma), field(Gma, 2)),
                  {Value(wanted)});
    t.commit();
}

// ---------------------------------------------------------------- lists

QString printReport(GroupKind kind, PrintLayout layout)
{
    // Cards use the one report shared by all three kinds.
    switch (layout) {
    case PrintLayout::GroupList: return groupKind(kind).groupListReport;
    case PrintLayout::ClassList: return groupKind(kind).classListReport;
    case PrintLayout::Cards: break;
    }
    return cardsReport();
}

QList<PrintRow> printRows(const GroupDatabase& groups, PrintLayout layout, const QString& choice)
{
    const QString wanted = Trim(choice);
    QList<PrintRow> rows;
    // A class list matches the trimmed class and carries no location or supervisor.
    if (layout == PrintLayout::ClassList) {
        for (const Membership& m : groups.memberships())
            if (Trim(m.cls) == wanted)
                rows.append({m.name, m.cls, m.group, {}, {}});
        return rows;
    }
    // Other layouts take location and supervisor from the last group of that name; with none found
    // they stay empty.
    const std::optional<Group> group = groups.lastGroup(wanted);
    const QString location = group ? Trim(group->location) : QString();
    const QString supervisor = group ? Trim(group->supervisor) : QString();
    for (const Membership& m : groups.memberships())
        if (Trim(m.group) == wanted)
            rows.append({m.name, m.cls, m.group, location, supervisor});
    return rows;
}

void writePrintTable(db::Database& print, const QList<PrintRow>& rows)
{
    const db::TableDef def = print.tableDef(PrintTable);
    // Only the first five fields are used, by position; fewer than five throws before anything is
    // deleted.
    if (def.fields.size() < 5)
        throw db::Error(db::ErrorKind::NoSuchField, QStringLiteral("PRINTREPORT needs five fields"), print.path(),
                        PrintTable);
    QStringList fields;
    for (int i = 0; i < 5; ++i)
        fields << db::Database::quoteId(def.fields.at(i).name);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)")
                               .arg(db::Database::quoteId(PrintTable), fields.join(QStringLiteral(", ")));
    db::Transaction t(print);
    // The old rows are deleted inside the same transaction, so the table holds only this list.
    print.execute(QStringLiteral("DELETE FROM %1").arg(db::Database::quoteId(PrintTable)));
    for (const PrintRow& r : rows)
        print.execute(insert, {Value(r.name), Value(r.cls), Value(r.group), Value(r.location), Value(r.supervisor)});
    t.commit();
}

// ---------------------------------------------------------------- Word

QStringList wordListHeadings()
{
    return {QStringLiteral(" تسلسل"), QStringLiteral(" اسم الطالب")};
}

word::Document& writeGroupWordList(word::Application& app, const QString& schoolName, const QString& group,
                                   const QStringList& members)
{
    word::Document& doc = app.documents().add();
    // The document takes the trimmed group name, or "مجموعة" when it is blank.
    doc.setName(Trim(group).isEmpty() ? QStringLiteral("مجموعة") : Trim(group));
    word::Selection& sel = doc.activeWindow().selection();

    sel.font().setBoldBi(true);
    for (const QString& line : {QStringLiteral("المملكة العربية السعودية"), QStringLiteral(" وزارة التربية والتعليم "),
                                schoolName}) {
        sel.insertAfter(line);
        sel.insertParagraphAfter();
    }
    sel.insertParagraphAfter();
    sel.insertParagraphAfter();

    // Leading blanks from TitleBlanks for WordListTitleWidth place the group title on its line.
    const int blanks = output::TitleBlanks(WordListTitleWidth, {group});
    sel.insertAfter(QString(blanks, QLatin1Char(' ')) + group);
    sel.insertParagraphAfter();
    sel.insertParagraphAfter();
    sel.endOf();

    // The headings and at least two rows under them: a group of one member
    // shows an empty row after it, a group of none two.
    word::Table table = output::WordTable(doc, wordListHeadings());
    const int rows = std::max(2, int(members.size()));
    for (int i = 0; i < rows; ++i)
        table.rows().add();
    for (int i = 0; i < members.size(); ++i) {
        // Row 1 holds the headings, so member i goes in row i+2: three members fill rows 2 to 4.
        table.cell(i + 2, 1).range().setText(QString::number(i + 1));
        table.cell(i + 2, 2).range().setText(members.at(i));
    }
    // Only the heading row is shaded.
    table.rows().item(1).shading().setBackgroundPatternColor(output::HeadingShade);
    return doc;
}

}  // namespace zan::students
