// The dialog service: the scripted double that window tests answer with, and
// the real right-to-left boxes with their Arabic buttons.
#include "platform/win/dialogs.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace zan::win;
using zan::test::ScriptedDialogs;

// Lets MsgBoxResult be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(zan::win::MsgBoxResult)

namespace {

// Runs `act` on the modal box as soon as the real service has opened it.
void whenModal(std::function<void(QWidget*)> act)
{
    // The zero-delay timer queues the lambda. It runs once the modal call made right after
    // whenModal enters its event loop, so activeModalWidget is that box. A failed QVERIFY only
    // returns from the lambda.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        act(w);
    });
}

// Lists the captions in on-screen order. Positions come from mapToGlobal, so the box must already
// be shown and laid out.
QStringList captions(const QMessageBox& box)
{
    QList<QAbstractButton*> buttons = box.buttons();
    // Visual order, right to left.
    std::sort(buttons.begin(), buttons.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->mapToGlobal(QPoint()).x() > b->mapToGlobal(QPoint()).x(); });
    QStringList out;
    for (QAbstractButton* b : buttons)
        out << b->text();
    return out;
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ scripted

    void scriptedAnswersInOrderAndRecords()
    {
        // Answers are queued in call order, and each dialog call takes the next one.
        ScriptedDialogs s;
        // cancelInput makes InputBox return an empty string even with a default text. file({})
        // stands for a cancelled file dialog and also yields an empty string.
        s.answer(vbNo).input(QStringLiteral("أحمد")).file("/tmp/x.sty").answer(vbOK).cancelInput().file({});

        QCOMPARE(RtlMsgBox(QStringLiteral("هل المدرسة تعليم كبار"), vbYesNo, QStringLiteral("الرجاء الاختيار")), vbNo);
        QCOMPARE(InputBox(QStringLiteral("اكتب اسم المرشد الطلابي"), QStringLiteral("الرجاء اكمال المعلومات")),
                 QStringLiteral("أحمد"));
        QCOMPARE(SaveDialog(QStringLiteral("حفظ قالب"), "STY|*.sty", {}, QStringLiteral("قائمة")), QString("/tmp/x.sty"));
        QCOMPARE(MsgBox(QStringLiteral("ادخل ارقم فقط")), vbOK);
        QCOMPARE(InputBox(QStringLiteral("فضلا ادخل اسم التقرير"), QStringLiteral("تقرير جديد"), "x"), QString());
        QCOMPARE(OpenDialog(QStringLiteral("تحميل قالب"), "STY|*.sty"), QString());

        // True here because all six queued answers were taken and no call went unanswered.
        QVERIFY(s.verifyAllAnswered());
        const auto& c = s.calls();
        QCOMPARE(c.size(), 6);
        QCOMPARE(c[0].kind, DialogKind::Message);
        QCOMPARE(c[0].title, QStringLiteral("الرجاء الاختيار"));
        // buttons() keeps only the button part of the style.
        QCOMPARE(c[0].buttons(), int(vbYesNo));
        QVERIFY(c[0].rightToLeft);
        QCOMPARE(c[1].kind, DialogKind::Input);
        QCOMPARE(c[1].text, QStringLiteral("اكتب اسم المرشد الطلابي"));
        QCOMPARE(c[2].kind, DialogKind::Save);
        QCOMPARE(c[2].filter, QString("STY|*.sty"));
        QCOMPARE(c[2].defaultText, QStringLiteral("قائمة"));
        // MsgBox without the right-to-left flag is recorded as left to right, unlike RtlMsgBox.
        QVERIFY(!c[3].rightToLeft);
        QCOMPARE(c[4].defaultText, QString("x"));
        QCOMPARE(c[5].kind, DialogKind::Open);
    }

    void scriptedStyleParts()
    {
        ScriptedDialogs s;
        s.answer(vbYes);
        // Doubled blanks and \n\r pairs are recorded as given. The tidying is left to the real
        // box.
        const QString text = QStringLiteral("اسف  اسم الطالب   \n\r\n\rمكرر");
        // The style adds several flags. buttons(), icon(), defaultButton() and foreground() each
        // take one part back out; vbDefaultButton2 becomes the zero-based index 1.
        RtlMsgBox(text, vbYesNo + vbCritical + vbDefaultButton2 + vbMsgBoxSetForeground, QStringLiteral("تحذير"));
        const DialogCall& c = s.calls().at(0);
        QCOMPARE(c.text, text);  // kept exactly, line breaks and blanks included
        QCOMPARE(c.buttons(), int(vbYesNo));
        QCOMPARE(c.icon(), int(vbCritical));
        QCOMPARE(c.defaultButton(), 1);
        QVERIFY(c.foreground());
    }

    // A path or a typed name inside a message: between guillemets, isolated
    // left to right, so that it reads as written whatever surrounds it.
    void quotedPathsReadAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a parent folder") << "../x";
        QTest::newRow("an Arabic file name") << QStringLiteral("ارقام هواتف اولياء الامور.rpt");
        QTest::newRow("a Windows path") << "C:\\MAAR95\\MAR.MDB";
        // An empty text is still wrapped, giving the marks with nothing between them.
        QTest::newRow("nothing typed") << "";
    }
    void quotedPathsReadAsWritten()
    {
        QFETCH(QString, text);
        // U+2066 is the Unicode left-to-right isolate and U+2069 pops it, so the text's own
        // direction holds inside the guillemets.
        QCOMPARE(quotedPath(text), QStringLiteral("«") + QChar(0x2066) + text + QChar(0x2069) + QStringLiteral("»"));
    }

    void failuresAndPlainBoxes()
    {
        ScriptedDialogs s;
        s.answer(vbOK).answer(vbOK).answer(vbOK);
        // showFailure is recorded as an OK-only critical box, titled as an error and right to
        // left.
        showFailure(QStringLiteral("الملف غير موجود: /x/zan.ini"));
        MsgBox("Unable to load 'x'");
        // vbMsgBoxRtlReading makes a plain MsgBox right to left.
        MsgBox(QStringLiteral("نص"), vbOKOnly + vbMsgBoxRtlReading);
        const DialogCall& f = s.calls().at(0);
        QCOMPARE(f.style, int(vbOKOnly + vbCritical));
        QCOMPARE(f.title, QStringLiteral("خطأ"));
        QVERIFY(f.rightToLeft);
        QVERIFY(!s.calls().at(1).rightToLeft);
        QVERIFY(s.calls().at(2).rightToLeft);
    }

    void scriptedReportsUnexpected()
    {
        ScriptedDialogs s;
        // Unexpected calls then only warn, so the test can go on and inspect them.
        s.setFailOnUnexpected(false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog: RtlMsgBox.*no answer queued"));
        // With nothing queued, the double returns the box's last button: No for YesNo, Cancel for
        // OKCancel, and OK for the default style.
        QCOMPARE(RtlMsgBox("a", vbYesNo), vbNo);  // harmless answer: the last button
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog: RtlMsgBox.*no answer queued"));
        QCOMPARE(RtlMsgBox("b", vbOKCancel), vbCancel);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog: RtlMsgBox.*no answer queued"));
        QCOMPARE(RtlMsgBox("c"), vbOK);

        // An answer of another kind stays for the call it was meant for.
        s.input("name");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another kind"));
        QCOMPARE(RtlMsgBox("d", vbYesNoCancel), vbCancel);
        QCOMPARE(s.pendingAnswers(), 1);
        QCOMPARE(InputBox("p"), QString("name"));

        // Calls a, b, c and d were unexpected; the InputBox call was answered, which makes five
        // calls in all.
        QCOMPARE(s.unexpectedCalls().size(), 4);
        QCOMPARE(s.unexpectedCalls().at(3).text, QString("d"));
        QCOMPARE(s.calls().size(), 5);
        // verifyAllAnswered warns once for each of the four unexpected calls, and the ignores must
        // be set before it runs. It returns false even though the queue is now empty.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog:.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog:.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog:.*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unexpected dialog:.*"));
        QVERIFY(!s.verifyAllAnswered());
    }

    void scriptedFailsTheTestOnAnUnexpectedCall()
    {
        ScriptedDialogs s;
        // With the double's default fail-on-unexpected, the failure it raises is the expected one.
        // If none came, QTest would report an unexpected pass.
        QEXPECT_FAIL("", "the double must fail a test that meets an unexpected box", Continue);
        RtlMsgBox(QStringLiteral("هل انت متأكد"), vbYesNo, QStringLiteral("تحذير"));
        // The call is still recorded as unexpected after the failure.
        QCOMPARE(s.unexpectedCalls().size(), 1);
    }

    void scriptedFailsTheTestOnUnusedAnswers()
    {
        ScriptedDialogs s;
        s.answer(vbYes);
        // Nothing follows, so the expected failure can only come when s goes out of scope with its
        // answer unused.
        QEXPECT_FAIL("", "an answer never asked for must fail the test", Continue);
    }

    void scriptedReplySeesTheCall()
    {
        ScriptedDialogs s;
        QString seen;
        // A reply callback sees the whole call and builds the answer from it, instead of taking a
        // queued one.
        s.reply([&seen](const DialogCall& c) {
            seen = c.title;
            return DialogAnswer{vbRetry, {}};
        });
        QCOMPARE(RtlMsgBox("x", vbRetryCancel, QStringLiteral("انتبه")), vbRetry);
        QCOMPARE(seen, QStringLiteral("انتبه"));
    }

    void guardsNestAndRestore()
    {
        // Each ScriptedDialogs installs itself as dialogService() while it lives and restores the
        // one before it when destroyed, so guards nest.
        DialogService* real = &dialogService();
        {
            ScriptedDialogs outer;
            QCOMPARE(&dialogService(), static_cast<DialogService*>(&outer));
            {
                ScriptedDialogs inner;
                inner.answer(vbYes);
                QCOMPARE(RtlMsgBox("x", vbYesNo), vbYes);
                // The inner guard answered, and the outer one saw nothing.
                QCOMPARE(outer.calls().size(), 0);
            }
            QCOMPARE(&dialogService(), static_cast<DialogService*>(&outer));
        }
        QCOMPARE(&dialogService(), real);
    }

    // ------------------------------------------------------------ real boxes

    void messageBoxLayout_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("rightToLeftButtons");
        QTest::addColumn<QString>("defaultCaption");
        // An empty caption means the box has no escape button.
        QTest::addColumn<QString>("escapeCaption");  // empty: Esc does nothing
        QTest::addColumn<int>("icon");
        // OK only: OK is both the default and the Esc button.
        QTest::newRow("ok") << int(vbOKOnly) << QStringList{"موافق"} << "موافق" << "موافق" << int(QMessageBox::NoIcon);
        QTest::newRow("ok cancel, exclamation")
            << int(vbOKCancel + vbExclamation) << QStringList{"موافق", "الغاء"} << "موافق" << "الغاء"
            << int(QMessageBox::Warning);
        // YesNo has no Cancel, so Esc has no button. vbDefaultButton2 makes the second button, No,
        // the default.
        QTest::newRow("yes no, critical, second default")
            << int(vbYesNo + vbCritical + vbDefaultButton2) << QStringList{"نعم", "لا"} << "لا" << ""
            << int(QMessageBox::Critical);
        QTest::newRow("yes no cancel, question")
            << int(vbYesNoCancel + vbQuestion) << QStringList{"نعم", "لا", "الغاء"} << "نعم" << "الغاء"
            << int(QMessageBox::Question);
        QTest::newRow("retry cancel, information")
            << int(vbRetryCancel + vbInformation) << QStringList{"اعادة المحاولة", "الغاء"} << "اعادة المحاولة"
            << "الغاء" << int(QMessageBox::Information);
        // A default button beyond the box's buttons falls back to the first one.
        QTest::newRow("default beyond the buttons")
            << int(vbOKOnly + vbDefaultButton3) << QStringList{"موافق"} << "موافق" << "موافق" << int(QMessageBox::NoIcon);
    }
    void messageBoxLayout()
    {
        QFETCH(int, style);
        QFETCH(QStringList, rightToLeftButtons);
        QFETCH(QString, defaultCaption);
        QFETCH(QString, escapeCaption);
        QFETCH(int, icon);

        DialogCall call;
        call.text = QStringLiteral("سوف يتم حذف التقرير");
        call.title = QStringLiteral("تحذير");
        call.style = style;
        // The box must be shown and exposed before captions() can read the button positions.
        auto box = buildMessageBox(call);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(box->windowTitle(), QStringLiteral("تحذير"));
        QCOMPARE(captions(*box), rightToLeftButtons);
        QCOMPARE(box->defaultButton()->text(), defaultCaption);
        QCOMPARE(box->escapeButton() ? box->escapeButton()->text() : QString(), escapeCaption);
        QCOMPARE(int(box->icon()), icon);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        // AlignAbsolute keeps AlignRight on the right even in a right-to-left layout, where plain
        // Right would be mirrored.
        QVERIFY(label->alignment() & Qt::AlignRight);
        QVERIFY(label->alignment() & Qt::AlignAbsolute);
        box->close();
    }

    void messageTextIsPlainWithTidyBreaks()
    {
        DialogCall call;
        // The text holds \n\r and \r\n pairs, a doubled blank, and the characters < and >.
        call.text = QStringLiteral("اسف لا يمكن انشاء ملف يحتوي  عي احد الرموز \n\r/ < > \\ ? * : |\r\nالتالية");
        auto box = buildMessageBox(call);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // Each \n\r or \r\n pair becomes one \n, the doubled blank stays, and plain text keeps <
        // and > from being read as markup.
        QCOMPARE(box->text(),
                 QStringLiteral("اسف لا يمكن انشاء ملف يحتوي  عي احد الرموز \n/ < > \\ ? * : |\nالتالية"));
        // With no title given, the box shows the application's display name.
        QCOMPARE(box->windowTitle(), QGuiApplication::applicationDisplayName());
    }

    void plainMessageBoxIsLeftToRight()
    {
        DialogCall call;
        call.text = "Unable to load 'x'";
        call.rightToLeft = false;
        // A left-to-right box still labels its single button in Arabic.
        auto box = buildMessageBox(call);
        QCOMPARE(box->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().at(0)->text(), QStringLiteral("موافق"));
    }

    void realServiceReturnsTheButtonPressed_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("press");  // caption, or "esc"
        QTest::addColumn<MsgBoxResult>("expected");
        QTest::newRow("yes") << int(vbYesNo) << "نعم" << vbYes;
        QTest::newRow("no") << int(vbYesNo + vbCritical) << "لا" << vbNo;
        QTest::newRow("ok") << int(vbOKCancel) << "موافق" << vbOK;
        QTest::newRow("esc cancels") << int(vbOKCancel + vbExclamation) << "esc" << vbCancel;
        // On an OK-only box, Esc returns vbOK, because OK is also the escape button.
        QTest::newRow("esc on ok only") << int(vbOKOnly) << "esc" << vbOK;
        QTest::newRow("cancel of three") << int(vbYesNoCancel) << "الغاء" << vbCancel;
    }
    void realServiceReturnsTheButtonPressed()
    {
        QFETCH(int, style);
        QFETCH(QString, press);
        QFETCH(MsgBoxResult, expected);
        QString seenTitle;
        // Queued before RtlMsgBox, which blocks until the box closes; the lambda then closes it by
        // Esc or by the button whose caption matches.
        whenModal([press, &seenTitle](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            seenTitle = box->windowTitle();
            if (press == "esc") {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box->buttons())
                if (b->text() == press)
                    b->click();
        });
        QCOMPARE(RtlMsgBox(QStringLiteral("هل انت متأكد"), style, QStringLiteral("رسالة تحذير")), expected);
        QCOMPARE(seenTitle, QStringLiteral("رسالة تحذير"));
    }

    // Qt's own texts speak Arabic once its translations are loaded: the
    // file dialog's views and the standard buttons the boxes do not name.
    void qtTextsInArabic()
    {
        // loadQtArabic returns whether Qt's Arabic translations were loaded, and a second call
        // must report true as well.
        QVERIFY2(loadQtArabic(), "Qt's Arabic translations (qt6-translations-l10n) are not installed");
        QVERIFY(loadQtArabic());  // once is enough
        const QString detail = QCoreApplication::translate("QFileDialog", "Detail View");
        // A known file-dialog string must start in Arabic script once the translations are in
        // place.
        QVERIFY2(!detail.isEmpty() && detail.at(0).script() == QChar::Script_Arabic, qPrintable(detail));
        DialogCall call;
        call.kind = DialogKind::Open;
        call.title = QStringLiteral("تحميل قالب");
        call.filter = QStringLiteral("STY|*.sty");
        auto box = buildFileDialog(call);
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        // Every tooltip of the file dialog's buttons must be empty or start in Arabic.
        for (auto* b : box->findChildren<QAbstractButton*>())
            QVERIFY2(b->toolTip().isEmpty() || b->toolTip().at(0).script() == QChar::Script_Arabic,
                     qPrintable(b->toolTip()));
    }

    void inputBox()
    {
        DialogCall call;
        call.kind = DialogKind::Input;
        call.text = QStringLiteral("اكتب اسم المرشد الطلابي");
        call.title = QStringLiteral("الرجاء اكمال المعلومات");
        call.defaultText = QStringLiteral("سالم");
        // Built without being shown, so the layout direction, label, default text and button
        // captions can be checked directly.
        auto box = buildInputBox(call);
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(box->labelText(), call.text);
        QCOMPARE(box->textValue(), call.defaultText);
        QCOMPARE(box->okButtonText(), QStringLiteral("موافق"));
        QCOMPARE(box->cancelButtonText(), QStringLiteral("الغاء"));

        // Right to left, the caret at the right end of an empty line, where
        // Arabic typing starts, and the text kept to the right.
        whenModal([](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>();
            QVERIFY(edit);
            QCOMPARE(edit->layoutDirection(), Qt::RightToLeft);
            QCOMPARE(edit->text(), QString());
            // grab() forces a paint, so the line edit lays out its text and caret before the
            // cursor rectangle is read.
            edit->grab();  // the line places its text and caret when it paints
            // A caret centre right of the midpoint puts it in the right half of the empty line.
            QVERIFY2(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > edit->width() / 2,
                     qPrintable(QStringLiteral("caret at %1 of %2").arg(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()).arg(edit->width())));
            // After Latin letters are typed, the caret stays in the right half.
            QTest::keyClicks(edit, QStringLiteral("ab"));
            edit->grab();
            QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > edit->width() / 2);
            // Esc rejects the box, so InputBox returns an empty string.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(InputBox(call.text, call.title), QString());

        // Typed and OK: the text; Cancel: "" whatever was typed.
        whenModal([](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>();
            QVERIFY(edit);
            edit->setText(QStringLiteral("محمد علي"));
            // Return accepts the box with the text set just before it.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QCOMPARE(InputBox(call.text, call.title), QStringLiteral("محمد علي"));
        whenModal([](QWidget* w) {
            // Text typed and then dropped with Esc yields an empty string even when a default text
            // was given.
            QTest::keyClicks(w->findChild<QLineEdit*>(), "abc");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(InputBox(call.text, call.title, "x"), QString());
    }

    void vbFilters_data()
    {
        QTest::addColumn<QString>("vb");
        QTest::addColumn<QStringList>("qt");
        // Description|pattern pairs become "description (patterns)", and the pattern's semicolons
        // become blanks. The description keeps its semicolons.
        QTest::newRow("pictures") << "*.jpg;*.bmp|*.jpg;*.bmp" << QStringList{"*.jpg;*.bmp (*.jpg *.bmp)"};
        QTest::newRow("one file name") << "vbwintbl.mdb|vbwintbl.mdb" << QStringList{"vbwintbl.mdb (vbwintbl.mdb)"};
        QTest::newRow("two filters") << "STY|*.sty|All|*.*" << QStringList{"STY (*.sty)", "All (*.*)"};
        // A pattern alone serves as its own description.
        QTest::newRow("pattern alone") << "*.rpt" << QStringList{"*.rpt (*.rpt)"};
        QTest::newRow("none") << "" << QStringList{};
    }
    void vbFilters()
    {
        QFETCH(QString, vb);
        QFETCH(QStringList, qt);
        QCOMPARE(qtNameFilters(vb), qt);
    }

    void fileDialogs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An empty file with an Arabic name for the open dialog to pick.
        QFile f(dir.path() + "/قالب.sty");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        DialogCall call;
        call.kind = DialogKind::Save;
        call.title = QStringLiteral("حفظ قالب");
        call.filter = "STY|*.sty|TTY|*.tty";
        // filterIndex counts from 1, so 2 selects the second filter, TTY.
        call.filterIndex = 2;
        call.initialDir = dir.path();
        auto save = buildFileDialog(call);
        QCOMPARE(save->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
        // With this option set, saving over an existing file asks nothing.
        QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(save->selectedNameFilter(), QString("TTY (*.tty)"));
        QCOMPARE(save->labelText(QFileDialog::Accept), QStringLiteral("حفظ"));
        QCOMPARE(save->labelText(QFileDialog::Reject), QStringLiteral("الغاء"));

        // The real open dialog returns the native path of the file chosen.
        whenModal([](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            QVERIFY(dlg);
            QCOMPARE(dlg->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dlg->labelText(QFileDialog::Accept), QStringLiteral("فتح"));
            dlg->selectFile(QStringLiteral("قالب.sty"));
            QMetaObject::invokeMethod(dlg, "accept");
        });
        // The queued lambda picks the file and accepts. OpenDialog returns the directory path
        // joined with the file name.
        QCOMPARE(OpenDialog(QStringLiteral("تحميل قالب"), "STY|*.sty", dir.path()), dir.path() + "/قالب.sty");
        // Rejecting the open dialog makes OpenDialog return an empty string.
        whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        QCOMPARE(OpenDialog(QStringLiteral("تحميل قالب"), "STY|*.sty", dir.path()), QString());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
