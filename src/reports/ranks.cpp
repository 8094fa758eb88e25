// Pupils' ranks (see ranks.h).
#include "reports/ranks.h"

#include "core/output/reportrun.h"
#include "platform/win/fileset.h"
#include "platform/win/paths.h"

#include <QFileInfo>

namespace zan::studentreports {

using db::Database;
using db::Value;

QHash<QString, Value> readRanks(Database& ministry, int period, RankScope scope)
{
    QHash<QString, Value> ranks;
    const bool grade = scope == RankScope::Grade;
    if (period == 4) {
        // The year ranks; the first row of a number counts, as a lookup by
        // number finds it.
        auto rs = ministry.openRecordset(
            QStringLiteral("SELECT numberh, %1 FROM st_student ORDER BY rowid")
                .arg(grade ? QStringLiteral("trtib_saf") : QStringLiteral("trtib_fasel")));
        for (; !rs->eof(); rs->moveNext()) {
            const QString number = rs->field(0).toText();
            if (!ranks.contains(number))
                ranks.insert(number, rs->field(1));
        }
        return ranks;
    }
    // The period's rows in table order: a later row of the same student
    // replaces an earlier one.
    auto rs = ministry.openRecordset(
        QStringLiteral("SELECT numberh, %1 FROM st_count1 WHERE month = ?1 ORDER BY rowid")
            .arg(grade ? QStringLiteral("sortsaf1") : QStringLiteral("sortfasl1")),
        {Value(period)});
    for (; !rs->eof(); rs->moveNext())
        ranks.insert(rs->field(0).toText(), rs->field(1));
    return ranks;
}

RanksWritten writeRanks(const QString& schoolFolder, const QStringList& listFiles, const QHash<QString, Value>& ranks)
{
    RanksWritten out;
    // Every list is written as a copy beside it; the copies take the lists'
    // places together, or none does.
    win::FileSet set;
    int students = 0, ranked = 0;
    auto failed = [&](const QString& list, const QString& reason) {
        out.failed << list + QStringLiteral(": ") + reason;
        set.abandon();
        return out;
    };
    for (const QString& list : listFiles) {
        if (!output::studentListExists(schoolFolder, list)) {
            out.missing << list;
            continue;
        }
        const QString path = win::nativePath(win::joinWin(schoolFolder, list));
        try {
            // Read first: a write an older program left unfinished is undone
            // in the list itself before it is copied.
            Database::open(path)->scalar(QStringLiteral("SELECT count(*) FROM \"NAME\""));
        } catch (const db::Error& e) {
            return failed(list, e.arabicText());
        }
        if (!set.stage(path, path))
            return failed(list, set.result().reason);
        const QString staged = set.staged(set.size() - 1);
        try {
            auto db = Database::open(staged);
            db::Transaction t(*db);
            auto rs = db->openRecordset(QStringLiteral("NAME"));
            for (; !rs->eof(); rs->moveNext()) {
                const QString number = db::vb::Trim(rs->field(2).toText());
                const Value rank = ranks.value(number, Value(0));
                rs->edit();
                rs->setField(kRankPosition, rank);
                rs->update();
                ++students;
                if (rank.toDouble() > 0)
                    ++ranked;
            }
            rs.reset();
            t.commit();
        } catch (const db::Error& e) {
            Database::release(staged);
            // The copy's troubles are the list's: the message names the list.
            QString reason = e.arabicText();
            reason.replace(staged, path);
            return failed(list, reason);
        }
        Database::release(staged);
    }
    const win::FileSetResult placed = set.commit([](const QString& file) { Database::release(file); });
    if (!placed.ok()) {
        const QString list = QFileInfo(placed.file).fileName();
        out.failed << list + QStringLiteral(": ") + placed.reason;
        return out;
    }
    out.students = students;
    out.ranked = ranked;
    return out;
}

}  // namespace zan::studentreports
