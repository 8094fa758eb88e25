// The About box and its hyperlink label: the links go through the shell,
// the host may cancel or change the address before it is opened, only the
// left button follows a link, the tooltip follows ShowToolTip, and the
// properties are stored only when they differ from their defaults.
#include "core/about.h"
#include "core/app.h"
#include "core/controls.h"
#include "core/urllink.h"
#include "platform/win/shell.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "program_main.h"
#include "program_folder.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::RecordedShell;
using zan::test::ScriptedDialogs;

namespace {

// The pointer moving over a widget (the offscreen platform has no pointer
// of its own to move).
void moveOver(QWidget* w, QPoint at)
{
    // Both positions point at the same spot, one local and one mapped to the screen, and no button
    // is held, so the widget sees a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move at once rather than queueing it, so the caller can check the
    // label's colour on the very next line.
    QCoreApplication::sendEvent(w, &move);
}

}  // namespace

// QtTest runs the private slots in the order they are declared, and okAndEscUnload runs once per
// row of okAndEscUnload_data. Most tests build their own ProgramFolder, RecordedShell or
// ScriptedDialogs, so each case starts without state left over from the one before.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void theBox();
    void mailLink();
    void okAndEscUnload_data();
    void okAndEscUnload();
    void linkFollowedWithLeftButtonOnly();
    void hostCancels();
    void hostChangesTheAddress();
    void shellFailureIsTold();
    void toolTip();
    void propertyStore();
};

void TestAbout::theBox()
{
    ProgramFolder folder;
    // The About box is fetched from app() before it is shown, so these checks see the state it has
    // when loaded but not yet displayed.
    About* about = app().about();
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("حول البرنامج "));
    QCOMPARE(about->Label2->text(), QStringLiteral("diverovo2011"));
    QCOMPARE(about->Label2->font().pointSize(), 36);
    QVERIFY(about->Label2->font().bold());
    // Loaded without the main window: the design text, two blanks and all.
    QCOMPARE(about->Label1->text(), QStringLiteral("الاصدار  الخامس والخمسون"));
    QCOMPARE(about->cmdOK->text(), QStringLiteral("خروج"));
    QCOMPARE(about->cmdSysInfo->text(), QStringLiteral("معلومات حول النظام"));
    QVERIFY(about->Text2->isReadOnly());
    QVERIFY(!about->Text2->toPlainText().isEmpty());
    QVERIFY(about->lblTitle->isHidden());
    QCOMPARE(about->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(about->URLLink1->URL(), About::forumAddress());
    QCOMPARE(about->URLLink1->Text(), QStringLiteral("منتدي الفنكار التعليمي"));

    // The system information button does nothing.
    RecordedShell shell;
    ScriptedDialogs dialogs;
    app().showWindow("About");
    // The click comes while the box is visible. The test passes only if the shell records nothing,
    // no dialog is asked and the box stays open.
    QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
    QVERIFY(shell.opened().isEmpty() && shell.started().isEmpty());
    QVERIFY(dialogs.calls().isEmpty());
    QVERIFY(about->isVisible());
}

void TestAbout::mailLink()
{
    ProgramFolder folder;
    RecordedShell shell;
    About* about = app().about();
    app().showWindow("About");
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(foreColor(about->Label3), win::vbColor(0x000000C0));
    QVERIFY(about->Label3->font().underline());

    // Red, purple under the pointer, red again over the box.
    moveOver(about->Label3, about->Label3->rect().center());
    QCOMPARE(foreColor(about->Label3), win::vbColor(0x00C000C0));
    // This point is five pixels in from the bottom-left corner of the box, away from Label3, so
    // the pointer leaves the label and its colour goes back.
    moveOver(about, QPoint(5, about->height() - 5));
    QCOMPARE(foreColor(about->Label3), win::vbColor(0x000000C0));

    // Exactly one address must reach the shell, built as "mailto:" followed by
    // About::mailAddress().
    QTest::mouseClick(about->Label3, Qt::LeftButton);
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened().at(0).toString(), "mailto:" + About::mailAddress());
}

