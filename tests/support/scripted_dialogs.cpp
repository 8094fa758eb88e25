/*
 * Implements the queued dialog service. The constructor installs the object as the dialog service
 * and keeps the one it replaces, and the destructor puts that one back. Each answer builder pushes
 * an entry tagged with the dialog kind it accepts. ask records every call and takes the front
 * entry only when its kind fits. Otherwise it records the call as unexpected, fails or warns, and
 * returns a harmless answer. The queue is strictly ordered: a front entry of another kind is never
 * skipped and stays in place for a later call.
 */
#include "scripted_dialogs.h"

#include <QtTest>

namespace zan::test {

using namespace zan::win;

// Open and Save dialogs both match a File entry, and Any matches every kind, so a reply entry
// takes whatever dialog comes next; the final return false only covers a kind outside the
// enumerators.
bool ScriptedDialogs::fits(Expect expect, DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return expect == Expect::Message || expect == Expect::Any;
    case DialogKind::Input:
        return expect == Expect::Input || expect == Expect::Any;
    case DialogKind::Open:
    case DialogKind::Save:
        return expect == Expect::File || expect == Expect::Any;
    }
    return false;
}

// setDialogService returns the service being replaced; keeping it lets the destructor restore it,
// so scripted services can nest.
ScriptedDialogs::ScriptedDialogs()
    : m_previous(setDialogService(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(m_previous);
    // Leftover answers fail the test only inside a test function that has not already failed, so a
    // first failure is not buried under this one.
    if (!m_queue.isEmpty() && !QTest::currentTestFailed() && QTest::currentTestFunction()) {
        const QByteArray msg = QByteArray::number(m_queue.size()) + " scripted dialog answer(s) never asked for";
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
    }
}

ScriptedDialogs& ScriptedDialogs::push(Expect expect, std::function<DialogAnswer(const DialogCall&)> respond)
{
    m_queue.append(Entry{expect, std::move(respond)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(MsgBoxResult button)
{
    return push(Expect::Message, [button](const DialogCall&) { return DialogAnswer{button, {}}; });
}

ScriptedDialogs& ScriptedDialogs::input(const QString& text)
{
    return push(Expect::Input, [text](const DialogCall&) { return DialogAnswer{vbOK, text}; });
}

ScriptedDialogs& ScriptedDialogs::cancelInput()
{
    return push(Expect::Input, [](const DialogCall&) { return DialogAnswer{vbCancel, {}}; });
}

ScriptedDialogs& ScriptedDialogs::file(const QString& nativePath)
{
    return push(Expect::File, [nativePath](const DialogCall&) {
        // An empty path answers Cancel, and the empty path is still passed on as the answer's
        // text.
        return DialogAnswer{nativePath.isEmpty() ? vbCancel : vbOK, nativePath};
    });
}

ScriptedDialogs& ScriptedDialogs::reply(std::function<DialogAnswer(const DialogCall&)> respond)
{
    return push(Expect::Any, std::move(respond));
}

DialogAnswer ScriptedDialogs::ask(const DialogCall& call)
{
    m_calls.append(call);
    if (!m_queue.isEmpty()) {
        if (fits(m_queue.first().expect, call.kind)) {
            // The entry is removed before respond runs, so a reply callback that queues answers or
            // opens another dialog never meets this entry again.
            const Entry entry = m_queue.takeFirst();
            return entry.respond(call);
        }
    }

    m_unexpected.append(call);
    // The suffix tells an empty queue apart from a front answer of another kind, which stays
    // queued.
    const QString what = QStringLiteral("unexpected dialog: ") + describe(call)
        + (m_queue.isEmpty() ? QStringLiteral(" (no answer queued)") : QStringLiteral(" (the next answer is for another kind)"));
    // With failing switched off, or outside a running test function, the call is only warned about
    // and execution goes on.
    if (m_failOnUnexpected && QTest::currentTestFunction())
        QTest::qFail(what.toUtf8().constData(), __FILE__, __LINE__);
    else
        qWarning().noquote() << what;

    // A message box gets the last button buttonsOf lists for its style; other kinds get Cancel
    // with the default, empty text.
    DialogAnswer harmless;
    if (call.kind == DialogKind::Message)
        harmless.button = buttonsOf(call.style).constLast();
    else
        harmless.button = vbCancel;
    return harmless;
}

// Unlike the destructor, this only warns and returns; unused answers stay queued and still fail
// the test when the object is destroyed.
bool ScriptedDialogs::verifyAllAnswered() const
{
    for (const DialogCall& c : m_unexpected)
        qWarning().noquote() << "unexpected dialog:" << describe(c);
    if (!m_queue.isEmpty())
        qWarning().noquote() << m_queue.size() << "scripted dialog answer(s) never asked for";
    return m_unexpected.isEmpty() && m_queue.isEmpty();
}

QString ScriptedDialogs::describe(const DialogCall& call)
{
    QString kind;
    switch (call.kind) {
    case DialogKind::Message:
        kind = call.rightToLeft ? QStringLiteral("RtlMsgBox") : QStringLiteral("MsgBox");
        break;
    case DialogKind::Input:
        kind = QStringLiteral("InputBox");
        break;
    case DialogKind::Open:
        kind = QStringLiteral("OpenDialog");
        break;
    case DialogKind::Save:
        kind = QStringLiteral("SaveDialog");
        break;
    }
    // For a right-to-left message titled T with text X, this gives "RtlMsgBox «T»: X".
    return QStringLiteral("%1 «%2»: %3").arg(kind, call.title, call.text);
}

}  // namespace zan::test
