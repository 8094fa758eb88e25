// Values as Jet handed them to the program, VB's conversion rules, and the
// layer's typed errors with their Arabic sentence for message boxes.
#include "platform/db/internal.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace zan::db {

// ---------------------------------------------------------------- errors

Error::Error(ErrorKind kind, QString message, QString file, QString table, QString field)
    : m_kind(kind), m_message(std::move(message)), m_file(std::move(file)), m_table(std::move(table)),
      m_field(std::move(field))
{
    // Builds the English what() text as the message followed by table, field and file tags, each
    // added only when it is nonempty. For example, message "x" with table "T" and file "a.mdb"
    // gives "x [table T] [file a.mdb]"; the result is kept as UTF-8 bytes in m_what.
    QString w = m_message;
    if (!m_table.isEmpty())
        w += QStringLiteral(" [table %1]").arg(m_table);
    if (!m_field.isEmpty())
        w += QStringLiteral(" [field %1]").arg(m_field);
    if (!m_file.isEmpty())
        w += QStringLiteral(" [file %1]").arg(m_file);
    m_what = w.toUtf8();
}

namespace {

// A path or a name inside an Arabic sentence, as every message names one.
QString named(const QString& s)
{
    // Every Arabic sentence below passes its table, field and file names through here, so they are
    // all quoted the same way.
    return win::quotedPath(s);
}

}  // namespace

namespace {

// The layer's own refusals in words a user can act on; the rest are slips of
// the program and read as one sentence.
QString invalidStateText(const QString& message)
{
    // Pairs an English message prefix with the sentence shown for it. The prefix is matched
    // case-sensitively against the start of the InvalidState message.
    static const struct {
        const char* start;
        const char* text;
    } known[] = {
        {"a transaction is open on the file", "لا يمكن استبدال الملف وعملية على بياناته لم تنته"},
        {"the binding has no record source", "لم يحدد الجدول او الاستعلام الذي تقرأ منه النافذة"},
        {"the binding names no database", "لم تحدد قاعدة البيانات التي تقرأ منها النافذة"},
        {"a record source reads", "مصدر البيانات يقرأ فقط ولا يكتب"},
        {"a table named", "يوجد جدول بالاسم نفسه"},
        {"an index named", "يوجد فهرس بالاسم نفسه"},
        {"a relation named", "توجد علاقة بالاسم نفسه"},
        {"no index named", "الفهرس غير موجود"},
        {"no relation named", "العلاقة غير موجودة"},
    };
    // The first entry whose prefix starts the message wins, so the order of the table decides any
    // overlap.
    for (const auto& k : known)
        if (message.startsWith(QLatin1String(k.start)))
            return QString::fromUtf8(k.text);
    // Any InvalidState message that matches no prefix gets this one generic sentence.
    return QStringLiteral("عملية غير صحيحة على البيانات");
}

}  // namespace

// Gives each kind a fixed error number. Kinds not matched below, which can only be values outside
// the listed enumerators, fall through to 3000.
int Error::number() const
{
    switch (m_kind) {
    case ErrorKind::FileNotFound: return 3024;
    case ErrorKind::OpenFailed: return 3343;
    case ErrorKind::NoSuchTable: return 3078;
    case ErrorKind::NoSuchField: return 3265;
    case ErrorKind::NoCurrentRecord: return 3021;
    case ErrorKind::DuplicateKey: return 3022;
    case ErrorKind::ConversionError: return 3421;
    case ErrorKind::TextTooLong: return 3163;
    case ErrorKind::NotUpdatable: return 3027;
    case ErrorKind::InvalidState: return 3219;
    case ErrorKind::SqlError: return 3000;
    case ErrorKind::IoError: return 3051;
    // 3315: a zero-length text where none is allowed; 3314: Null in a required field
    case ErrorKind::ValueRequired: return m_message.contains(QLatin1String("empty")) ? 3315 : 3314;
    case ErrorKind::DatabaseClosed: return 3420;
    case ErrorKind::FileInUse: return 3045;  // the file is in use by another program
    }
    return 3000;
}