void TestAbout::okAndEscUnload_data()
{
    // One row closes the box with the exit button and the other with Escape, and both must end
    // with the window unloaded.
    QTest::addColumn<bool>("esc");
    QTest::newRow("خروج") << false;
    QTest::newRow("Esc") << true;
}

void TestAbout::okAndEscUnload()
{
    QFETCH(bool, esc);
    ProgramFolder folder;
    // A QPointer becomes null when its object is deleted, so the check that follows proves the box
    // was destroyed and not only hidden.
    QPointer<About> about = app().about();
    // The label text is changed first, so that finding the design text afterwards proves a fresh
    // box was loaded.
    about->Label1->setText(QStringLiteral("نص آخر"));
    app().showWindow("About");
    QVERIFY(QTest::qWaitForWindowExposed(about));
    if (esc)
        QTest::keyClick(about, Qt::Key_Escape);
    else
        QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    // Objects scheduled with deleteLater are deleted only when DeferredDelete events are handled.
    // Sending them here makes the deletion happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    QVERIFY(!app().loadedWindow("About"));
    // Loaded again: the labels hold their design texts.
    QCOMPARE(app().about()->Label1->text(), About::designEdition());
}

void TestAbout::linkFollowedWithLeftButtonOnly()
{
    ProgramFolder folder;
    RecordedShell shell;
    URLLink link;
    link.setURL("https://www.example.org/a");
    int raised = 0;
    // A direct connection runs the handler inside the click, before the shell is called, so raised
    // counts each time the signal is raised.
    connect(&link, &URLLink::GoToURL, &link, [&raised](QString&, bool&) { ++raised; }, Qt::DirectConnection);
    link.show();
    QVERIFY(QTest::qWaitForWindowExposed(&link));

    // A right-button press and release must neither raise GoToURL nor open anything.
    QTest::mousePress(link.lblURL, Qt::RightButton);
    QTest::mouseRelease(link.lblURL, Qt::RightButton);
    QCOMPARE(raised, 0);
    QVERIFY(shell.opened().isEmpty());

    QTest::mousePress(link.lblURL, Qt::LeftButton);
    QTest::mouseRelease(link.lblURL, Qt::LeftButton);
    QCOMPARE(raised, 1);
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened().at(0).toString(), QStringLiteral("https://www.example.org/a"));
    // No override cursor may be left set once the link has been followed.
    QVERIFY(!QApplication::overrideCursor());
}

void TestAbout::hostCancels()
{
    ProgramFolder folder;
    RecordedShell shell;
    URLLink link;
    bool cursorChanged = false;
    connect(
        &link, &URLLink::GoToURL, &link,
        [&cursorChanged](QString& url, bool& cancel) {
            QCOMPARE(url, URLLink::defaultURL());
            QVERIFY(!cancel);
            // This records whether a cursor was already set while the host decides. The test
            // expects none, so any cursor change may only happen after the host has answered.
            cursorChanged = QApplication::overrideCursor() != nullptr;
            cancel = true;
        },
        Qt::DirectConnection);
    // The mouse-down handler is called directly, so this test needs no window on screen.
    link.lblURL_MouseDown(Qt::LeftButton);
    QVERIFY(shell.opened().isEmpty());
    QVERIFY(!cursorChanged);
    QVERIFY(!QApplication::overrideCursor());
}

void TestAbout::hostChangesTheAddress()
{
    ProgramFolder folder;
    RecordedShell shell;
    URLLink link;
    link.setURL("https://www.example.org/old");
    connect(
        &link, &URLLink::GoToURL, &link, [](QString& url, bool&) { url = "https://www.example.org/new"; },
        Qt::DirectConnection);
    // GoToURL passes the address by reference. Whatever the handler leaves in it is what the shell
    // opens.
    link.lblURL_MouseDown(Qt::LeftButton);
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened().at(0).toString(), QStringLiteral("https://www.example.org/new"));
    // The control's own address is unchanged.
    QCOMPARE(link.URL(), QStringLiteral("https://www.example.org/old"));
}

