// Small helpers for tests that check files byte for byte.
#pragma once

#include "platform/win/fixedrecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace zan::test {

// The whole file, or "<unreadable>" so that a comparison fails visibly.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes `bytes` as the whole file; fails the running test when it cannot.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A field of a settings record as the file holds it: the text in
// Windows-1256, blank-padded (or cut) to `width` bytes.
inline QByteArray recordField(const QString& text, int width)
{
    return zan::win::toWindows1256(text).leftJustified(width, ' ', true);
}

}  // namespace zan::test
