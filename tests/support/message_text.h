// How a message of the program reads: every reason it gives is in Arabic,
// and only the names it sets apart in «» (paths, table and field names) may
// hold Latin letters.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace zan::test {

// The text without the names set apart in «».
inline QString outsideQuotes(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    return QString(text).remove(quoted);
}

// Whether no word in Latin letters stands outside the names set apart (no
// English reason of Qt's or of the system's).
inline bool latinOnlyInQuotes(const QString& text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    return !latin.match(outsideQuotes(text)).hasMatch();
}

}  // namespace zan::test
