// The guard around every event handler: a failure that escapes a handler
// is told to the user in Arabic, through the dialog service, and the program
// goes on with its next event.
#include "core/app.h"
#include "core/guardedapplication.h"
#include "platform/db/db.h"
#include "platform/win/fixedrecord.h"

#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "program_main.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::test::ScriptedDialogs;

namespace {

// Every guarded failure message must start with this fixed sentence; the failure's own text is
// checked for separately after it.
const QString kNotFinished = QStringLiteral("تعذر اتمام العملية بسبب خطأ غير متوقع، ويستمر البرنامج في العمل");

}  // namespace

class TestGuardedApplication : public QObject {
    Q_OBJECT

private slots:
    // The other tests depend on the running instance being a GuardedApplication, since that guard
    // is what catches throws escaping handlers.
    void theTestRunsUnderTheProgramsApplication()
    {
        QVERIFY(qobject_cast<GuardedApplication*>(QCoreApplication::instance()));
    }

    // The kind column picks which throw the click handler raises, and told is the text the dialog
    // must contain for it.
    void aThrowingClickIsToldAndTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("told");
        // For a database error the dialog must show the error's Arabic rendering, built here from
        // an equal error, not the raw "no such file".
        QTest::newRow("a database failure") << 0 << db::Error(db::ErrorKind::FileNotFound, "no such file",
                                                                QStringLiteral("/school/a/school.mdb"))
                                                          .arabicText();
        QTest::newRow("a settings file") << 1 << QStringLiteral("تعذرت كتابة الملف zan.ini");
        QTest::newRow("any other failure") << 2 << QStringLiteral("vector::at");
        // A thrown int carries no text of its own, so this row has no failure text to expect.
        QTest::newRow("not even an exception class") << 3 << QString();
    }

    void aThrowingClickIsToldAndTheProgramGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, told);
        ScriptedDialogs dialogs;
        // Two answers are queued, one for the dialog each click raises.
        dialogs.answer(win::vbOK).answer(win::vbOK);

        QPushButton button(QStringLiteral("حفظ"));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            switch (kind) {
            case 0:
                throw db::Error(db::ErrorKind::FileNotFound, "no such file", QStringLiteral("/school/a/school.mdb"));
            case 1:
                throw win::RecordError(win::RecordErrorKind::WriteFailed, QStringLiteral("تعذرت كتابة الملف zan.ini"));
            case 2:
                throw std::out_of_range("vector::at");
            default:
                throw 42;
            }
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        // The second click must still reach the handler, proving the first throw did not end event
        // handling.
        QTest::mouseClick(&button, Qt::LeftButton);  // the window still answers

        QCOMPARE(clicks, 2);
        QCOMPARE(dialogs.calls().size(), 2);
        // Both calls come from the same kind, so checking the first one is enough.
        const win::DialogCall& call = dialogs.calls().first();
        QVERIFY2(call.text.startsWith(kNotFinished), qPrintable(call.text));
        QVERIFY2(call.text.contains(told), qPrintable(call.text));
        QCOMPARE(call.title, userTitle());
        QVERIFY(call.rightToLeft);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void aThrowingTimerInTheEventLoop()
    {
        // A handler that the event loop runs (a timer, a queued call), not a
        // test's own click.
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        bool after = false;
        // The 0 ms timer throws first; the 10 ms one only runs if the loop survived. QTRY_VERIFY
        // keeps the loop spinning until then.
        QTimer::singleShot(0, [] { throw std::runtime_error("the disk is full"); });
        QTimer::singleShot(10, [&after] { after = true; });
        QTRY_VERIFY(after);
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().first().text.contains(QStringLiteral("the disk is full")));
    }
};

ZAN_TEST_MAIN(TestGuardedApplication)
#include "tst_guardedapplication.moc"
