// The file seam of platform/win/files.h in a test: every file operation of
// the program that changes the disk (whole-file writes, copies, renames,
// removals, folders, database commits) is counted, and a chosen one fails
// with a chosen cause or ends the process there, as a kill would.  Reads
// change nothing, so they are neither counted nor killed at (a kill at a
// read is the kill before the next change); failWhen alone can refuse one:
//
//   faults.failOn(Op::Read, file, EACCES);       // that file cannot be read
//
//   FileFaults faults;                 // counts from here on
//   ... work ...; faults.count()       // how many operations it made
//   faults.failAt(3, ENOSPC);          // the 3rd from now fails: disk full
//
//   // The work in a child process that dies before its 5th operation:
//   QCOMPARE(runKilledAt(5, [&] { rebuild.getinf(); }), KillOutcome::Killed);
//
// A kill is modelled honestly: the child ends with _exit() at the seam, so
// nothing after that point runs (no destructor, no rollback, no cleanup);
// what the operations before it wrote is on the disk, as after a real kill.
#pragma once

#include "platform/win/dialogs.h"
#include "platform/win/files.h"

#include "message_text.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace zan::test {

class FileFaults {
public:
    using Op = zan::win::FileOp;

    FileFaults()
    {
        m_previous = zan::win::setFileFaultHook([this](Op op, const QString& path) { return ask(op, path); });
    }
    ~FileFaults() { zan::win::setFileFaultHook(std::move(m_previous)); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // Operations asked about since the start (or the last reset()).
    int count() const { return m_count; }
    const QList<QPair<Op, QString>>& ops() const { return m_ops; }
    void reset()
    {
        m_count = 0;
        m_ops.clear();
        m_failAt = m_killAt = 0;
        m_when = nullptr;
    }

    // The nth operation from now (1-based) fails with `errnum`.
    void failAt(int n, int errnum)
    {
        m_failAt = m_count + n;
        m_errno = errnum;
    }
    // The nth operation from now ends the process before it runs.
    void killAt(int n) { m_killAt = m_count + n; }
    // Every operation `pick` chooses fails with `errnum`.
    void failWhen(std::function<bool(Op, const QString&)> pick, int errnum)
    {
        m_when = std::move(pick);
        m_whenErrno = errnum;
    }
    // Every operation `op` on the file `nativePath` fails with `errnum`.
    void failOn(Op op, const QString& nativePath, int errnum)
    {
        failWhen([op, nativePath](Op o, const QString& path) { return o == op && path == nativePath; }, errnum);
    }

    static constexpr int KilledStatus = 77;

    // Ends the process at once, as a kill does: straight to the kernel, past
    // every exit handler (the sanitizers' included).
    [[noreturn]] static void endNow(int status)
    {
        ::syscall(SYS_exit_group, status);
        ::abort();
    }

private:
    int ask(Op op, const QString& path)
    {
        if (op == Op::Read)
            return m_when && m_when(op, path) ? m_whenErrno : 0;
        ++m_count;
        m_ops.append({op, path});
        if (m_count == m_killAt)
            endNow(KilledStatus);
        if (m_count == m_failAt)
            return m_errno;
        if (m_when && m_when(op, path))
            return m_whenErrno;
        return 0;
    }

    zan::win::FileFaultHook m_previous;
    int m_count = 0;
    QList<QPair<Op, QString>> m_ops;
    int m_failAt = 0, m_killAt = 0, m_errno = 0;
    std::function<bool(Op, const QString&)> m_when;
    int m_whenErrno = 0;
};

// Whether a message tells a failure on a file as every message of the
// program must: the file named and set apart (quotedPath), the system's
// cause in Arabic (ioReason), and no word in Latin letters outside the
// names set apart (no English reason of Qt's or of the system's).
inline bool tellsFileFailure(const QString& text, const QString& nativePath, int errnum)
{
    return text.contains(zan::win::quotedPath(nativePath)) && text.contains(zan::win::ioReason(errnum))
           && latinOnlyInQuotes(text);
}

enum class KillOutcome { Killed, Finished, Crashed };

// Runs `work` in a child process that is killed at its nth file operation.
// Killed: it stopped there; Finished: the work ended before its nth
// operation; Crashed: the child ended any other way.  The caller must hold no
// database open on the files the work touches (a connection must not cross
// a fork).
inline KillOutcome runKilledAt(int n, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return KillOutcome::Crashed;
    if (pid == 0) {
        int status = 0;
        try {
            FileFaults faults;
            faults.killAt(n);
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "runKilledAt: the work threw: %s\n", e.what());
            status = 2;
        } catch (...) {
            status = 2;
        }
        FileFaults::endNow(status);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return KillOutcome::Crashed;
    if (WEXITSTATUS(status) == FileFaults::KilledStatus)
        return KillOutcome::Killed;
    return WEXITSTATUS(status) == 0 ? KillOutcome::Finished : KillOutcome::Crashed;
}

}  // namespace zan::test
