// The form builder as a window uses it: every control a child of the
// container it was asked for, under its name, at the twips given; the
// window's caption, size, colour and direction; twips kept through moves by
// steps that are not whole pixels.
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/shell.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include "program_main.h"

using namespace zan;

class TestFormBuilder : public QObject {
    Q_OBJECT

private slots:
    void windowItself();
    void controlsNamedParentedAndPlaced();
    void controlsOfAFrame();
    void twipsKeptThroughOddSteps();
    void negativeSizeIsNoSize();
    void labelsReadFromTheRight_data();
    void labelsReadFromTheRight();
};

void TestFormBuilder::windowItself()
{
    QWidget w;
    FormBuilder f(&w);
    f.form(QStringLiteral("الضبط"), 9000, 6000);
    QCOMPARE(w.windowTitle(), QStringLiteral("الضبط"));
    QCOMPARE(w.size(), QSize(600, 400));
    QCOMPARE(w.minimumSize(), w.maximumSize());  // a fixed border
    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(w.palette().color(QPalette::Window), QColor(0xB5, 0xE3, 0xB5));
    QVERIFY(w.autoFillBackground());

    // The few windows laid out left to right, on a colour of their own.
    QWidget progress;
    FormBuilder(&progress).form(QString(), 6885, 1230, Qt::white, Qt::LeftToRight);
    QCOMPARE(progress.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(progress.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(progress.size(), QSize(459, 82));
}

void TestFormBuilder::controlsNamedParentedAndPlaced()
{
    QWidget w;
    const FormBuilder f(&w);
    const QList<QWidget*> made{
        f.button(QStringLiteral("Command1"), QStringLiteral("حفظ"), 120, 600, 1500, 380),
        f.label(QStringLiteral("Label1"), QStringLiteral("الصف"), 120, 120, 900),
        f.text(QStringLiteral("Text1"), 120, 1200, 900, 315, QStringLiteral("38")),
        f.memo(QStringLiteral("Text2"), 120, 1600, 900, 600),
        f.combo(QStringLiteral("Combo1"), 120, 2300, 2250, 315),
        f.list(QStringLiteral("List1"), 2400, 120, 2000, 3000, ListBox::Style::CheckBox, true),
        f.check(QStringLiteral("Check1"), QStringLiteral("الكل"), 2400, 3200, 2000),
        f.option(QStringLiteral("Option1"), QStringLiteral("على الشاشة"), 2400, 3600, 2000),
        f.frame(QStringLiteral("Frame1"), QStringLiteral("المواد"), 4500, 120, 3000, 2000),
        f.panel(QStringLiteral("Frame2"), 4500, 2200, 3000, 1000),
        f.image(QStringLiteral("Image1"), 4500, 3300, 795, 795),
        f.tabs(QStringLiteral("SSTab1"), 6, 120, 4200, 6000, 600),
        f.progress(QStringLiteral("Pb1"), 120, 4900, 6000, 250),
        f.put(new QWidget, QStringLiteral("other"), 7600, 120, 300, 300),
    };
    const QList<QRect> places{
        {120, 600, 1500, 380},  {120, 120, 900, 315},    {120, 1200, 900, 315},  {120, 1600, 900, 600},
        {120, 2300, 2250, 315}, {2400, 120, 2000, 3000}, {2400, 3200, 2000, 315}, {2400, 3600, 2000, 315},
        {4500, 120, 3000, 2000}, {4500, 2200, 3000, 1000}, {4500, 3300, 795, 795}, {120, 4200, 6000, 600},
        {120, 4900, 6000, 250}, {7600, 120, 300, 300},
    };
    for (int i = 0; i < made.size(); ++i) {
        QWidget* c = made[i];
        QCOMPARE(c->parentWidget(), &w);
        QCOMPARE(w.findChild<QWidget*>(c->objectName()), c);
        QCOMPARE(twips::geometry(c), places[i]);
    }

    // What each maker promises beyond the place.
    QVERIFY(!qobject_cast<QPushButton*>(made[0])->autoDefault());
    QCOMPARE(qobject_cast<QLineEdit*>(made[2])->text(), QStringLiteral("38"));
    QVERIFY(qobject_cast<ComboBox*>(made[4])->isEditable());
    QVERIFY(!f.combo(QStringLiteral("Combo2"), 0, 0, 900, 315, false)->isEditable());
    auto* list = qobject_cast<ListBox*>(made[5]);
    list->AddItem(QStringLiteral("ب"));
    list->AddItem(QStringLiteral("أ"));
    QCOMPARE(list->List(0), QStringLiteral("أ"));  // sorted
    QVERIFY(list->item(0)->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(qobject_cast<QGroupBox*>(made[8])->title(), QStringLiteral("المواد"));
    QCOMPARE(qobject_cast<TabStrip*>(made[11])->Tabs(), 6);
    QVERIFY(!qobject_cast<QProgressBar*>(made[12])->isTextVisible());
}

void TestFormBuilder::controlsOfAFrame()
{
    QWidget w;
    const FormBuilder f(&w);
    QGroupBox* frame = f.frame(QStringLiteral("Frame2"), QStringLiteral("الرجاء اختيار المواد"), 120, 1750, 5100, 3700);
    const FormBuilder in = f.in(frame);
    QCOMPARE(in.container(), frame);
    QPushButton* b = in.button(QStringLiteral("Command10"), QStringLiteral("اختيار الكل"), 2600, 2680, 2370, 375);
    QCOMPARE(b->parentWidget(), frame);
    QCOMPARE(twips::geometry(b), QRect(2600, 2680, 2370, 375));
    // Its place is measured from the frame's corner.
    QCOMPARE(b->pos(), QPoint(173, 179));

    // A control made elsewhere keeps its parent; one without is adopted.
    QWidget* own = new QWidget(frame);
    QCOMPARE(f.put(own, QStringLiteral("own"), 0, 0, 150, 150)->parentWidget(), frame);
    QCOMPARE(f.put(new QWidget, QStringLiteral("adopted"), 0, 0, 150, 150)->parentWidget(), &w);
}

void TestFormBuilder::twipsKeptThroughOddSteps()
{
    // The rebuild icon moves by 50 twips, three and a third pixels: twenty
    // steps come back to the start, exactly.
    QWidget w;
    ImageBox* icon = FormBuilder(&w).image(QStringLiteral("Image11"), 11000, 120, 795, 795);
    for (int i = 0; i < 10; ++i)
        twips::setLeft(icon, twips::left(icon) + 50);
    QCOMPARE(twips::left(icon), 11500);
    QCOMPARE(icon->x(), 767);
    for (int i = 0; i < 10; ++i)
        twips::setLeft(icon, twips::left(icon) - 50);
    QCOMPARE(twips::geometry(icon), QRect(11000, 120, 795, 795));

    // Moved by other means, the control's pixels count.
    icon->move(10, 20);
    QCOMPARE(twips::geometry(icon).topLeft(), QPoint(150, 300));
}

void TestFormBuilder::negativeSizeIsNoSize()
{
    QWidget w;
    QWidget* bar = FormBuilder(&w).put(new QWidget, QStringLiteral("bar"), 0, 0, -2000, 30);
    QCOMPARE(bar->size(), QSize(0, 2));
}

void TestFormBuilder::labelsReadFromTheRight_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("right-to-left window") << Qt::RightToLeft;
    QTest::newRow("left-to-right window") << Qt::LeftToRight;
}

void TestFormBuilder::labelsReadFromTheRight()
{
    // An Arabic caption ends at the label's right edge, whatever the
    // window's direction.
    QFETCH(Qt::LayoutDirection, direction);
    QWidget w;
    w.setLayoutDirection(direction);
    Label* l = FormBuilder(&w).label(QStringLiteral("Label2"), QStringLiteral("الفصل"), 0, 0, 3000, 315);
    const Qt::Alignment shown = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    QVERIFY(shown & Qt::AlignRight);
    QVERIFY(shown & Qt::AlignVCenter);
}

ZAN_TEST_MAIN(TestFormBuilder)
#include "tst_formbuilder.moc"
