// SQL text the layer reads or writes itself: the tokens of a statement (to
// tell a one-table SELECT, which may be edited, from the rest), the column
// definitions of the tables it creates, and the Jet type of each column.
//
// A column the layer creates carries its Jet type in a comment right after
// the SQLite type, which SQLite keeps in the schema text:
//     "اسم الطالب" TEXT /*Text(50)*/ COLLATE NOCASE CONSTRAINT "size:اسم الطالب" CHECK(...)
// so that tableDef() reads back exactly what createTable() was given.
#include "platform/db/internal.h"

#include <QRegularExpression>

namespace zan::db::detail {

// ---------------------------------------------------------------- tokens

namespace {

// Any code unit at or above 0x80 can start a word, so a bare Arabic name such as اسم is read as
// one Word token without quotes.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// Unlike a word start, digits and '$' may also continue a word; the number branch uses this too,
// so text such as 12abc becomes one Number token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

}  // namespace

// Each token keeps its raw slice in text, its cleaned content in value, its offset in pos, and the
// bracket depth. Whitespace yields no token. A '(' carries the depth before it and its matching
// ')' the same depth, so "f(a)" gives f, ( and ) at depth 0 and a at depth 1.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> out;
    const int n = sql.size();
    int i = 0, depth = 0;
    auto push = [&](Token::Kind k, int start, int end, QString value, int d) {
        Token t;
        t.kind = k;
        t.text = sql.mid(start, end - start);
        t.value = std::move(value);
        t.pos = start;
        t.depth = d;
        out.append(t);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        // A line comment stops before the newline, and its value is the trimmed text after "--".
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(Token::Comment, start, i, sql.mid(start + 2, i - start - 2).trimmed(), depth);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(Token::Comment, start, i, sql.mid(start + 2, (end < 0 ? n : end) - start - 2).trimmed(), depth);
            continue;
        }
        // A single quote makes a String and the other three quote marks make an Ident. A doubled
        // closing mark is an escaped one, so 'it''s' gives it's. Inside brackets the first ']'
        // always closes. Unterminated text runs to the end.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString value;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql[i++];
            }
            push(c == QLatin1Char('\'') ? Token::String : Token::Ident, start, i, value, depth);
            continue;
        }
        // Both 5 and .5 start a number. It then runs over letters, digits and dots without
        // checking them, so 1e5, 0x1F and 1.2.3 each become a single token.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (isWordChar(sql[i]) || sql[i] == QLatin1Char('.')))
                ++i;
            push(Token::Number, start, i, sql.mid(start, i - start), depth);
            continue;
        }
        // Covers a bare ? and also ?1, :name, @name and $name.
        if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            ++i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Param, start, i, sql.mid(start, i - start), depth);
            continue;
        }
        if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Word, start, i, sql.mid(start, i - start), depth);
            continue;
        }
        // punctuation; the two-character operators matter only as not being ( , )
        static const char* const two[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>"};
        // Combining these pairs makes "<=" one Punct token, which lengthChecks matches. At the end
        // of sql, mid() returns a single character, so the check never reads past it.
        int len = 1;
        for (const char* t : two)
            if (sql.mid(i, 2) == QLatin1String(t))
                len = 2;
        // A ')' gets the depth after closing, kept at 0 or more so a stray ')' cannot drive it
        // negative. A '(' raises the depth only after it has been pushed.
        if (c == QLatin1Char(')'))
            depth = qMax(0, depth - 1);
        push(Token::Punct, start, i + len, sql.mid(start, len), depth);
        if (c == QLatin1Char('('))
            ++depth;
        i += len;
    }
    return out;
}

namespace {

// Only Word tokens match, so a quoted "select" (an Ident) is never taken as the keyword.
bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, const char* p)
{
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

bool isAnyWord(const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (isWord(t, w))
            return true;
    return false;
}

}  // namespace

// Comments are skipped, and only the first other token decides. Empty text or text that is only
// comments gives false.
bool looksLikeSelect(const QString& text)
{
    const QList<Token> toks = tokenize(text);
    for (const Token& t : toks) {
        if (t.kind == Token::Comment)
            continue;
        return isWord(t, "SELECT") || isWord(t, "WITH") || isWord(t, "VALUES");
    }
    return false;
}