// A nonempty m_arabic takes precedence over every generated sentence. Otherwise the sentence is
// assembled from the kind, with the optional table, file, field and system cause appended.
QString Error::arabicText() const
{
    if (!m_arabic.isEmpty())
        return m_arabic;
    QString where;
    // The where phrase names the table first and then the file. The preposition before the file
    // changes depending on whether a table was named.
    if (!m_table.isEmpty())
        where += QStringLiteral(" في الجدول ") + named(m_table);
    if (!m_file.isEmpty())
        where += (m_table.isEmpty() ? QStringLiteral(" في قاعدة البيانات ") : QStringLiteral(" من قاعدة البيانات "))
                 + named(m_file);
    const QString field = m_field.isEmpty() ? QString() : QStringLiteral(" ") + named(m_field);
    // The cause, a colon followed by the system's reason, is added only when m_systemError is
    // nonzero.
    const QString cause = m_systemError ? QStringLiteral(": ") + win::ioReason(m_systemError) : QString();
    switch (m_kind) {
    case ErrorKind::FileNotFound:
        return QStringLiteral("ملف قاعدة البيانات غير موجود: ") + named(m_file);
    case ErrorKind::OpenFailed:
        if (m_systemError)
            return QStringLiteral("تعذر فتح ملف قاعدة البيانات ") + named(m_file) + cause;
        return QStringLiteral("تعذر فتح ملف قاعدة البيانات ") + named(m_file)
               + QStringLiteral("، فهو ليس قاعدة بيانات صالحة أو لا يمكن قراءته.");
    case ErrorKind::NoSuchTable:
        return QStringLiteral("الجدول ") + named(m_table) + QStringLiteral(" غير موجود في قاعدة البيانات ")
               + named(m_file) + QStringLiteral(".");
    case ErrorKind::NoSuchField:
        return QStringLiteral("الحقل") + field + QStringLiteral(" غير موجود") + where + QStringLiteral(".");
    case ErrorKind::NoCurrentRecord:
        return QStringLiteral("لا يوجد سجل حالي") + where + QStringLiteral(".");
    case ErrorKind::DuplicateKey:
        return QStringLiteral("لم يحفظ السجل لأن قيمته مكررة في فهرس لا يقبل التكرار") + where + QStringLiteral(".");
    case ErrorKind::ConversionError:
        return QStringLiteral("قيمة لا تناسب نوع الحقل") + field + where + QStringLiteral("، ولم تحفظ.");
    case ErrorKind::TextTooLong:
        return QStringLiteral("النص أطول من حجم الحقل") + field + where + QStringLiteral("، ولم يحفظ.");
    case ErrorKind::NotUpdatable:
        if (m_systemError)
            return QStringLiteral("لا يمكن تعديل البيانات") + where + cause;
        return QStringLiteral("لا يمكن تعديل البيانات") + where + QStringLiteral("، فهي للقراءة فقط.");
    case ErrorKind::InvalidState:
        return invalidStateText(m_message) + where + QStringLiteral(".");
    case ErrorKind::SqlError:
        // Masking with 0xff reduces SQLite extended result codes to their primary code, so the
        // busy and locked variants also get the "try again" sentence.
        if ((m_engineCode & 0xff) == SQLITE_BUSY || (m_engineCode & 0xff) == SQLITE_LOCKED)
            return QStringLiteral("قاعدة البيانات ") + named(m_file)
                   + QStringLiteral(" مشغولة ببرنامج آخر، فأعد المحاولة بعد قليل.");
        return QStringLiteral("تعذر تنفيذ العملية على البيانات") + where + (m_systemError ? cause : QStringLiteral("."));
    case ErrorKind::IoError:
        if (m_systemError)
            return QStringLiteral("تعذرت القراءة او الكتابة في الملف ") + named(m_file) + cause;
        return QStringLiteral("تعذر نسخ الملف أو إعادة تسميته: ") + named(m_file);
    case ErrorKind::ValueRequired:
        return QStringLiteral("الحقل") + field + where + QStringLiteral(" لا يقبل قيمة فارغة.");
    case ErrorKind::DatabaseClosed:
        return QStringLiteral("أغلقت قاعدة البيانات ") + named(m_file)
               + QStringLiteral("، فأعد فتحها ثم حاول مرة أخرى.");
    case ErrorKind::FileInUse:
        return QStringLiteral("الملف ") + named(m_file)
               + QStringLiteral(" مستخدم الآن من برنامج آخر، فأغلق ذلك البرنامج ثم حاول مرة أخرى.");
    }
    // Reached only when m_kind holds a value outside the listed kinds.
    return QStringLiteral("خطأ في قاعدة البيانات") + where + QStringLiteral(".");
}