void TestAbout::shellFailureIsTold()
{
    ProgramFolder folder;
    RecordedShell shell;
    // The shell is made to fail with this text, and the single dialog is answered with vbOK.
    shell.failWith(QStringLiteral("لا يوجد برنامج لفتح العنوان"));
    ScriptedDialogs dialogs;
    dialogs.answer(zan::win::vbOK);
    URLLink link;
    link.setURL("https://www.example.org/x");
    link.lblURL_MouseDown(Qt::LeftButton);
    QCOMPARE(dialogs.calls().size(), 1);
    // The expected message is built as "Unable to load '<address>' : <shell text> (Error 31)" and
    // is shown left to right.
    QCOMPARE(dialogs.calls().at(0).text,
             QStringLiteral("Unable to load 'https://www.example.org/x' : لا يوجد برنامج لفتح العنوان (Error 31)"));
    QVERIFY(!dialogs.calls().at(0).rightToLeft);
    QVERIFY(!QApplication::overrideCursor());
}

void TestAbout::toolTip()
{
    ProgramFolder folder;
    URLLink link;
    link.setURL("https://www.example.org/t");
    // The tooltip stays empty until ShowToolTip is on. After that it follows each new URL, and it
    // is cleared again when ShowToolTip is turned off.
    QVERIFY(link.lblURL->toolTip().isEmpty());
    link.setShowToolTip(true);
    QCOMPARE(link.lblURL->toolTip(), QStringLiteral("https://www.example.org/t"));
    link.setURL("https://www.example.org/u");
    QCOMPARE(link.lblURL->toolTip(), QStringLiteral("https://www.example.org/u"));
    link.setShowToolTip(false);
    QVERIFY(link.lblURL->toolTip().isEmpty());
}

void TestAbout::propertyStore()
{
    ProgramFolder folder;
    // A saved window that stores none of the three: the defaults.
    URLLink link;
    link.setText("x");
    // An empty bag resets all three properties to their defaults, replacing the "x" set just
    // before, and leaves nothing marked as changed.
    link.ReadProperties(PropertyBag());
    QCOMPARE(link.Text(), QStringLiteral("منتدي الفنكار التعليمي"));
    QCOMPARE(link.URL(), URLLink::defaultURL());
    QVERIFY(!link.ShowToolTip());
    QVERIFY(link.changedProperties().isEmpty());

    // Defaults are not stored.
    PropertyBag bag;
    // WriteProperties adds nothing to the bag while every property equals its default.
    link.WriteProperties(bag);
    QVERIFY(bag.values().isEmpty());

    // Changes are marked and stored; a second control reads them back.
    link.setText(QStringLiteral("منتدى المدرسة"));
    link.setShowToolTip(true);
    QCOMPARE(link.changedProperties(), (QSet<QString>{"Text", "ShowToolTip"}));
    link.WriteProperties(bag);
    // The keys are expected in alphabetical order, not in the order the properties were set. URL
    // is absent because it was never changed.
    QCOMPARE(bag.values().keys(), (QStringList{"ShowToolTip", "Text"}));
    URLLink other;
    // The second control gets URL only from its default. Because ShowToolTip was read back as on,
    // its tooltip shows that default address.
    other.ReadProperties(bag);
    QCOMPARE(other.Text(), QStringLiteral("منتدى المدرسة"));
    QVERIFY(other.ShowToolTip());
    QCOMPARE(other.URL(), URLLink::defaultURL());
    QCOMPARE(other.lblURL->toolTip(), URLLink::defaultURL());

    // The label sits in the corner, twice the text's measure.
    const QFontMetrics fm(other.font());
    QCOMPARE(other.lblURL->pos(), QPoint(0, 0));
    // The expected size assumes 15 twips per pixel. For example, a text 80 pixels wide gives a
    // label width of 2 * 15 * 80 = 2400 twips.
    QCOMPARE(twips::width(other.lblURL), 2 * 15 * fm.horizontalAdvance(other.Text()));
    QCOMPARE(twips::height(other.lblURL), 2 * 15 * fm.height());
}

ZAN_TEST_MAIN(TestAbout)
#include "tst_about.moc"