// Unquotes only when the whole trimmed text is one bracket, double-quote or backtick identifier:
// [a b] gives a b and "x""y" gives x"y. Text like "a" b tokenizes to two tokens and is returned as
// trimmed.
QString unquoteName(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() >= 2
        && ((t.front() == QLatin1Char('[') && t.back() == QLatin1Char(']'))
            || (t.front() == QLatin1Char('"') && t.back() == QLatin1Char('"'))
            || (t.front() == QLatin1Char('`') && t.back() == QLatin1Char('`')))) {
        const QList<Token> toks = tokenize(t);
        if (toks.size() == 1 && toks[0].kind == Token::Ident)
            return toks[0].value;
    }
    return t;
}

// Accepts only SELECT … FROM one table, with an optional alias, followed by WHERE, ORDER, LIMIT,
// ';' or the end. Only depth-0 tokens are checked, so keywords inside a parenthesised subquery do
// not cause a rejection.
bool analyseSelect(const QString& sql, SimpleSelect& out)
{
    QList<Token> toks;
    for (const Token& t : tokenize(sql))
        if (t.kind != Token::Comment)
            toks.append(t);
    if (toks.isEmpty() || !isWord(toks[0], "SELECT"))
        return false;
    if (toks.size() > 1 && isAnyWord(toks[1], {"DISTINCT", "ALL"}))
        return false;
    int from = -1;
    for (int i = 1; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.depth != 0)
            continue;
        if (isAnyWord(t, {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT", "WINDOW", "VALUES"}))
            return false;
        // Only the first FROM at depth 0 counts. A FROM inside a subquery in the select list is
        // deeper and is ignored.
        if (from < 0 && isWord(t, "FROM"))
            from = i;
        // ORDER BY 1 would count the rowid column put in front
        if (isWord(t, "BY") && i + 1 < toks.size() && toks[i + 1].kind == Token::Number)
            return false;
        // an aggregate without GROUP BY gives one row that is no row of the table
        if (from < 0 && t.kind == Token::Word && i + 1 < toks.size() && isPunct(toks[i + 1], "(")
            && isAnyWord(t, {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT"}))
            return false;
    }
    // There must be a token after FROM to serve as the table name.
    if (from < 0 || from + 1 >= toks.size())
        return false;
    const Token& name = toks[from + 1];
    if (name.kind != Token::Ident && name.kind != Token::Word)
        return false;
    int next = from + 2;
    if (next < toks.size() && (isPunct(toks[next], ".") || isPunct(toks[next], "(")))
        return false;  // schema-qualified name or table function
    QString alias;
    // After AS, the next token is taken as the alias whatever its kind.
    if (next < toks.size() && isWord(toks[next], "AS")) {
        if (next + 1 >= toks.size())
            return false;
        alias = toks[next + 1].kind == Token::Ident ? toks[next + 1].value : toks[next + 1].text;
        next += 2;
    } else if (next < toks.size() && (toks[next].kind == Token::Ident || toks[next].kind == Token::Word)
               && !isAnyWord(toks[next], {"WHERE", "ORDER", "LIMIT", "JOIN", "NATURAL", "LEFT", "RIGHT", "FULL",
                                          "INNER", "CROSS", "OUTER", "INDEXED", "NOT", "ON", "USING"})) {
        // A bare word that is not a clause or join keyword is an alias: "FROM t x WHERE" gives
        // alias x, while "FROM t WHERE" gives none.
        alias = toks[next].kind == Token::Ident ? toks[next].value : toks[next].text;
        ++next;
    }
    if (next < toks.size() && !isAnyWord(toks[next], {"WHERE", "ORDER", "LIMIT"}) && !isPunct(toks[next], ";"))
        return false;  // a join, a list of tables, or something not understood
    out.table = name.kind == Token::Ident ? name.value : name.text;
    // The qualifier is the alias if there is one, else the table name, quoted either way.
    out.qualifier = Database::quoteId(alias.isEmpty() ? out.table : alias);
    // pos counts from the original sql, so the comments removed earlier do not shift it. In "
    // SELECT a FROM t", SELECT is at 2 with length 6, so insertAt is 8.
    out.insertAt = toks[0].pos + toks[0].text.size();
    return true;
}

// ---------------------------------------------------------------- types

bool parseJetTypeName(const QString& declared, JetType& out)
{
    // Uppercasing and removing every space lets "text (50)" match as TEXT(50). A size outside
    // 1..255 fails, so VARCHAR(300) gives false. Names without a size get size 0, and names not in
    // the table below give false.
    QString d = declared.toUpper();
    d.remove(QLatin1Char(' '));
    static const QRegularExpression sized(QStringLiteral("^(TEXT|VARCHAR|CHAR)\\((\\d+)\\)$"));
    const auto m = sized.match(d);
    if (m.hasMatch()) {
        const int size = m.captured(2).toInt();
        if (size < 1 || size > 255)
            return false;
        out = {FieldType::Text, size};
        return true;
    }
    static const QHash<QString, FieldType> names = {
        {QStringLiteral("MEMO"), FieldType::Memo},         {QStringLiteral("LONGTEXT"), FieldType::Memo},
        {QStringLiteral("BYTE"), FieldType::Byte},         {QStringLiteral("TINYINT"), FieldType::Byte},
        {QStringLiteral("SHORT"), FieldType::Integer},     {QStringLiteral("SMALLINT"), FieldType::Integer},
        {QStringLiteral("LONG"), FieldType::Long},         {QStringLiteral("SINGLE"), FieldType::Single},
        {QStringLiteral("DOUBLE"), FieldType::Double},     {QStringLiteral("CURRENCY"), FieldType::Currency},
        {QStringLiteral("MONEY"), FieldType::Currency},    {QStringLiteral("DATETIME"), FieldType::DateTime},
        {QStringLiteral("DATE"), FieldType::DateTime},     {QStringLiteral("YESNO"), FieldType::Boolean},
        {QStringLiteral("BIT"), FieldType::Boolean},       {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("LOGICAL"), FieldType::Boolean},   {QStringLiteral("COUNTER"), FieldType::Counter},
        {QStringLiteral("AUTOINCREMENT"), FieldType::Counter},
    };
    const auto it = names.constFind(d);
    if (it == names.constEnd())
        return false;
    out = {*it, 0};
    return true;
}

// Reads the names fieldTypeName writes, ignoring case. Unlike parseJetTypeName, it does not
// range-check the Text size and keeps inner spaces.
bool parseFieldTypeName(const QString& name, JetType& out)
{
    const QString n = name.trimmed();
    static const QRegularExpression text(QStringLiteral("^Text\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = text.match(n);
    if (m.hasMatch()) {
        out = {FieldType::Text, m.captured(1).toInt()};
        return true;
    }
    for (FieldType t : {FieldType::Memo, FieldType::Byte, FieldType::Integer, FieldType::Long, FieldType::Single,
                        FieldType::Double, FieldType::Currency, FieldType::DateTime, FieldType::Boolean,
                        FieldType::Counter}) {
        if (n.compare(fieldTypeName(t), Qt::CaseInsensitive) == 0) {
            out = {t, 0};
            return true;
        }
    }
    return false;
}

// Tries a Jet name first, then substring rules in order: INT gives Long, then REAL, FLOA or DOUB
// give Double, then NUMERIC or DECIMAL give Double. Anything else, including TEXT, BLOB or an
// empty declaration, gives Memo. For example, BIGINT gives Long.
JetType typeFromSqliteDecl(const QString& declared)
{
    JetType t;
    if (parseJetTypeName(declared, t))
        return t;
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT")))
        return {FieldType::Long, 0};
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return {FieldType::Double, 0};
    if (d.contains(QLatin1String("NUMERIC")) || d.contains(QLatin1String("DECIMAL")))
        return {FieldType::Double, 0};
    return {FieldType::Memo, 0};
}

QString sqlLiteral(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Null:
        return QStringLiteral("NULL");
    case Value::Type::Integer:
        return QString::number(v.toInt());
    case Value::Type::Real: {
        // With 17 significant digits the double reads back unchanged. A value such as 3.0 prints
        // as "3", so ".0" is added to keep SQLite from reading it as an integer.
        QString s = QString::number(v.toDouble(), 'g', 17);
        if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
            s += QLatin1String(".0");
        return s;
    }
    case Value::Type::Text: {
        QString s = v.toText();
        // Single quotes are doubled, so O'Neil becomes 'O''Neil'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
    return QStringLiteral("NULL");
}

// Reads a literal such as a DEFAULT value from schema text. It removes outer parentheses
// repeatedly, so ((5)) gives 5. Empty text and NULL give a null Value with ok true. Unrecognised
// text gives a null Value with ok false.
Value parseSqlLiteral(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    QString t = text.trimmed();
    while (t.size() >= 2 && t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')'))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return Value();
    const QList<Token> toks = tokenize(t);
    if (toks.size() == 1 && toks[0].kind == Token::String)
        return Value(toks[0].value);
    // Spaces are removed before the number is parsed, so "- 5" gives the integer -5. An integer is
    // tried before a double.
    QString num = t;
    num.remove(QLatin1Char(' '));
    bool isInt = false;
    const qint64 i = num.toLongLong(&isInt);
    if (isInt)
        return Value(i);
    bool isReal = false;
    const double d = num.toDouble(&isReal);
    if (isReal)
        return Value(d);
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return Value(qint64(-1));
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return Value(qint64(0));
    if (ok)
        *ok = false;
    return Value();
}

QString columnDdl(const FieldDef& f)
{
    // Builds one column definition: quoted name, SQLite storage type, the Jet marker comment, then
    // NOT NULL, DEFAULT, the collation and named CHECK constraints. Text, Memo and DateTime are
    // stored as TEXT; Single, Double and Currency as REAL; the rest as INTEGER.
    const QString q = Database::quoteId(f.name);
    // markedTypes reads the first block comment of a column back through parseFieldTypeName. So
    // the marker must come before any other comment, and fieldTypeName's output must parse back.
    const QString marker = QStringLiteral("/*%1*/").arg(fieldTypeName(f.type, f.size));
    // Counter returns at once, so required, default value and checks do not apply to it.
    if (f.type == FieldType::Counter)
        return QStringLiteral("%1 INTEGER %2 PRIMARY KEY AUTOINCREMENT").arg(q, marker);
    QString sqlType;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::DateTime:
        sqlType = QStringLiteral("TEXT");
        break;
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
        sqlType = QStringLiteral("REAL");
        break;
    default:
        sqlType = QStringLiteral("INTEGER");
        break;
    }
    QString s = QStringLiteral("%1 %2 %3").arg(q, sqlType, marker);
    if (f.required)
        s += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isNull())
        s += QStringLiteral(" DEFAULT ") + sqlLiteral(f.defaultValue);
    // Each constraint is named by a prefix plus the field name, quoted. A Byte field Age gets
    // CONSTRAINT "range:Age" CHECK("Age" BETWEEN 0 AND 255).
    auto named = [&](const char* what) { return Database::quoteId(QLatin1String(what) + f.name); };
    switch (f.type) {
    case FieldType::Text:
        // This must keep the exact shape lengthChecks parses. The first arg() fills %1 and %2, the
        // second fills %3, so size 50 gives CHECK(length("name") <= 50).
        s += QStringLiteral(" COLLATE NOCASE CONSTRAINT %1 CHECK(length(%2) <= %3)").arg(named("size:"), q).arg(f.size);
        break;
    case FieldType::Memo:
        s += QStringLiteral(" COLLATE NOCASE");
        break;
    case FieldType::Byte:
        s += QStringLiteral(" CONSTRAINT %1 CHECK(%2 BETWEEN 0 AND 255)").arg(named("range:"), q);
        break;
    case FieldType::Integer:
        s += QStringLiteral(" CONSTRAINT %1 CHECK(%2 BETWEEN -32768 AND 32767)").arg(named("range:"), q);
        break;
    case FieldType::Long:
        s += QStringLiteral(" CONSTRAINT %1 CHECK(%2 BETWEEN -2147483648 AND 2147483647)").arg(named("range:"), q);
        break;
    case FieldType::Single:
        s += QStringLiteral(" CONSTRAINT %1 CHECK(abs(%2) <= 3.4028234663852886e38)").arg(named("range:"), q);
        break;
    case FieldType::DateTime:
        // Only requires the text to start with four digits, a dash, two digits, a dash and two
        // digits; anything may follow.
        s += QStringLiteral(" CONSTRAINT %1 CHECK(%2 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*')")
                 .arg(named("range:"), q);
        break;
    default:
        break;
    }
    // In SQLite a CHECK that yields NULL passes, so this forbids '' but still allows NULL unless
    // the field is required.
    if ((f.type == FieldType::Text || f.type == FieldType::Memo) && !f.allowZeroLength)
        s += QStringLiteral(" CONSTRAINT %1 CHECK(length(%2) > 0)").arg(named("empty:"), q);
    return s;
}

// Collects a size for every CHECK of the form length(col) <= n, keyed by the lower-cased column
// name. It returns false at the first CHECK of any other shape, such as a range check, and leaves
// the entries already added in out.
bool lengthChecks(const QList<Token>& toks, QHash<QString, int>& out)
{
    QList<Token> t;
    for (const Token& x : toks)
        if (x.kind != Token::Comment)
            t.append(x);
    auto word = [&](int i, const char* w) {
        return i < t.size() && t[i].kind == Token::Word && t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    auto punct = [&](int i, const char* p) { return i < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1String(p); };
    for (int i = 0; i < t.size(); ++i) {
        if (!word(i, "CHECK"))
            continue;
        // CHECK ( length ( "x" ) <= n )
        if (!(punct(i + 1, "(") && word(i + 2, "length") && punct(i + 3, "(") && i + 4 < t.size()
              && (t[i + 4].kind == Token::Ident || t[i + 4].kind == Token::Word) && punct(i + 5, ")")
              && punct(i + 6, "<=") && i + 7 < t.size() && t[i + 7].kind == Token::Number && punct(i + 8, ")")))
            return false;
        const QString col = t[i + 4].kind == Token::Ident ? t[i + 4].value : t[i + 4].text;
        out.insert(col.toLower(), t[i + 7].text.toInt());
    }
    return true;
}

QHash<QString, JetType> markedTypes(const QString& createSql)
{
    QHash<QString, JetType> out;
    const QList<Token> toks = tokenize(createSql);
    int i = 0;
    // With no '(' at depth 0, i passes the end, the loop never runs, and the result is empty.
    while (i < toks.size() && !(toks[i].depth == 0 && isPunct(toks[i], "(")))
        ++i;
    ++i;
    while (i < toks.size()) {
        // one column definition or table constraint, up to the next comma at depth 1
        int end = i;
        while (end < toks.size() && !(toks[end].depth == 1 && isPunct(toks[end], ","))
               && !(toks[end].depth == 0 && isPunct(toks[end], ")")))
            ++end;
        int first = i;
        while (first < end && toks[first].kind == Token::Comment)
            ++first;
        // Table constraints are recognised by their leading keyword and skipped. Columns without a
        // marker are left out.
        if (first < end && (toks[first].kind == Token::Ident || toks[first].kind == Token::Word)
            && !isAnyWord(toks[first], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
            const QString name = toks[first].kind == Token::Ident ? toks[first].value : toks[first].text;
            for (int k = first + 1; k < end; ++k) {
                JetType t;
                if (toks[k].kind == Token::Comment && toks[k].text.startsWith(QLatin1String("/*"))
                    && parseFieldTypeName(toks[k].value, t)) {
                    out.insert(name.toLower(), t);
                    break;
                }
            }
        }
        // Stops at the closing parenthesis, or at the end of the tokens when the text is
        // unterminated.
        if (end >= toks.size() || isPunct(toks[end], ")"))
            break;
        i = end + 1;
    }
    return out;
}

}  // namespace zan::db::detail
