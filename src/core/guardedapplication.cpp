/*
 * Keeps an exception escaping any Qt event handler from ending the program. notify() catches it,
 * turns it into an Arabic message for the user, and returns false as if the event had not been
 * handled.
 */
#include "core/guardedapplication.h"

#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/report/error.h"
#include "platform/win/dialogs.h"
#include "platform/win/fixedrecord.h"
#include "platform/word/word.h"

#include <QtGlobal>

#include <new>

namespace zan {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString GuardedApplication::failureText(const std::exception_ptr& failure)
{
    QString detail;
    try {
        // Rethrowing lets the catch clauses sort the stored exception by type. The program's own
        // error types are tried before std::bad_alloc and std::exception, so their Arabic text is
        // used.
        std::rethrow_exception(failure);
    } catch (const db::Error& e) {
        detail = e.arabicText();
    } catch (const report::ReportError& e) {
        detail = e.arabicText();
    } catch (const word::Error& e) {
        detail = e.arabicText();
    } catch (const win::RecordError& e) {
        detail = e.arabicText();
    } catch (const std::bad_alloc&) {
        detail = QStringLiteral("نفدت ذاكرة الجهاز");
    } catch (const std::exception& e) {
        detail = QStringLiteral("التفاصيل: ") + leftToRight(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // An unknown exception type gives no detail line, only the general sentence.
        detail.clear();
    }
    QString text = QStringLiteral("تعذر اتمام العملية بسبب خطأ غير متوقع، ويستمر البرنامج في العمل");
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        try {
            win::showFailure(text, userTitle());
        } catch (...) {
            // The message itself failed: the terminal is all that is left.
            qCritical("%s", qUtf8Printable(text));
        }
    }
    return false;
}

}  // namespace zan
