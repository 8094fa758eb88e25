// Every window of the program, opened on a sample school as a person opens
// it, in the program's own look (right to left, its font), and every label,
// button, check box, option and frame caption of it (shown or hidden: a
// panel shows them later) measured with its font against its control's box:
// no text is cut, across or (its ink) up and down, and every button's caption,
// as the button draws it, stands inside the button, off its edges.  The print
// buttons show a printer.
//
// With ZAN_KEEP_WINDOWS=<folder> a picture of each window is left there.
#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "core/pictures.h"
#include "reports/windows.h"
#include "skills/windows.h"
#include "students/windows.h"
#include "teachers/jdwel.h"
#include "teachers/windows.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextDocument>
#include <QtTest>

#include "caption_ink.h"
#include "program_folder.h"
#include "program_main.h"
#include "scripted_dialogs.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;

namespace {

// A control's text without the "&" that marks a key.
QString shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString nameOf(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_"))
            name = p->objectName() + u'.' + name;
    return name;
}

// How a text stands in a box: its widest line against the box's width, and
// the ink of its lines (not the room the font keeps above and below them)
// against the box's height, the lines placed as the control places them.
struct Fit {
    QSize need;  // width of the widest line, height from the first line's ink to the last's
    bool fits = true;
};
Fit fitOf(const QFont& font, const QString& text, const QSize& box, Qt::Alignment align, bool wrap)
{
    Fit out;
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (wrap)
            doc.setTextWidth(box.width());
        out.need = QSize(qCeil(wrap ? doc.size().width() : doc.idealWidth()), qCeil(doc.size().height()));
        out.fits = out.need.width() <= box.width() + 1 && out.need.height() <= box.height() + 1;
        return out;
    }
    const QFontMetricsF fm(font);
    int lines = 1;
    double width = 0;
    if (wrap) {
        const QRectF r = fm.boundingRect(QRectF(0, 0, box.width(), 1e6), Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        width = r.width();
        lines = std::max(1, qRound(r.height() / fm.lineSpacing()));
    } else {
        for (const QString& line : text.split(u'\n'))
            width = std::max(width, fm.horizontalAdvance(line));
        lines = int(text.count(u'\n')) + 1;
    }
    const QRectF ink = fm.tightBoundingRect(QString(text).replace(u'\n', u' '));
    const double block = lines * fm.height() + (lines - 1) * fm.leading();
    const double top = (align & Qt::AlignTop) ? 0 : (align & Qt::AlignBottom) ? box.height() - block : (box.height() - block) / 2;
    const double inkTop = top + fm.ascent() + ink.top();
    const double inkBottom = top + fm.ascent() + (lines - 1) * fm.lineSpacing() + ink.bottom();
    out.need = QSize(qCeil(width), qCeil(inkBottom - inkTop));
    out.fits = width <= box.width() + 1 && inkTop >= -1 && inkBottom <= box.height() + 1;
    return out;
}

QString describe(const QWidget* w, const QString& text, const QSize& need, const QSize& room)
{
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(nameOf(w), text)
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

// The texts of a window cut by their controls, one line each.
QStringList cutTexts(QWidget* window)
{
    QStringList out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    auto check = [&out](const QWidget* w, const QString& text, const QRect& box, Qt::Alignment align, bool wrap) {
        const Fit fit = fitOf(w->font(), text, box.size(), align, wrap);
        if (!fit.fits)
            out << describe(w, text, fit.need, box.size());
    };
    for (QWidget* w : widgets) {
        // Qt's own parts, and controls with no room at all (never shown:
        // a label that only keeps a text for the window).
        if (w->objectName().startsWith(u"qt_") || w->width() == 0 || w->height() == 0)
            continue;
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            const int m = label->margin();
            check(label, text, label->contentsRect().adjusted(m, m, -m, -m), label->alignment(), label->wordWrap());
        } else if (auto* box = qobject_cast<QCheckBox*>(w); box || qobject_cast<QRadioButton*>(w)) {
            auto* button = static_cast<QAbstractButton*>(w);
            const QString text = shown(button->text());
            if (text.trimmed().isEmpty())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            QRect room = style->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt,
                                               button);
            if (!button->icon().isNull())
                room.setWidth(room.width() - button->iconSize().width() - 4);
            check(button, text, room, Qt::AlignVCenter, false);
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            const QString text = shown(push->text()).simplified();
            if (text.isEmpty())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            // As the button draws it: wrapped, off the edges of its
            // contents (its picture gives way to it).
            const QRect contents =
                style->subElementRect(QStyle::SE_PushButtonContents, &opt, push).adjusted(2, 0, -2, 0);
            check(push, text, contents, Qt::AlignVCenter, true);
            // And where it is drawn indeed.
            const QRect ink = test::captionInk(push);
            if (!ink.isEmpty() && !contents.contains(ink))
                out << QStringLiteral("%1 \"%2\": drawn at x %3..%4, y %5..%6, not within %7..%8, %9..%10")
                           .arg(nameOf(push), text)
                           .arg(ink.left())
                           .arg(ink.right())
                           .arg(ink.top())
                           .arg(ink.bottom())
                           .arg(contents.left())
                           .arg(contents.right())
                           .arg(contents.top())
                           .arg(contents.bottom());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const QString text = shown(group->title());
            if (text.trimmed().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            const QRect room = label.intersected(group->rect());
            check(group, text, room, Qt::AlignVCenter, false);
        }
    }
    return out;
}

// Fails the test with every text of the window that is cut, one a line.
void expectWhole(QWidget* window)
{
    const QStringList cut = cutTexts(window);
    for (const QString& c : cut)
        qInfo().noquote() << c;
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts cut").arg(cut.size())));
}

// The sample school open in the whole program, every window registered.
std::unique_ptr<SampleSchool> openSchool()
{
    auto school = std::make_unique<SampleSchool>(ProgramFolder::oneSchool(3));
    studentreports::registerWindows(app());
    skills::registerWindows(app());
    students::registerWindows(app());
    teachers::registerWindows(app());
    if (!test::copyShippedFolders(school->folder.path()) || !school->open())
        return nullptr;
    return school;
}

void keepPicture(QWidget* window, const QString& name)
{
    const QString keep = qEnvironmentVariable("ZAN_KEEP_WINDOWS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    window->grab().save(keep + u'/' + name + QStringLiteral(".png"));
}

}  // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT

private slots:
    // The windows are drawn in the program's own look, as zanbrod draws them.
    void initTestCase() { setProgramLook(); }