// ---------------------------------------------------------------- values

namespace {

// Round half to even, as VB's CInt/CLng and Jet's conversions round.
double roundEven(double v)
{
    // This depends on the floating-point rounding mode being the default at the time of the call.
    // For example, 2.5 gives 2, 3.5 gives 4 and -0.5 gives -0.
    return std::nearbyint(v);  // default rounding mode: to nearest, ties to even
}

// A number written plainly: blanks, sign, digits, one decimal point, an
// exponent.  What Jet accepted as the text of a number.
bool parsePlainNumber(const QString& text, double& out)
{
    // Copies only the accepted characters into a into an ASCII buffer for std::from_chars. A
    // leading '+' is dropped, because from_chars does not accept one.
    QByteArray a;
    a.reserve(text.size());
    int i = 0;
    const int n = text.size();
    // Only spaces and tabs are trimmed from the two ends. Any other character, including a blank
    // inside the text, makes the parse fail.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    int end = n;
    while (end > i && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    if (i == end)
        return false;
    if (text[i] == QLatin1Char('+'))
        ++i;
    else if (text[i] == QLatin1Char('-')) {
        a.append('-');
        ++i;
    }
    int digits = 0;
    bool point = false, exp = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        // Only ASCII digits are accepted, so a number written in other scripts' digits is refused.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            a.append(char(c.unicode()));
            ++digits;
        } else if (c == QLatin1Char('.') && !point && !exp) {
            a.append('.');
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits > 0 && !exp) {
            a.append('e');
            exp = true;
            if (i + 1 < end && (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')))
                a.append(char(text[++i].unicode()));
            // Refuses an exponent that ends the text, either alone or with only a sign, as in "1e"
            // or "1e+".
            if (i + 1 >= end)
                return false;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const char* b = a.constData();
    auto r = std::from_chars(b, b + a.size(), out);
    // Requires the whole buffer to be consumed and the result to be finite, so an out-of-range
    // text such as "1e999" fails. For example, "  -12.5e3 " gives -12500.
    return r.ec == std::errc() && r.ptr == b + a.size() && std::isfinite(out);
}

// Single precision as VB shows it: the double nearest to the seven
// significant digits of the float.
double toSingle(double v)
{
    // When the value overflows float, it is returned unchanged. convertForField checks the range
    // before calling this.
    const float f = float(v);
    if (!std::isfinite(f))
        return v;
    char buf[32];
    // Writes the shortest text that reads back as the same float, then parses that text as a
    // double. For example, 0.1 becomes float 0.100000001490116..., is written as "0.1", and comes
    // back as double 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, f);  // shortest text of the float
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

int codePoints(const QString& s)
{
    // Counts UTF-16 units and subtracts one for each low surrogate, so a surrogate pair counts as
    // one character. For example, "ab" followed by one astral character has size 4 and counts as
    // 3.
    int n = s.size();
    for (QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

}  // namespace

Value Value::fromVariant(const QVariant& v)
{
    // An invalid variant and a nullptr variant both become Null.
    if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr)
        return Value();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // A bool is stored as -1 or 0, the integer forms of True and False, so it comes back from
        // toVariant as a number.
        return Value(qint64(v.toBool() ? -1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        // Dates become ISO texts, which is the same text form convertForField produces for
        // DateTime fields.
        return Value(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return Value(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    case QMetaType::QByteArray:
        return Value(QString::fromUtf8(v.toByteArray()));
    default:
        // Any other type is taken as its QVariant::toString() text.
        return Value(v.toString());
    }
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(m_int);
    case Type::Real: {
        // This branch also writes -0.0 as "0".
        if (m_real == 0)
            return QStringLiteral("0");
        // Fifteen significant digits hide binary noise. For example, 0.1 + 0.2 is written "0.3"
        // rather than "0.30000000000000004".
        QString s = QString::number(m_real, 'g', 15);
        const int e = s.indexOf(QLatin1Char('e'));
        if (e >= 0) {
            // VB writes 1E+16 and 1E-07
            s[e] = QLatin1Char('E');
        }
        return s;
    }
    case Type::Text:
        return m_text;
    }
    return QString();
}

double Value::toDouble() const
{
    switch (m_type) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return double(m_int);
    case Type::Real:
        return m_real;
    case Type::Text:
        // A text gives its VB Val reading, so "12abc" is 12 and "abc" is 0. An overflowing numeric
        // text throws ConversionError.
        return vb::Val(m_text);
    }
    return 0;
}

qint64 Value::toInt() const
{
    // An Integer is returned as it is, so it never passes through double and loses no precision.
    if (m_type == Type::Integer)
        return m_int;
    // Other values are rounded half to even: Real 2.5 gives 2 and Text "3.5" gives 4. The limits
    // of ±9.2e18 lie inside the qint64 range, so the cast below cannot overflow. A NaN fails the
    // first test and gives the minimum value.
    const double d = roundEven(toDouble());
    if (!(d > -9.2e18))
        return std::numeric_limits<qint64>::min();
    if (!(d < 9.2e18))
        return std::numeric_limits<qint64>::max();
    return qint64(d);
}

QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant(qlonglong(m_int));
    case Type::Real:
        return QVariant(m_real);
    case Type::Text:
        return QVariant(m_text);
    }
    return QVariant();
}

bool Value::operator==(const Value& o) const
{
    // Integer and Real compare by numeric value, so Integer 3 equals Real 3.0. Two Integers are
    // compared exactly, which avoids rounding through double above 2^53.
    if (isNumber() && o.isNumber()) {
        if (m_type == Type::Integer && o.m_type == Type::Integer)
            return m_int == o.m_int;
        return toDouble() == o.toDouble();
    }
    // A Text never equals a number, so "3" and 3 are unequal. Two Nulls compare equal.
    if (m_type != o.m_type)
        return false;
    if (m_type == Type::Text)
        return m_text == o.m_text;
    return true;  // both Null
}

// ---------------------------------------------------------------- VB rules

namespace vb {

Value plus(const Value& a, const Value& b)
{
    // A Null on either side makes the whole sum Null.
    if (a.isNull() || b.isNull())
        return Value();
    // Two texts concatenate, so "1" + "2" gives "12".
    if (a.type() == Value::Type::Text && b.type() == Value::Type::Text)
        return Value(a.toText() + b.toText());
    // A number on either side makes + an addition; a text there must be a number.
    auto number = [](const Value& v) -> Value {
        if (v.isNumber())
            return v;
        double d = 0;
        if (!parsePlainNumber(v.toText(), d))
            throw Error(ErrorKind::ConversionError, QStringLiteral("type mismatch in +: \"%1\"").arg(v.toText()));
        return Value(d);
    };
    // A text operand becomes a Real, so Integer 1 + Text "2" gives Real 3. A text that is not a
    // plain number, such as "a", throws a type mismatch.
    const Value x = number(a), y = number(b);
    if (x.type() == Value::Type::Integer && y.type() == Value::Type::Integer)
        return Value(x.toInt() + y.toInt());
    return Value(x.toDouble() + y.toDouble());
}

QString amp(const Value& a, const Value& b)
{
    // Always concatenates text. Null contributes an empty text, so Null & "x" gives "x".
    return a.toText() + b.toText();
}

double Val(const QString& text)
{
    // Blanks, tabs and line feeds are dropped wherever they stand; reading
    // stops at the first character that cannot continue the number.
    QByteArray a;
    a.reserve(text.size());
    // Reading stops at the first non-ASCII character, so nothing after it is read.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n')
            continue;
        if (u >= 0x80)
            break;
        a.append(char(u));
    }
    const int n = a.size();
    // A &H or &O prefix is read as a hexadecimal or octal literal. Reading stops at the first
    // character that is not a digit of that base.
    if (n >= 2 && a[0] == '&' && (a[1] == 'H' || a[1] == 'h' || a[1] == 'O' || a[1] == 'o')) {
        const int base = (a[1] == 'H' || a[1] == 'h') ? 16 : 8;
        quint64 v = 0;
        int digits = 0;
        for (int i = 2; i < n; ++i) {
            const char c = a[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            // Refuses any literal wider than 32 bits, for example nine F digits after &H.
            if (v > 0xFFFFFFFFull)
                throw Error(ErrorKind::ConversionError, QStringLiteral("Val: overflow in \"%1\"").arg(text));
            ++digits;
        }
        // A bare "&H" or "&O" with no digits reads as 0.
        if (digits == 0)
            return 0;
        // VB reads such a literal as an Integer when it fits 16 bits, else a Long.
        if (v <= 0xFFFF)
            return double(qint16(quint16(v)));
        return double(qint32(quint32(v)));
    }
    int i = 0;
    QByteArray num;
    if (i < n && (a[i] == '+' || a[i] == '-')) {
        if (a[i] == '-')
            num.append('-');
        ++i;
    }
    int digits = 0;
    while (i < n && a[i] >= '0' && a[i] <= '9') {
        num.append(a[i++]);
        ++digits;
    }
    if (i < n && a[i] == '.') {
        num.append(a[i++]);
        while (i < n && a[i] >= '0' && a[i] <= '9') {
            num.append(a[i++]);
            ++digits;
        }
    }
    // A sign or point with no digits, as in "-", "." or "abc", reads as 0.
    if (digits == 0)
        return 0;
    // D is accepted as an exponent letter just like E. The exponent is kept only if it has at
    // least one digit, so "1.5D2" gives 150 while "12e" and "12e+" give 12.
    if (i < n && (a[i] == 'e' || a[i] == 'E' || a[i] == 'd' || a[i] == 'D')) {
        int j = i + 1;
        QByteArray e("e");
        if (j < n && (a[j] == '+' || a[j] == '-'))
            e.append(a[j++]);
        int ed = 0;
        while (j < n && a[j] >= '0' && a[j] <= '9') {
            e.append(a[j++]);
            ++ed;
        }
        if (ed > 0)
            num.append(e);
    }
    double out = 0;
    const char* b = num.constData();
    auto r = std::from_chars(b, b + num.size(), out);
    // A mantissa or exponent too large for a double throws instead of returning infinity.
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(out))
        throw Error(ErrorKind::ConversionError, QStringLiteral("Val: overflow in \"%1\"").arg(text));
    return out;
}

double Val(const Value& v)
{
    // Numbers pass straight through. Null reads as the empty text, which gives 0.
    if (v.isNumber())
        return v.toDouble();
    return Val(v.toText());
}

float CSng(const Value& v)
{
    double d = 0;
    switch (v.type()) {
    case Value::Type::Null:
        // Null is refused rather than read as 0.
        throw Error(ErrorKind::ConversionError, QStringLiteral("CSng: invalid use of Null"));
    case Value::Type::Integer:
    case Value::Type::Real:
        d = v.toDouble();
        break;
    case Value::Type::Text: {
        // Qt's trimmed() strips all surrounding whitespace, not only spaces.
        const QString t = v.toText().trimmed();
        if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
            || t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
            // After the prefix, an &H or &O text may hold only ASCII digits and, for &H, hex
            // letters; Val then reads it. A bare "&H" fails, because its size is not above 2.
            bool allDigits = t.size() > 2;
            for (int i = 2; i < t.size(); ++i) {
                const QChar c = t[i];
                const bool hex = t[1].toUpper() == QLatin1Char('H');
                if (!(c.isDigit() && c.unicode() < 0x80) && !(hex && QStringLiteral("abcdefABCDEF").contains(c)))
                    allDigits = false;
            }
            if (!allDigits)
                throw Error(ErrorKind::ConversionError, QStringLiteral("CSng: type mismatch \"%1\"").arg(t));
            d = Val(t);
        } else if (!parsePlainNumber(t, d)) {
            throw Error(ErrorKind::ConversionError, QStringLiteral("CSng: type mismatch \"%1\"").arg(v.toText()));
        }
        break;
    }
    }
    // Refuses any magnitude beyond the largest float. For example, 1e39 throws, while 1e38 becomes
    // a float.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw Error(ErrorKind::ConversionError, QStringLiteral("CSng: overflow"));
    return float(d);
}

bool valCode(const Value& v, qint64* code)
{
    // Null yields no code. A text that overflows makes Val throw here instead of returning false.
    if (v.isNull() || !std::isfinite(Val(v)))
        return false;
    *code = v.toInt();  // halves to even, as VB rounds an index
    return true;
}

QString Space(int n)
{
    // A count of zero or less gives an empty text.
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString(QLatin1String(""));
}

QString LTrim(const QString& s)
{
    int i = 0;
    // Only U+0020 is removed, unlike QString::trimmed. Tabs and line feeds stay, so RTrim("\t a ")
    // is "\t a".
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

}  // namespace vb

// ---------------------------------------------------------------- schema names

QString fieldTypeName(FieldType type, int size)
{
    switch (type) {
    case FieldType::Text:
        // Only Text carries its size, for example "Text(50)". The name also ends every refusal
        // message from convertForField.
        return QStringLiteral("Text(%1)").arg(size);
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Byte:
        return QStringLiteral("Byte");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Long:
        return QStringLiteral("Long");
    case FieldType::Single:
        return QStringLiteral("Single");
    case FieldType::Double:
        return QStringLiteral("Double");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Counter:
        return QStringLiteral("Counter");
    }
    // An enum value outside the listed types gives a null string.
    return QString();
}

int TableDef::fieldIndex(const QString& name) const
{
    // Names match without regard to case, and the first match wins when names repeat. The result
    // is -1 when no field matches.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------- field rules

namespace detail {

namespace {

bool parseBool(const QString& t, qint64& out)
{
    // The words are matched after trimming and lowercasing, so " YES " is True.
    const QString s = t.trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on")) {
        out = -1;
        return true;
    }
    if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off")) {
        out = 0;
        return true;
    }
    double d = 0;
    // Any plain number is also accepted: "2" gives -1 (True) and "0.0" gives 0. Any other text
    // fails.
    if (parsePlainNumber(s, d)) {
        out = d != 0 ? -1 : 0;
        return true;
    }
    return false;
}

QString normaliseDate(const QString& text)
{
    const QString t = text.trimmed();
    // The date-only formats are tried first. QDate::fromString must match the whole text, so a
    // text with a time fails these and falls through to the date-time formats.
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        // The first format that gives a valid date wins. The result is always zero-padded ISO
        // form.
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/M/d H:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // An empty result means no format matched, and the caller treats it as a refusal.
    return QString();
}

}  // namespace

Value convertForField(const FieldDef& f, const Value& v, const QString& file, const QString& table)
{
    // Every refusal carries the message "field: reason (TypeName)" and the file, table and field,
    // so both number() and arabicText() can name the field.
    auto refuse = [&](ErrorKind kind, const QString& why) -> Error {
        return Error(kind, QStringLiteral("%1: %2 (%3)").arg(f.name, why, fieldTypeName(f.type, f.size)), file,
                     table, f.name);
    };
    if (v.isNull()) {
        // A Null in a required field is refused, except in a Counter field. In a field that is not
        // required, Null is stored unchanged.
        if (f.required && f.type != FieldType::Counter)
            throw refuse(ErrorKind::ValueRequired, QStringLiteral("the field requires a value"));
        return v;
    }
    // The number a value stands for in a number field: texts are converted
    // when they are numbers, as Jet converted "12" to 12.
    auto number = [&]() -> double {
        if (v.isNumber())
            return v.toDouble();
        double d = 0;
        if (!parsePlainNumber(v.toText(), d))
            throw refuse(ErrorKind::ConversionError, QStringLiteral("\"%1\" is not a number").arg(v.toText()));
        return d;
    };
    auto whole = [&](qint64 lo, qint64 hi) -> Value {
        qint64 i = 0;
        // An Integer is range-checked exactly. Every other value is rounded half to even first and
        // range-checked as a double before the cast, so an out-of-range value or a NaN never
        // reaches qint64(d).
        if (v.type() == Value::Type::Integer) {
            i = v.toInt();
        } else {
            const double d = roundEven(number());
            // In a Byte field, 254.5 rounds to 254 and is stored, while 255.5 rounds to 256 and is
            // refused.
            if (!(d >= double(lo) && d <= double(hi)))
                throw refuse(ErrorKind::ConversionError, QStringLiteral("%1 is out of range").arg(v.toText()));
            i = qint64(d);
        }
        if (i < lo || i > hi)
            throw refuse(ErrorKind::ConversionError, QStringLiteral("%1 is out of range").arg(i));
        return Value(i);
    };
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // A number stored in a text field takes its toText form, so Real 1.5 becomes "1.5".
        const QString t = v.toText();
        // Only Text has a size limit, counted in code points. The length check comes before the
        // empty check.
        if (f.type == FieldType::Text && codePoints(t) > f.size)
            throw refuse(ErrorKind::TextTooLong,
                         QStringLiteral("a text of %1 characters does not fit").arg(codePoints(t)));
        if (t.isEmpty() && !f.allowZeroLength)
            throw refuse(ErrorKind::ValueRequired, QStringLiteral("an empty text is not allowed"));
        return v.type() == Value::Type::Text ? v : Value(t);
    }
    case FieldType::Byte:
        return whole(0, 255);
    case FieldType::Integer:
        return whole(-32768, 32767);
    case FieldType::Long:
    case FieldType::Counter:
        return whole(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case FieldType::Single: {
        const double d = number();
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            throw refuse(ErrorKind::ConversionError, QStringLiteral("%1 is out of range").arg(d));
        // The stored value is the double nearest the float's shortest text, so a field holding 0.1
        // reads back as 0.1.
        return Value(toSingle(d));
    }
    case FieldType::Double:
        return Value(number());
    case FieldType::Currency: {
        const double d = number();
        // The limit keeps the value, scaled to four decimal places, within a 64-bit integer.
        if (std::fabs(d) > 922337203685477.0)
            throw refuse(ErrorKind::ConversionError, QStringLiteral("%1 is out of range").arg(d));
        // Rounds half to even at four decimal places. For example, 1.23456 becomes 12345.6 when
        // scaled, rounds to 12346, and is stored as 1.2346.
        return Value(roundEven(d * 10000.0) / 10000.0);
    }
    case FieldType::Boolean: {
        if (v.isNumber())
            return Value(qint64(v.toDouble() != 0 ? -1 : 0));
        qint64 b = 0;
        if (!parseBool(v.toText(), b))
            throw refuse(ErrorKind::ConversionError, QStringLiteral("\"%1\" is not a yes/no value").arg(v.toText()));
        return Value(b);
    }
    case FieldType::DateTime: {
        if (v.isNumber()) {
            // Jet's day numbers count from 30 December 1899.
            const double d = v.toDouble();
            const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
            // The fractional part is the time of day, rounded to the millisecond. Day number 1.5
            // gives the base plus 36 hours.
            const QDateTime dt = base.addMSecs(qint64(std::llround(d * 86400000.0)));
            return Value(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        const QString n = normaliseDate(v.toText());
        if (n.isEmpty())
            throw refuse(ErrorKind::ConversionError, QStringLiteral("\"%1\" is not a date").arg(v.toText()));
        return Value(n);
    }
    }
    // Reached only when f.type holds a value outside the listed enumerators. The value is then
    // returned unconverted.
    return v;
}

}  // namespace detail

}  // namespace zan::db
