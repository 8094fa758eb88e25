/*
 * Turns a report file, HTML carrying mustache tags, into the HTML of a page, and reads the page's
 * paper, orientation, margins and footer from its meta tags. load reads the file, fromText keeps
 * its text and page setup, and render parses the text with the kainjow engine on each call and
 * fills it through a ReportContext. The context resolves each name only when the engine asks for
 * it, building a table's rows on first use and caching them per table. The addresses of those
 * built rows key a map back to their table and row number, which the group references and error
 * messages depend on.
 */
#include "platform/report/template.h"

#include "platform/report/error.h"
#include "platform/win/calendar.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include <QCalendar>
#include <QFileInfo>
#include <QRegularExpression>

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace zan::report {

namespace mus = kainjow::mustache;

namespace {

std::string utf8(const QString& s)
{
    // The mustache engine works on std::string, so every text crosses over as UTF-8, and the names
    // the context receives come back through qstr.
    return s.toStdString();
}

QString qstr(const std::string& s)
{
    return QString::fromStdString(s);
}

// The tags <meta name="..." content="..."> of the page, by lower-case name.
std::map<QString, QString> metaTags(const QString& html)
{
    // tagRe takes each whole meta tag. attrRe takes each attribute with its value double-quoted
    // (group 2), single-quoted (group 3) or bare (group 4).
    static const QRegularExpression tagRe(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attrRe(
        QStringLiteral("([A-Za-z][A-Za-z0-9_-]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    std::map<QString, QString> out;
    for (auto it = tagRe.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        QString name, content;
        for (auto a = attrRe.globalMatch(tag); a.hasNext();) {
            const auto m = a.next();
            // Only one of the three value groups takes part in a match and the others capture
            // empty strings, so their sum is the value: content='A4' gives "A4".
            const QString value = m.captured(2) + m.captured(3) + m.captured(4);
            const QString attr = m.captured(1).toLower();
            if (attr == u"name")
                name = value.trimmed().toLower();
            else if (attr == u"content")
                content = value;
        }
        // A meta tag with no name, such as one giving the charset, is dropped; a later tag of the
        // same name replaces an earlier one.
        if (!name.isEmpty())
            out[name] = content;
    }
    return out;
}

bool declaresLeftToRight(const QString& html)
{
    // Only an explicit dir="ltr" on <html> or <body> makes a page left-to-right; the quote is
    // optional and only the prefix "ltr" is checked.
    static const QRegularExpression re(QStringLiteral("<(?:html|body)\\b[^>]*\\bdir\\s*=\\s*[\"']?ltr"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(html).hasMatch();
}

PageSetup readPageSetup(const QString& html)
{
    PageSetup page;
    const auto meta = metaTags(html);
    if (auto it = meta.find(QStringLiteral("page-size")); it != meta.end()) {
        const QString want = it->second.trimmed();
        // Each QPageSize id is tried in turn, comparing its key without regard to case, so "a4"
        // matches "A4"; a name matching none leaves page.size as it was.
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
            if (QPageSize::key(QPageSize::PageSizeId(id)).compare(want, Qt::CaseInsensitive) == 0) {
                page.size = QPageSize::PageSizeId(id);
                break;
            }
    }
    // Any value but "landscape" gives portrait.
    if (auto it = meta.find(QStringLiteral("page-orientation")); it != meta.end())
        page.orientation = it->second.trimmed().compare(u"landscape", Qt::CaseInsensitive) == 0
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait;
    if (auto it = meta.find(QStringLiteral("page-margins")); it != meta.end()) {
        // As CSS gives them, in millimetres: all; vertical horizontal; top right bottom left.
        QList<double> v;
        // Parts are split on spaces or commas and lose any "mm". A part that is not a number, or
        // lies outside 0 to 100, is dropped, which changes the count of values that follows.
        for (const QString& part : it->second.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double mm = QString(part).remove(QStringLiteral("mm")).toDouble(&ok);
            if (ok && mm >= 0 && mm < 100)
                v.append(mm);
        }
        // QMarginsF takes left, top, right, bottom. "10 15" gives top and bottom 10 and left and
        // right 15; a count other than 1, 2 or 4 leaves the margins as they were.
        if (v.size() == 1)
            page.marginsMm = QMarginsF(v[0], v[0], v[0], v[0]);
        else if (v.size() == 2)
            page.marginsMm = QMarginsF(v[1], v[0], v[1], v[0]);
        else if (v.size() == 4)
            page.marginsMm = QMarginsF(v[3], v[0], v[1], v[2]);
    }
    if (auto it = meta.find(QStringLiteral("page-footer")); it != meta.end())
        page.footer = it->second;
    // A page is right-to-left unless it declares otherwise.
    page.rightToLeft = !declaresLeftToRight(html);
    return page;
}

// Names used as section openers ({{#name}} and {{^name}}): a name that
// neither a row nor a data file knows is a missing table there, a missing
// field elsewhere.
std::set<QString> sectionNames(const QString& text)
{
    // The lookahead rejects triple braces; the captured name runs up to the first "}" and is
    // trimmed and lower-cased, to match how get lowers names.
    static const QRegularExpression re(QStringLiteral("\\{\\{(?!\\{)\\s*[#^]([^}]*)\\}\\}"));
    std::set<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured(1).trimmed().toLower());
    return out;
}

// Every name the template's tags use, lower case, with each of its
// dot-separated parts ("تنسيق.اسم المدرسة" gives the whole and both parts):
// a row is built with these fields only.
std::set<QString> tagNames(const QString& text)
{
    // The optional third brace lets {{{name}}} count too; the capture ends at the first "}".
    static const QRegularExpression re(QStringLiteral("\\{\\{\\{?([^}]*)\\}"));
    std::set<QString> out;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        QString name = it.next().captured(1).trimmed();
        if (name.startsWith(u'!'))
            continue;
        // Sigils are stripped, so "{{#T}}", "{{/T}}", "{{&T}}" and "{{>T}}" all yield "t";
        // "{{#2.T.name}}" yields "2.t.name", "2", "t" and "name".
        while (!name.isEmpty() && QStringLiteral("#^/&{>=").contains(name.front()))
            name.remove(0, 1);
        name = name.trimmed().toLower();
        out.insert(name);
        for (const QString& part : name.split(u'.'))
            out.insert(part.trimmed());
    }
    return out;
}

// What the rows of a student table cover, read from their class names
// ("اسم الفصل", written "<grade> / <class>" by the rebuild): one class, the
// classes of one grade, or several grades.
struct ClassCoverage {
    QString text;          // "الاول / أ", "الاول (جميع الفصول)", "جميع الصفوف"
    QString label;         // "الفصل", "الصف", "المدرسة"
    bool many = false;     // more than one class
    QStringList rowClass;  // each row's class: "أ" within one grade, else "الاول / أ"
};

ClassCoverage classCoverage(const TableData& table)
{
    ClassCoverage cover;
    // A table with no class field gets an empty coverage: no text, many false and no per-row
    // classes, so build sets no @class.
    const int field = table.fieldIndex(QStringLiteral("اسم الفصل"));
    if (field < 0)
        return cover;
    static const QString separator = QStringLiteral(" / ");
    QStringList classes, grades;
    for (const QStringList& row : table.rows) {
        const QString name = row.value(field).trimmed();
        if (name.isEmpty())
            continue;
        if (!classes.contains(name))
            classes.append(name);
        // The grade is the part before " / "; a name without the separator is its own grade.
        const QString grade = name.section(separator, 0, 0).trimmed();
        if (!grades.contains(grade))
            grades.append(grade);
    }
    // Two rows "X / a" and "X / b" give two classes of one grade, so the grade's text and label
    // are used; classes from two grades fall to the whole-school text.
    cover.many = classes.size() > 1;
    if (classes.size() <= 1) {
        cover.text = classes.value(0);
        cover.label = QStringLiteral("الفصل");
    } else if (grades.size() == 1) {
        cover.text = grades.first() + QStringLiteral(" (جميع الفصول)");
        cover.label = QStringLiteral("الصف");
    } else {
        cover.text = QStringLiteral("جميع الصفوف");
        cover.label = QStringLiteral("المدرسة");
    }
    cover.rowClass.reserve(table.rows.size());
    // Every row gets an entry, empty names included, so rowClass stays indexed like table.rows, as
    // build's lookup at the row index needs.
    for (const QStringList& row : table.rows) {
        const QString name = row.value(field).trimmed();
        // With one grade, only the class part after the separator is kept; otherwise the full name
        // is kept.
        cover.rowClass.append(grades.size() == 1 && name.contains(separator)
                                  ? name.section(separator, 1).trimmed()
                                  : name);
    }
    return cover;
}

// The data a template sees, resolved as the renderer asks for each name:
// fields of the enclosing rows (innermost first), then the built-ins, then
// tables of the data files, read on first use.
class ReportContext : public mus::basic_context<std::string> {
public:
    // m_root holds the built-ins and sits at the bottom of the stack, so a row field of the same
    // name shadows it.
    ReportContext(DataSet& data, const QString& source, std::set<QString> sections, std::set<QString> names,
                  const RenderOptions& options)
        : m_data(data), m_source(source), m_sections(std::move(sections)), m_names(std::move(names)),
          m_root(mus::data::type::object)
    {
        m_root.set("@date", utf8(options.today.toString(QStringLiteral("d/M/yyyy"))));
        m_root.set("@hijri", utf8(hijriText(options.today)));
        m_stack.push_back(&m_root);
    }

    // The engine calls push and pop as it enters and leaves sections. The pointers it passes are
    // to data this context owns (m_root, built rows, m_true and m_false), so they live as long as
    // the context.
    void push(const mus::data* item) override { m_stack.push_back(item); }
    void pop() override { m_stack.pop_back(); }

    // The order is ".", then the frames from innermost outward by lower-case key (the keys build
    // stores), then "@x.y" group references, then "@every<n>", then tables. The last of these
    // throws instead of returning null for an unknown name.
    const mus::data* get(const std::string& rawName) const override
    {
        const QString name = qstr(rawName).trimmed();
        if (name == u".")
            return m_stack.back();
        const std::string key = utf8(name.toLower());
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
            if ((*it)->is_object())
                if (const mus::data* v = (*it)->get(key))
                    return v;
        if (name.startsWith(u'@') && name.contains(u'.'))
            return groupReference(name);
        if (const mus::data* v = everyNth(name))
            return v;
        return tableReference(name);
    }

    // Partials are not supported: every {{>name}} resolves to nothing.
    const mus::data* get_partial(const std::string&) const override { return nullptr; }

private:
    struct BuiltTable {
        const TableData* table = nullptr;
        mus::data rows{mus::data::type::list};
        mus::data count;
        // What the rows cover, from their class names (classCoverage).
        mus::data classes;
        mus::data classesLabel;
        mus::data manyClasses;
    };

    // "@every<n>": true on every n-th row of the innermost section (rows
    // set side by side, a page break after so many rows); null for any
    // other name.
    const mus::data* everyNth(const QString& name) const
    {
        // n runs from 1 to 9999; a leading zero or zero itself does not match, so the modulo below
        // never divides by zero.
        static const QRegularExpression re(QStringLiteral("^@every([1-9][0-9]{0,3})$"));
        const auto m = re.match(name);
        if (!m.hasMatch())
            return nullptr;
        // The innermost frame with "@row" (1-based, stored as text by build) decides: "@every3" is
        // true on rows 3, 6, 9 and false outside any row.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
            if ((*it)->is_object())
                if (const mus::data* row = (*it)->get("@row"); row && row->is_string())
                    return std::stoi(row->string_value()) % m.captured(1).toInt() == 0 ? &m_true : &m_false;
        return &m_false;
    }

    // "T", "i.T", "T.field", "i.T.field", "T.@count".
    const mus::data* tableReference(const QString& name) const
    {
        // "2.T.name" gives index 2, table "T" and field "name". "T.a.b" gives index -1 and field
        // "a.b". A bare "5" is taken as a table name, since an index needs at least two parts.
        QStringList parts = name.split(u'.');
        int index = -1;
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (parts.size() >= 2 && digits.match(parts.first()).hasMatch()) {
            index = parts.takeFirst().toInt();
        }
        const QString tableName = parts.takeFirst();
        const QString field = parts.join(u'.');

        const TableData* table = nullptr;
        try {
            // DataSet::table may read a data file here. A missing data file is thrown again with
            // this report's source, so the message names the report that asked.
            table = m_data.table(tableName, index);
        } catch (const ReportError& e) {
            if (e.kind() == ErrorKind::NoDataFile)
                throw ReportError(ErrorKind::NoDataFile, e.name(), m_source);
            throw;
        }
        if (!table) {
            // An unknown name used with an index, a field or as a section is reported as a missing
            // table; a plain tag such as {{x}} is reported as a missing field at the innermost
            // table.
            const bool asSection = m_sections.count(name.toLower()) > 0;
            if (index >= 0 || !field.isEmpty() || asSection)
                throw ReportError(ErrorKind::NoSuchTable, tableName, m_source);
            throw ReportError(ErrorKind::NoSuchField, name, where());
        }
        BuiltTable& built = build(table);
        if (field.isEmpty())
            return &built.rows;
        if (field.compare(u"@count", Qt::CaseInsensitive) == 0)
            return &built.count;
        if (field.compare(u"@classes", Qt::CaseInsensitive) == 0)
            return &built.classes;
        if (field.compare(u"@classesLabel", Qt::CaseInsensitive) == 0)
            return &built.classesLabel;
        if (field.compare(u"@manyClasses", Qt::CaseInsensitive) == 0)
            return &built.manyClasses;
        // The field must be a column of the table or a position "$n", or the name is refused
        // before any row is read.
        if (table->fieldIndex(field) < 0 && !isPosition(field))
            throw ReportError(ErrorKind::NoSuchField, field, inTable(tableName));
        // Outside a section, "T.field" reads the first row; an empty table gives false.
        if (table->rows.isEmpty())
            return &m_false;
        return built.rows.list_value().front().get(utf8(field.toLower()));
    }

    // Runs of rows with the same value of a field, in the innermost table:
    // "@first.F" and "@last.F" are true at the first and the last row of a
    // run, "@new.F" at the first row of every run but the first (where a
    // page break goes), "@group.F" numbers the runs 1, 2, 3 ...
    struct Runs {
        std::vector<bool> first, last;
        std::vector<mus::data> numbers;
    };

    const mus::data* groupReference(const QString& name) const
    {
        // get sends only names holding a dot here, so dot is never -1 and field is everything
        // after the first dot.
        const int dot = name.indexOf(u'.');
        const QString kind = name.left(dot).toLower();
        const QString field = name.mid(dot + 1);
        if (kind != u"@first" && kind != u"@last" && kind != u"@new" && kind != u"@group")
            throw ReportError(ErrorKind::NoSuchField, name, where());
        // The first frame found in m_rowTable is the innermost table row; frames of other kinds,
        // such as the root, are passed over.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            const auto t = m_rowTable.find(*it);
            if (t == m_rowTable.end())
                continue;
            const TableData* table = t->second.table;
            int f = table->fieldIndex(field);
            // "$3" names the fourth column; a position is checked against the field count like a
            // name.
            if (f < 0 && isPosition(field))
                f = field.mid(1).toInt();
            if (f < 0 || f >= table->fields.size())
                throw ReportError(ErrorKind::NoSuchField, field, inTable(table->name));
            const Runs& runs = runsOf(table, f);
            const size_t row = size_t(t->second.index);
            // For values A, A, B: first is t, f, t; last is f, t, t; numbers are 1, 1, 2; and @new
            // is true only at the third row.
            if (kind == u"@group")
                return &runs.numbers[row];
            const bool yes = kind == u"@first" ? runs.first[row]
                             : kind == u"@new" ? runs.first[row] && row > 0
                                               : runs.last[row];
            return yes ? &m_true : &m_false;
        }
        // No enclosing row: a group reference is meaningless at the top level.
        throw ReportError(ErrorKind::NoSuchField, name, win::quotedPath(m_source));  // outside any row
    }

    const Runs& runsOf(const TableData* table, int field) const
    {
        // Runs are cached per table and field. A value pairs the null flag with the text, so a
        // null and an empty string start different runs, and a row shorter than the field reads as
        // empty.
        auto& slot = m_runs[{table, field}];
        if (slot)
            return *slot;
        slot = std::make_unique<Runs>();
        const int n = int(table->rows.size());
        auto value = [&](int r) {
            const QStringList& row = table->rows.at(r);
            return std::make_pair(table->isNull(r, field), field < row.size() ? row.at(field) : QString());
        };
        int group = 0;
        for (int r = 0; r < n; ++r) {
            const bool first = r == 0 || value(r) != value(r - 1);
            if (first)
                ++group;
            slot->first.push_back(first);
            slot->last.push_back(r == n - 1 || value(r) != value(r + 1));
            // Group numbers are stored as text so that {{@group.F}} renders them.
            slot->numbers.emplace_back(std::to_string(group));
        }
        return *slot;
    }

    static bool isPosition(const QString& field)
    {
        static const QRegularExpression re(QStringLiteral("^\\$[0-9]+$"));
        return re.match(field).hasMatch();
    }

    // A table is built once per context and reused on every later reference.
    BuiltTable& build(const TableData* table) const
    {
        auto it = m_built.find(table);
        if (it != m_built.end())
            return *it->second;
        auto built = std::make_unique<BuiltTable>();
        built->table = table;
        built->count = mus::data(utf8(QString::number(table->rows.size())));
        const ClassCoverage cover = classCoverage(*table);
        built->classes = mus::data(utf8(cover.text));
        built->classesLabel = mus::data(utf8(cover.label));
        built->manyClasses = mus::data(cover.many);
        // Only the fields the template names are put in a row (the others
        // are never looked up), by name and by position.
        struct Wanted {
            int field;
            std::string key;
        };
        std::vector<Wanted> wanted;
        std::set<std::string> named;
        for (int f = 0; f < table->fields.size(); ++f) {
            const QString key = table->fields.at(f).toLower();
            // Two columns whose names differ only in case share one key, and the first column
            // keeps it; a "$f" key is added alongside, so one column may appear under both keys.
            if (m_names.count(key) && named.insert(utf8(key)).second)
                wanted.push_back({f, utf8(key)});
            const QString position = QStringLiteral("$%1").arg(f);
            if (m_names.count(position))
                wanted.push_back({f, utf8(position)});
        }
        // "@class" is filled only when the template names it and the table has class names.
        const bool rowClass = m_names.count(QStringLiteral("@class")) && !cover.rowClass.isEmpty();
        for (int r = 0; r < table->rows.size(); ++r) {
            mus::data row(mus::data::type::object);
            const QStringList& values = table->rows.at(r);
            for (const Wanted& w : wanted) {
                const QString value = w.field < values.size() ? values.at(w.field) : QString();
                // Null and empty values are false in a section, "" in a tag.
                row.set(w.key, (value.isEmpty() || table->isNull(r, w.field)) ? mus::data(false) : mus::data(utf8(value)));
            }
            // "@row" is 1-based text, read back by everyNth with stoi; "@last" is a plain boolean,
            // usable as {{#@last}}.
            row.set("@row", std::to_string(r + 1));
            row.set("@last", mus::data(r + 1 == table->rows.size()));
            if (rowClass)
                row.set("@class", utf8(cover.rowClass.at(r)));
            built->rows.push_back(row);
        }
        // Addresses are taken only after every row is pushed, since growing the list can move rows
        // already in it; these addresses are the frames push later receives.
        int index = 0;
        for (const mus::data& row : built->rows.list_value())
            m_rowTable[&row] = RowPlace{table, index++};
        // The BuiltTable lives behind a unique_ptr, so the addresses already handed to the
        // renderer stay fixed as more tables are built.
        return *m_built.emplace(table, std::move(built)).first->second;
    }

    // The innermost table whose row the renderer stands in, for messages.
    QString where() const
    {
        // Messages name the innermost table being walked, or only the report file when the
        // renderer is outside every row.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it)
            if (auto t = m_rowTable.find(*it); t != m_rowTable.end())
                return inTable(t->second.table->name);
        return win::quotedPath(m_source);
    }

    // A table of the report's data, and the report, for messages.
    QString inTable(const QString& table) const
    {
        // The quoted table name and the quoted report file are joined by an Arabic comma.
        return win::quotedPath(table) + QStringLiteral("، ") + win::quotedPath(m_source);
    }

    DataSet& m_data;
    QString m_source;
    std::set<QString> m_sections;
    std::set<QString> m_names;  // what the tags name (tagNames)
    mus::data m_root;
    mus::data m_false{false};
    mus::data m_true{true};
    std::vector<const mus::data*> m_stack;
    // Caches are mutable because the engine's get is const; all are filled lazily during one
    // render.
    mutable std::map<const TableData*, std::unique_ptr<BuiltTable>> m_built;
    struct RowPlace {
        const TableData* table;
        int index;
    };
    mutable std::unordered_map<const mus::data*, RowPlace> m_rowTable;
    mutable std::map<std::pair<const TableData*, int>, std::unique_ptr<Runs>> m_runs;
};

// The template engine's reason for refusing a report file, in Arabic, with
// the line of the file it names.
QString syntaxReason(const std::string& reason, const std::string& text)
{
    // The engine's English messages are matched exactly; any other message gives a generic reason
    // in Arabic without a line.
    static const QRegularExpression re(QStringLiteral("^(Unclosed tag|Invalid set delimiter tag|Unopened section|"
                                                      "Unclosed section)(?: \"(.*)\")? at ([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(qstr(reason));
    if (!m.hasMatch())
        return QStringLiteral("صياغة الوسوم {{ }} غير صحيحة");
    const std::size_t at = std::min<std::size_t>(m.captured(3).toULongLong(), text.size());
    const qsizetype line = std::count(text.begin(), text.begin() + qsizetype(at), '\n') + 1;
    const QString kind = m.captured(1), name = m.captured(2);
    QString what;
    if (kind == u"Unclosed tag")
        what = QStringLiteral("وسم مفتوح لا يغلق بـ }}");
    else if (kind == u"Invalid set delimiter tag")
        what = QStringLiteral("وسم تغيير الأقواس غير صحيح");
    else if (kind == u"Unopened section")
        what = QStringLiteral("اغلاق القسم %1 دون ان يفتح").arg(win::quotedPath(name));
    else
        what = QStringLiteral("القسم %1 يفتح ولا يغلق").arg(win::quotedPath(name));
    return QStringLiteral("%1، في السطر %2").arg(what).arg(line);
}

}  // namespace

QPageLayout PageSetup::pageLayout() const
{
    // The layout has no margins of its own; marginsMm is applied separately by printablePx.
    return QPageLayout(QPageSize(size), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QSizeF PageSetup::paperPx() const
{
    // Points become CSS pixels at 72 points and 96 pixels to the inch: an A4 width of about 595.3
    // points gives about 793.7 pixels.
    return pageLayout().fullRect(QPageLayout::Point).size() / 72.0 * 96.0;
}

QRectF PageSetup::printablePx() const
{
    // One millimetre is 96 / 25.4, about 3.78 pixels, so a 10 mm margin is about 37.8 pixels.
    const double mm = 96.0 / 25.4;
    const QSizeF paper = paperPx();
    return QRectF(QPointF(marginsMm.left() * mm, marginsMm.top() * mm),
                  QPointF(paper.width() - marginsMm.right() * mm, paper.height() - marginsMm.bottom() * mm));
}

QString hijriText(const QDate& date)
{
    const QCalendar::YearMonthDay ymd = win::hijriOf(date);
    // A date with no Hijri form renders as an empty "@hijri".
    if (!ymd.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(ymd.day).arg(ymd.month).arg(ymd.year);
}

ReportTemplate ReportTemplate::load(const QString& nativePath)
{
    // A path that is missing or is not a regular file, a folder for example, is reported as not
    // found.
    if (!QFileInfo(nativePath).isFile())
        throw ReportError(ErrorKind::ReportFileNotFound, nativePath);
    QByteArray bytes;
    // cause is filled only on failure and turned into the message's reason.
    if (int cause = 0; !win::readWholeFile(nativePath, &bytes, nullptr, -1, &cause))
        throw ReportError(ErrorKind::ReportFileUnreadable, nativePath, win::ioReason(cause));
    return fromText(QString::fromUtf8(bytes), nativePath);
}

ReportTemplate ReportTemplate::fromText(const QString& text, const QString& source)
{
    ReportTemplate t;
    t.m_text = text;
    t.m_source = source;
    // Page setup is read from the raw template text, so tags inside the meta tags are not
    // resolved.
    t.m_page = readPageSetup(text);
    return t;
}

QString ReportTemplate::render(DataSet& data, const RenderOptions& options) const
{
    const std::string text = utf8(m_text);
    // The template is parsed on every render; a syntax error is reported with its line before any
    // data is read.
    mus::mustache tmpl(text);
    if (!tmpl.is_valid())
        throw ReportError(ErrorKind::TemplateSyntax, m_source, syntaxReason(tmpl.error_message(), text));
    // The context receives the lower-case section and tag names of the text, which decide the
    // error kind for unknown names and which fields rows hold.
    ReportContext context(data, m_source, sectionNames(m_text), tagNames(m_text), options);
    const std::string out = tmpl.render(context);
    // The engine can also mark the template invalid while rendering, so validity is checked a
    // second time before the output is used.
    if (!tmpl.is_valid())
        throw ReportError(ErrorKind::TemplateSyntax, m_source, syntaxReason(tmpl.error_message(), text));
    return qstr(out);
}

}  // namespace zan::report