    void startUpWindow()
    {
        ProgramFolder folder;
        folder.writeMinistry(ProgramFolder::keyedSchools({"A", "B", "C"}));
        ScriptedDialogs dialogs;
        Form123* start = app().form123();
        QVERIFY(start);
        start->show();
        QVERIFY(QTest::qWaitForWindowExposed(start));
        keepPicture(start, QStringLiteral("Form123"));
        expectWhole(start);
    }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"mune", "About", "form44", "Form5", "Form1", "Form3", "Form111", "Form8", "export",
                                 "Form2", "FormPeriodTool", "Form6", "geab", "geab2", "kdmat", "jdwel", "TASHEH",
                                 "maxwell", "form9", "export2"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyWindow()
    {
        QFETCH(QString, window);
        ScriptedDialogs dialogs;
        dialogs.setFailOnUnexpected(false);  // a window that asks at opening is looked at all the same
        const std::unique_ptr<SampleSchool> school = openSchool();
        QVERIFY(school);
        QWidget* w = nullptr;
        if (window == u"mune") {
            // The report panel shown, as its toolbar icon shows it.
            QTest::mouseClick(school->main->Image22, Qt::LeftButton);
            w = school->main;
        } else {
            w = app().showWindow(window);
        }
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        keepPicture(w, window);
        if (auto* teachers = qobject_cast<zan::teachers::jdwel*>(w)) {
            // The timetable import's panel, with its instructions, and the
            // list of the teachers it could not find.
            teachers->Frame6->show();
            teachers->Frame2->show();
            keepPicture(w, window + QStringLiteral("-import"));
            teachers->Frame3->show();
            keepPicture(w, window + QStringLiteral("-import-names"));
            teachers->Frame3->hide();
            teachers->Frame2->hide();
            teachers->Frame6->hide();
        }
        expectWhole(w);
    }

    // The buttons that print show a printer, not the "save" diskette.
    void printButtonsShowAPrinter_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("teacher reports") << QStringLiteral("jdwel") << QStringLiteral("Command2");
        QTest::newRow("teacher sheets") << QStringLiteral("form9") << QStringLiteral("Command10");
    }
    void printButtonsShowAPrinter()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        ScriptedDialogs dialogs;
        dialogs.setFailOnUnexpected(false);
        const std::unique_ptr<SampleSchool> school = openSchool();
        QVERIFY(school);
        QWidget* w = app().showWindow(window);
        QVERIFY(w);
        auto* print = w->findChild<QPushButton*>(button);
        QVERIFY(print);
        const QSize size = print->iconSize();
        const QImage shown = print->icon().pixmap(size).toImage();
        QCOMPARE(shown, QIcon(pictures::printerIcon(56)).pixmap(size).toImage());
        QVERIFY(shown != print->style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(size).toImage());
        QVERIFY(shown != QIcon(pictures::saveIcon(56)).pixmap(size).toImage());
    }
};

ZAN_TEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
