// What the benchmarks that start from a rebuilt sample school share: the
// program folder's database templates, the school's grade and class names
// read from the ministry database, the rebuild without a window, and the
// message boxes of the windows they drive.
#pragma once

#include "core/gradenames.h"
#include "core/rebuild.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace zan::bench {

// A rebuild host with no window: only its messages are told, on stderr.
class QuietHost : public core::RebuildHost {
public:
    void hideRebuildIcon() override {}
    void setToolbarEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void setProgressText(const QString&) override {}
    void processEvents() override {}
    void message(const QString& text, const QString&) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void releaseSchoolFolder() override {}
    void repointSchoolFolder() override {}
    void endProgram() override {}
};

// The message boxes of a measured window: none is expected, so each one is
// told on stderr, counted and closed without an answer.
class Silent final : public win::DialogService {
public:
    win::DialogAnswer ask(const win::DialogCall& call) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(call.text));
        ++messages;
        return {};
    }
    int messages = 0;
};

// Makes `program` a program folder holding the built database templates.
inline void makeProgramFolder(const QString& program)
{
    QDir().mkpath(program);
    for (const char* f : {"master.mdd", "school.mdd", "gma.mdd", "gma1.mdd", "gma2.mdd", "gma3.mdd"})
        QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/") + f, program + "/" + f);
}

// The grade and class names of the ministry database.
inline void readSchoolNames(const QString& ministry, GradeClassNames& names)
{
    {
        auto db = db::Database::open(ministry, db::Database::Mode::ReadOnly);
        readGradeNames(*db->openRecordset("st_sofoof"), names);
        readClassNames(*db->openRecordset("st_fosool"), names);
    }
    db::Database::release(ministry);
}

// Rebuilds school "a" of `program` from `ministry`; false after telling why.
inline bool rebuildSchool(const QString& ministry, const QString& program, const GradeClassNames& names,
                          const CodeLookups& lookups, const QString& counsellor)
{
    core::RebuildInput in;
    in.ministryDb = ministry;
    in.programFolder = program;
    in.schoolLetter = "a";
    in.counsellorName = counsellor;
    in.names = &names;
    in.lookups = &lookups;
    QuietHost host;
    core::Rebuild rebuild(in, host);
    const auto result = rebuild.getinf();
    if (!result.ok())
        std::fprintf(stderr, "rebuild failed: %s\n", qPrintable(result.failure));
    return result.ok();
}

}  // namespace zan::bench
