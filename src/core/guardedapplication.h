// The program's Qt application object (the shared records live in
// core/app.h): QApplication with one guard around every event handler.
//
// A failure that no handler caught (a database that went away under a
// window, a file the disk refused, any other exception) must not end the
// program: the guard tells the user in Arabic what failed, through the
// program's dialog service, and the program goes on with the next event.
// Whatever the handler had begun is left as its own transactions and
// temporary files leave it: nothing written half-way.
//
// main() makes one; the tests that drive windows make one too (their main
// comes from ZAN_TEST_MAIN in tests/support/program_main.h).
#pragma once

#include <QApplication>
#include <QString>

#include <exception>

namespace zan {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message the user is shown for an exception that escaped a handler:
    // a first line that says the work was not finished, then the failure in
    // the words of the layer that raised it.
    static QString failureText(const std::exception_ptr& failure);
};

}  // namespace zan
