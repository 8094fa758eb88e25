// A dialog service for tests: it answers the program's message boxes, input
// boxes and file dialogs from a queue, in order, and records every call.
//
//   ScriptedDialogs dialogs;           // installed until it goes out of scope
//   dialogs.answer(vbYes).input("أحمد").file(dir + "/x.sty");
//   ... drive the window ...
//   QCOMPARE(dialogs.calls().at(0).text, "هل المدرسة تعليم كبار");
//   QVERIFY(dialogs.verifyAllAnswered());
//
// A call for which no answer of its kind is next in the queue fails the
// running test at once (QTest::qFail), is kept in unexpectedCalls() and gets
// the harmless answer: the last button of a message box (Cancel, No or OK),
// "" from an input box or file dialog.  Answers left unused when the object
// goes out of scope fail the test too.
#pragma once

#include "platform/win/dialogs.h"

#include <QList>
#include <QString>

#include <functional>

namespace zan::test {

using zan::win::DialogAnswer;
using zan::win::DialogCall;
using zan::win::DialogKind;
using zan::win::MsgBoxResult;

class ScriptedDialogs final : public zan::win::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue the answer to the next message box.
    ScriptedDialogs& answer(MsgBoxResult button);
    // Queue the next input box: `text` typed and OK pressed.
    ScriptedDialogs& input(const QString& text);
    // Queue the next input box: Cancel pressed.
    ScriptedDialogs& cancelInput();
    // Queue the next open or save dialog: `nativePath` chosen ("" cancels).
    ScriptedDialogs& file(const QString& nativePath);
    // Queue an answer computed when the next dialog of any kind is asked, for
    // a test that looks at the program's state while the box is open.
    ScriptedDialogs& reply(std::function<DialogAnswer(const DialogCall&)> respond);

    // Every call in order, the unexpected ones included.
    const QList<DialogCall>& calls() const { return m_calls; }
    const QList<DialogCall>& unexpectedCalls() const { return m_unexpected; }
    qsizetype pendingAnswers() const { return m_queue.size(); }
    // True when every call was expected and every answer used; otherwise it
    // says what was wrong with qWarning.
    bool verifyAllAnswered() const;
    // Off for a test that provokes unexpected calls on purpose.
    void setFailOnUnexpected(bool fail) { m_failOnUnexpected = fail; }

    DialogAnswer ask(const DialogCall& call) override;

    // "رسالة «title»: text" — one line for failure messages.
    static QString describe(const DialogCall& call);

private:
    enum class Expect { Message, Input, File, Any };
    struct Entry {
        Expect expect;
        std::function<DialogAnswer(const DialogCall&)> respond;
    };
    static bool fits(Expect expect, DialogKind kind);
    ScriptedDialogs& push(Expect expect, std::function<DialogAnswer(const DialogCall&)> respond);

    QList<Entry> m_queue;
    QList<DialogCall> m_calls;
    QList<DialogCall> m_unexpected;
    zan::win::DialogService* m_previous = nullptr;
    bool m_failOnUnexpected = true;
};

}  // namespace zan::test
