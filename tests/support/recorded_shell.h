// Records the addresses the program asks the desktop to open, the files it
// opens as text and the programs it starts, instead of opening or starting
// anything.
//
//   RecordedShell shell;                 // installed until it goes out of scope
//   ... click the mail link ...
//   QCOMPARE(shell.opened().at(0).toString(), "mailto:...");
//   QCOMPARE(shell.started().at(0).arguments, QStringList{file});
//   QCOMPARE(shell.openedAsText(), QStringList{reportFile});
#pragma once

#include "platform/win/shell.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace zan::test {

class RecordedShell {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDir;
    };

    RecordedShell()
    {
        m_previousOpen = zan::win::setShellOpenHook([this](const QUrl& url) {
            m_opened << url;
            return m_result;
        });
        m_previousStart = zan::win::setStartProgramHook(
            [this](const QString& program, const QStringList& arguments, const QString& workingDir) {
                m_started << Start{program, arguments, workingDir};
                return m_result;
            });
        m_previousText = zan::win::setOpenAsTextHook([this](const QString& nativePath) {
            m_asText << nativePath;
            return m_result;
        });
    }
    ~RecordedShell()
    {
        zan::win::setShellOpenHook(std::move(m_previousOpen));
        zan::win::setStartProgramHook(std::move(m_previousStart));
        zan::win::setOpenAsTextHook(std::move(m_previousText));
    }
    RecordedShell(const RecordedShell&) = delete;
    RecordedShell& operator=(const RecordedShell&) = delete;

    const QList<QUrl>& opened() const { return m_opened; }
    const QList<Start>& started() const { return m_started; }
    // The files opened as text (report files in the text editor), in order.
    const QStringList& openedAsText() const { return m_asText; }
    // What the next calls report (success by default); `error` makes them fail.
    void failWith(const QString& error) { m_result = {false, error}; }

private:
    QList<QUrl> m_opened;
    QList<Start> m_started;
    QStringList m_asText;
    zan::win::ShellResult m_result{true, {}};
    zan::win::ShellOpenHook m_previousOpen;
    zan::win::StartProgramHook m_previousStart;
    zan::win::OpenAsTextHook m_previousText;
};

}  // namespace zan::test
