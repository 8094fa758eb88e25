/*
 * Implements the report run steps shared by several windows. It checks for a student list and
 * copies it over the school folder's asc.mdb, points the report control at the preview window or
 * the printer, and reads the copies box.
 */
#include "core/output/reportrun.h"

#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/win/paths.h"

#include <QFileInfo>

namespace zan::output {

bool studentListExists(const QString& schoolFolder, const QString& listFile)
{
    return QFileInfo(win::nativePath(win::joinWin(schoolFolder, listFile))).isFile();
}

StageResult stageClassData(const QString& schoolFolder, const QString& listFile)
{
    StageResult r;
    if (!studentListExists(schoolFolder, listFile)) {
        r.outcome = StageResult::Outcome::MissingList;
        return r;
    }
    // Both paths are built the same way studentListExists builds its path. Only db::Error is
    // turned into CopyFailed with its Arabic text; any other exception passes to the caller, and r
    // keeps Outcome::Staged when the copy returns normally.
    const QString list = win::nativePath(win::joinWin(schoolFolder, listFile));
    const QString asc = win::nativePath(win::joinWin(schoolFolder, QStringLiteral("asc.mdb")));
    try {
        db::Database::copyFile(list, asc);
    } catch (const db::Error& e) {
        r.outcome = StageResult::Outcome::CopyFailed;
        r.failure = e.arabicText();
    }
    return r;
}

void setDestination(report::ReportControl& cr, bool toScreen)
{
    if (toScreen) {
        cr.setDestination(report::ReportControl::ToWindow);
        cr.setWindowLeft(0);
        cr.setWindowTop(-5);
    } else {
        cr.setDestination(report::ReportControl::ToPrinter);
    }
}

std::optional<int> parseCopies(const QString& text)
{
    const QString t = text.trimmed();
    // Length is checked before the value, so "100" fails here and never reaches the range test.
    // Example: " ٠٧ " trims to two characters, both digits with values 0 and 7, giving n = 7.
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    int n = 0;
    for (const QChar c : t) {
        const int digit = c.isDigit() ? c.digitValue() : -1;
        if (digit < 0)
            return std::nullopt;
        n = n * 10 + digit;
    }
    // "0" and "00" pass the length and digit checks and are rejected only here.
    if (n < 1 || n > kMaxCopies)
        return std::nullopt;
    return n;
}

}  // namespace zan::output
