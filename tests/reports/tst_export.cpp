// The student list export window, driven as a person uses it: fields
// clicked into the list and ordered, extra columns named, the page and the
// students per sheet chosen, templates loaded and saved through the dialog
// service, the export pressed.  The document is read back from the .docx the
// export wrote; template files are compared byte for byte.
//
// Fixture: a school folder "a" made from the shipped templates (asc.mdb and
// the class and grade lists from master.mdd, school.mdb from school.mdd) and
// a ministry database with three grades:
//   الاول   classes أ (5 students), ب (42), خاص (serial 21, no list file);
//           الاول.mdb holds all 47
//   الثاني  class أ with an empty list
//   الثالث  no classes (fsolcount 0): not offered
#include "core/app.h"
#include "core/controls.h"
#include "core/form44.h"
#include "platform/db/db.h"
#include "platform/win/fixedrecord.h"
#include "platform/win/paths.h"
#include "reports/export.h"
#include "core/output/fieldlist.h"
#include "reports/windows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "program_main.h"
#include "docx.h"
#include "driving.h"
#include "file_faults.h"
#include "program_folder.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "widget_rows.h"
#include "wordshell.h"

using namespace zan;
using zan::db::Value;
using zan::studentreports::ExportWindow;
using zan::test::clickEntry;
using zan::test::Docx;
using zan::test::DocxTable;
using zan::test::ScriptedDialogs;
using zan::test::items;

namespace {

const QString School = QStringLiteral("مدرسة الملك عبدالعزيز الابتدائية");
const QString Grade1 = QStringLiteral("الاول");
const QString Grade2 = QStringLiteral("الثاني");
const QString ClassA = QStringLiteral("أ");
const QString ClassB = QStringLiteral("ب");
const QString Special = QStringLiteral("خاص");
const QString Whole = QStringLiteral("الجميع فى ورقة واحدة");
const QString Sentinel = QStringLiteral("حقل اضافي");

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct Student {
    QString name, number, mobile, birth;
    Value mobileValue() const { return mobile == QLatin1String("<null>") ? Value() : Value(mobile); }
};

// Class أ in table order (not the order of the names), with the odd values
// the cells must handle.
const QList<Student> ClassAStudents{
    {s("خالد سعد محمد العتيبي"), s("1001"), s("0501111111 "), s("1430/5/12")},
    {s("احمد علي حسن القحطاني"), s("1002"), s("<null>"), s("1430/05/12")},
    {s("يوسف عمر سالم الشهري"), s("1003"), s(" "), s("1430/12/5")},
    {s("بدر ناصر فهد الدوسري"), s("1004"), s("0504444444 "), s(" ")},
    {s("سامي ماجد عبدالله الزهراني"), s("1005"), s("0505555555 "), s("14300512")},
};

QList<Student> classBStudents()
{
    QList<Student> out;
    for (int i = 1; i <= 42; ++i)
        out << Student{QStringLiteral("طالب الفصل ب رقم %1").arg(i), QString::number(2000 + i), QString(),
                       QStringLiteral("1431/1/%1").arg(i % 28 + 1)};
    return out;
}

// The program folder with the school folder "a" and the ministry database.
struct Fixture {
    zan::test::ProgramFolder folder;
    zan::test::WordShell shell;

    Fixture()
    {
        QDir().mkpath(schoolFile({}));
        const QString ministry = folder.file(QStringLiteral("mbaref.mdb"));
        {
            auto m = sample::FixtureDb::create(ministry);
            m->addGrade(1, QStringLiteral("  الاول "), 3);
            m->addGrade(2, Grade2, 1);
            m->addGrade(3, QStringLiteral("الثالث"), 0);
            m->addClass(1, 1, ClassA);
            m->addClass(1, 2, QStringLiteral(" ب "));
            m->addClass(1, 21, Special);
            m->addClass(2, 1, ClassA);
        }
        app().appSettings.ministryDbPath = ministry;
        app().appSettings.schoolLetter = QStringLiteral("a");

        db::Database::copyFile(folder.file(QStringLiteral("school.mdd")), schoolFile(QStringLiteral("school.mdb")));
        db::Database::open(schoolFile(QStringLiteral("school.mdb")))
            ->execute(QStringLiteral("INSERT INTO \"تنسيق\" (\"اسم المدرسة\") VALUES (?)"), {School});

        makeList(QStringLiteral("asc.mdb"), {});
        makeList(Grade1 + QStringLiteral("-أ.mdb"), ClassAStudents);
        makeList(Grade1 + QStringLiteral("-ب.mdb"), classBStudents());
        makeList(Grade1 + QStringLiteral(".mdb"), ClassAStudents + classBStudents());
        makeList(Grade2 + QStringLiteral("-أ.mdb"), {});
        makeList(Grade2 + QStringLiteral(".mdb"), {});
        zan::studentreports::registerWindows(app());
    }

    QString schoolFile(const QString& name) const { return folder.file(QStringLiteral("a/") + name); }

    void makeList(const QString& file, const QList<Student>& students) const
    {
        const QString path = schoolFile(file);
        db::Database::copyFile(folder.file(QStringLiteral("master.mdd")), path);
        auto d = db::Database::open(path);
        for (const Student& st : students) {
            d->execute(QStringLiteral("INSERT INTO NAME (\"اسم الطالب\", \"رقم الطالب\", \"الجوال\", \"تاريخ الميلاد\", "
                                      "\"الجنسية\") VALUES (?, ?, ?, ?, ?)"),
                       {st.name, st.number, st.mobileValue(), st.birth, QStringLiteral("سعودي ")});
        }
    }

    int students(const QString& file) const
    {
        return int(db::Database::open(schoolFile(file))->scalar(QStringLiteral("SELECT count(*) FROM NAME")).toInt());
    }

    ExportWindow* show() const
    {
        auto* w = qobject_cast<ExportWindow*>(app().showWindow(QStringLiteral("export")));
        if (w)
            w->activateWindow();
        return w;
    }
};

template <class T>
T* control(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

void clickRow(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Typing Arabic: one key event per character, carrying its text.
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// An extra column through the panel "حقل اضافى": the sentinel clicked, the
// name typed, "موافق".
void addExtra(ExportWindow* w, const QString& name)
{
    clickEntry(control<QListWidget>(w, "List2"), Sentinel);
    auto* frame = control<QGroupBox>(w, "Frame5");
    QVERIFY(frame->isVisible());
    auto* text = control<QLineEdit>(w, "Text3");
    text->selectAll();
    typeText(text, name);
    click(control<QPushButton>(w, "Command4"));
    QVERIFY(!frame->isVisible());
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

void chooseClass(ExportWindow* w, const QString& grade, const QString& cls)
{
    auto* c1 = control<ComboBox>(w, "Combo1");
    c1->setListIndex(c1->findText(grade));
    auto* c2 = control<QComboBox>(w, "Combo2");
    const int i = c2->findText(cls);
    if (i >= 0)
        c2->setCurrentIndex(i);
    else
        c2->setEditText(cls);
}

// The columns of the main export: the running number, three fields (the
// number twice), the mobile, an extra column, and the sentinel typed as an
// extra column's name.
const QStringList Columns{s("تسلسل"), s("اسم الطالب"), s("رقم الطالب"), s("تاريخ الميلاد"), s("الجوال"),
                          s("رقم الطالب"), s("اختبار"), Sentinel};
const QStringList Headings{s("م"), s("اسم الطالب"), s("رقم الطالب"), s("تاريخ الميلاد"), s("الجوال"),
                           s("رقم الطالب"), s("اختبار"), Sentinel};

void chooseColumns(ExportWindow* w)
{
    auto* list2 = control<QListWidget>(w, "List2");
    clickEntry(list2, s("اسم الطالب"));
    clickEntry(list2, s("رقم الطالب"));
    clickEntry(list2, s("تاريخ الميلاد"));
    clickEntry(list2, s("الجوال"));
    clickEntry(list2, s("رقم الطالب"));
    addExtra(w, s("اختبار"));
    addExtra(w, Sentinel);
    // the running number, added last and moved to the top
    addExtra(w, s("تسلسل"));
    auto* list1 = control<QListWidget>(w, "List1");
    clickRow(list1, 7);
    for (int i = 0; i < 7; ++i)
        click(control<QToolButton>(w, "Command2"));
    QCOMPARE(list1->currentRow(), 0);
}

// The cells expected for a student of the fixture, with the running number q.
QStringList expectedCells(const Student& st, int q)
{
    QString birth = st.birth;
    if (birth == QLatin1String(" "))
        birth.clear();
    else if (birth.size() >= 8 && (birth.at(6) == QLatin1Char('/') || birth.at(7) == QLatin1Char('/')))
        birth = output::DayMonthYear(birth);
    const QString mobile = (st.mobile == QLatin1String("<null>") || st.mobile == QLatin1String(" ")) ? QString()
                                                                                                      : st.mobile;
    return {QString::number(q), st.name, st.number, birth, mobile, st.number, QString(), QString()};
}

form44* progressWindow()
{
    return qobject_cast<form44*>(app().loadedWindow(QStringLiteral("form44")));
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void loadFillsTheWindow();
    void loadWithoutWorkingFiles();
    void classListFollowsTheGrade();
    void choosingAndOrderingFields();
    void extraColumn();
    void orientationSetsStudentsPerSheet();
    void exportDocument_data();
    void exportDocument();
    void runningNumberIgnoresStoredValue();
    void refusedBeforeAnythingStarts_data();
    void refusedBeforeAnythingStarts();
    void wordFailureIsTold();
    void savedButNotOpenedIsTold();
    void templateRoundTrip();
    void templateSaveAsks();
    void templateLoadEdges();
    void templateFailuresAreTold();
    void templateFilesTheSystemRefusesAreTold_data();
    void templateFilesTheSystemRefusesAreTold();
    void dateCells_data();
    void dateCells();
};

void TestExport::loadFillsTheWindow()
{
    Fixture f;
    ScriptedDialogs dialogs;
    QVERIFY(app().isRegistered(QStringLiteral("export")));
    ExportWindow* w = f.show();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("export"));
    QCOMPARE(w->windowTitle(), s("تصدير البيانات الى برنامج وارد"));
    QVERIFY(!w->isModal());

    // every field of NAME in order, then the sentinel
    auto asc = db::Database::open(f.schoolFile(QStringLiteral("asc.mdb")));
    QStringList fields;
    for (const auto& fd : asc->tableDef(QStringLiteral("NAME")).fields)
        fields << fd.name;
    QCOMPARE(fields.size(), 19);
    QCOMPARE(items(control<QListWidget>(w, "List2")), fields + QStringList{Sentinel});
    QVERIFY(control<QListWidget>(w, "List1")->count() == 0);

    QCOMPARE(items(control<QComboBox>(w, "Combo1")), (QStringList{Grade1, Grade2}));
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), Grade1);
    QCOMPARE(items(control<QComboBox>(w, "Combo2")), (QStringList{ClassA, ClassB, Special, Whole}));
    QCOMPARE(control<QComboBox>(w, "Combo2")->currentText(), ClassA);

    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), s("سجل متابعة تلاميذ الصف"));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), School);
    QVERIFY(!control<QLineEdit>(w, "Text1")->isVisible());
    QCOMPARE(control<QLineEdit>(w, "Text3")->text(), s("اختبار"));
    QCOMPARE(control<QLineEdit>(w, "Text4")->text(), QStringLiteral("41"));
    QCOMPARE(control<QScrollBar>(w, "HS")->maximum(), 41);
    QCOMPARE(control<QScrollBar>(w, "HS")->minimum(), 1);
    QVERIFY(control<QFrame>(w, "sp2")->isVisible());
    QVERIFY(!control<QFrame>(w, "sp1")->isVisible());
    QVERIFY(!control<QGroupBox>(w, "Frame5")->isVisible());
    QVERIFY(!control<QPushButton>(w, "Command1")->isEnabled());
    QCOMPARE(control<QPushButton>(w, "Command1")->text(), s("تحويل البيانات الى الورد"));
    QCOMPARE(control<QPushButton>(w, "Command7")->text(), s("تحميل قالب"));
    QCOMPARE(control<QPushButton>(w, "Command6")->text(), s("حفظ قالب"));
    QVERIFY(dialogs.calls().isEmpty());

    // shown again: the same window with its choices
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    w->close();
    QCOMPARE(f.show(), w);
    QCOMPARE(items(control<QListWidget>(w, "List1")), QStringList{s("اسم الطالب")});
}

// A school never rebuilt and a ministry database that is not there: one
// message names what could not be read, and the window opens with the rest.
void TestExport::loadWithoutWorkingFiles()
{
    Fixture f;
    db::Database::release(f.schoolFile(QStringLiteral("asc.mdb")));
    QVERIFY(QFile::remove(f.schoolFile(QStringLiteral("asc.mdb"))));
    app().appSettings.ministryDbPath = f.folder.file(QStringLiteral("nowhere.mdb"));
    ScriptedDialogs dialogs;
    dialogs.answer(win::vbOK);
    ExportWindow* w = f.show();
    QVERIFY(w);
    QCOMPARE(dialogs.calls().size(), 1);
    const QString text = dialogs.calls()[0].text;
    QVERIFY2(text.contains(QStringLiteral("asc.mdb")) && text.contains(QStringLiteral("nowhere.mdb")), qPrintable(text));
    QCOMPARE(items(control<QListWidget>(w, "List2")), QStringList{Sentinel});
    QCOMPARE(control<QComboBox>(w, "Combo1")->count(), 0);
    QCOMPARE(items(control<QComboBox>(w, "Combo2")), QStringList{Whole});
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), School);
}

void TestExport::classListFollowsTheGrade()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* c1 = control<ComboBox>(w, "Combo1");
    auto* c2 = control<QComboBox>(w, "Combo2");
    c1->setListIndex(1);
    QCOMPARE(items(c2), (QStringList{ClassA, Whole}));
    c1->setListIndex(0);
    QCOMPARE(items(c2), (QStringList{ClassA, ClassB, Special, Whole}));
    QCOMPARE(c2->currentIndex(), 0);
}

void TestExport::choosingAndOrderingFields()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* list2 = control<QListWidget>(w, "List2");
    auto* list1 = control<QListWidget>(w, "List1");
    auto* run = control<QPushButton>(w, "Command1");
    auto* up = control<QToolButton>(w, "Command2");
    auto* down = control<QToolButton>(w, "Command3");
    auto* remove = control<QToolButton>(w, "Command5");

    const QString a = s("اسم الطالب"), b = s("رقم الطالب"), c = s("الجوال");
    clickEntry(list2, a);
    QVERIFY(run->isEnabled());
    clickEntry(list2, b);
    clickEntry(list2, c);
    clickEntry(list2, a);  // the same field twice
    QCOMPARE(items(list1), (QStringList{a, b, c, a}));
    // a double click (a click, then the second press that makes it double)
    // adds the field once
    {
        const auto item = list2->findItems(c, Qt::MatchExactly).first();
        QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(item).center());
        QTest::mouseDClick(list2->viewport(), Qt::LeftButton, {}, list2->visualItemRect(item).center());
        QCOMPARE(items(list1), (QStringList{a, b, c, a, c}));
        clickRow(list1, 4);
        click(remove);
    }

    // Each step: the row clicked, the button pressed, the list after it and
    // the row selected after it (-1: none).
    struct Step {
        int row;
        QToolButton* button;
        QStringList after;
        int selected;
    };
    const QList<Step> steps{
        {0, up, {a, b, c, a}, 0},      // the first cannot go up
        {2, up, {a, c, b, a}, 1},      // moved, and still selected
        {3, down, {a, c, b, a}, 3},    // the last cannot go down
        {0, down, {c, a, b, a}, 1},
        {2, remove, {c, a, a}, 1},     // the one before is selected
        {0, remove, {a, a}, -1},       // none before the first
    };
    for (const Step& step : steps) {
        clickRow(list1, step.row);
        click(step.button);
        QCOMPARE(items(list1), step.after);
        QCOMPARE(list1->currentRow(), step.selected);
    }
    QVERIFY(list1->currentItem() == nullptr);
    click(remove);  // nothing selected: nothing removed
    QCOMPARE(list1->count(), 2);
    QVERIFY(run->isEnabled());
    clickRow(list1, 1);
    click(remove);
    clickRow(list1, 0);
    click(remove);
    QCOMPARE(list1->count(), 0);
    QVERIFY(!run->isEnabled());

    // a double click empties the list
    clickEntry(list2, a);
    clickEntry(list2, b);
    QTest::mouseDClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(0)).center());
    QCOMPARE(list1->count(), 0);
    QVERIFY(!run->isEnabled());
    QVERIFY(dialogs.calls().isEmpty());
}

void TestExport::extraColumn()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* list1 = control<QListWidget>(w, "List1");
    auto* run = control<QPushButton>(w, "Command1");

    // the sentinel opens the panel and is not added itself; the button is
    // enabled already
    clickEntry(control<QListWidget>(w, "List2"), Sentinel);
    QVERIFY(control<QGroupBox>(w, "Frame5")->isVisible());
    QCOMPARE(list1->count(), 0);
    QVERIFY(run->isEnabled());
    // "موافق" with the design text
    click(control<QPushButton>(w, "Command4"));
    QVERIFY(!control<QGroupBox>(w, "Frame5")->isVisible());
    QCOMPARE(items(list1), QStringList{s("اختبار")});
    // a name is added without its outer blanks
    addExtra(w, s("  ملاحظات  "));
    QCOMPARE(items(list1), (QStringList{s("اختبار"), s("ملاحظات")}));
}

void TestExport::orientationSetsStudentsPerSheet()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* hs = control<QScrollBar>(w, "HS");
    auto* text4 = control<QLineEdit>(w, "Text4");
    auto* sp1 = control<QFrame>(w, "sp1");
    auto* sp2 = control<QFrame>(w, "sp2");

    click(control<ImageBox>(w, "Image3"));
    QVERIFY(sp1->isVisible() && !sp2->isVisible());
    QVERIFY(w->landscape());
    QCOMPARE(hs->maximum(), 28);
    QCOMPARE(hs->value(), 28);
    QCOMPARE(text4->text(), QStringLiteral("28"));

    // the scroll bar writes the box
    hs->setValue(12);
    QCOMPARE(text4->text(), QStringLiteral("12"));
    // a page choice resets the box whatever was set before, typed or scrolled
    click(control<ImageBox>(w, "Image3"));
    QCOMPARE(text4->text(), QStringLiteral("28"));
    typeInto(text4, QStringLiteral("10"));
    click(control<ImageBox>(w, "Image3"));
    QCOMPARE(text4->text(), QStringLiteral("28"));

    click(control<ImageBox>(w, "Image2"));
    QVERIFY(sp2->isVisible() && !sp1->isVisible());
    QCOMPARE(hs->maximum(), 41);
    QCOMPARE(text4->text(), QStringLiteral("41"));
    typeInto(text4, QStringLiteral("7"));
    click(control<ImageBox>(w, "Image2"));
    QCOMPARE(text4->text(), QStringLiteral("41"));
}

void TestExport::exportDocument_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("typed");  // students per sheet typed; empty: the page's own
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("N students: one sheet, no break") << Grade1 << ClassA << false << "5" << QList<int>{5};
    QTest::newRow("N + 1: a second sheet of one") << Grade1 << ClassA << false << "4" << QList<int>{4, 1};
    QTest::newRow("three sheets") << Grade1 << ClassA << false << "2" << QList<int>{2, 2, 1};
    QTest::newRow("one a sheet") << Grade1 << ClassA << true << "1" << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("41 a page, 42 students") << Grade1 << ClassB << false << "" << QList<int>{41, 1};
    QTest::newRow("28 a landscape page") << Grade1 << ClassB << true << "" << QList<int>{28, 14};
    QTest::newRow("the whole grade") << Grade1 << Whole << false << "" << QList<int>{41, 6};
}

void TestExport::exportDocument()
{
    QFETCH(QString, grade);
    QFETCH(QString, cls);
    QFETCH(bool, landscape);
    QFETCH(QString, typed);
    QFETCH(QList<int>, rows);

    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    chooseColumns(w);
    QCOMPARE(items(control<QListWidget>(w, "List1")), Columns);
    chooseClass(w, grade, cls);
    if (landscape)
        click(control<ImageBox>(w, "Image3"));
    if (!typed.isEmpty())
        typeInto(control<QLineEdit>(w, "Text4"), typed);
    click(control<QPushButton>(w, "Command1"));
    QVERIFY2(dialogs.calls().isEmpty(), dialogs.calls().isEmpty() ? "" : qPrintable(ScriptedDialogs::describe(dialogs.calls().first())));

    // the list staged over asc.mdb; the window stays up
    const QString file = cls == Whole ? grade + QStringLiteral(".mdb") : grade + QLatin1Char('-') + cls + QStringLiteral(".mdb");
    const int count = f.students(file);
    QCOMPARE(f.students(QStringLiteral("asc.mdb")), count);
    QVERIFY(w->isVisible());

    // progress: the bar ran to the count and the window is hidden again
    form44* progress = progressWindow();
    QVERIFY(progress);
    QCOMPARE(progress->ProgressBar1->maximum(), count);
    QCOMPARE(progress->ProgressBar1->value(), count);
    QVERIFY(!progress->isVisible());

    // one document, shown
    QCOMPARE(f.shell.opened, QStringList{w->lastDocument()});
    QCOMPARE(f.shell.files().size(), 1);

    // the model
    QVERIFY(w->lastExport());
    QCOMPARE(w->lastExport()->sheet(), int(rows.size()));
    QCOMPARE(w->lastExport()->record(), count);

    // the file
    const Docx x = Docx::fromFile(w->lastDocument());
    QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
    QCOMPARE(x.orient, landscape ? QStringLiteral("landscape") : QString());
    const auto tables = x.tables();
    QCOMPARE(int(tables.size()), int(rows.size()));
    QCOMPARE(x.pageBreaks(), int(rows.size()) - 1);
    const auto headers = x.sheetHeaders();
    QCOMPARE(int(headers.size()), int(rows.size()));

    const QList<Student> students = file.contains(ClassB) ? classBStudents()
                                    : cls == Whole        ? ClassAStudents + classBStudents()
                                                          : ClassAStudents;
    QCOMPARE(int(students.size()), count);
    const QString suffix = QLatin1Char(' ') + grade + QStringLiteral(" / ") + cls;
    const QString title = s("سجل متابعة تلاميذ الصف");
    const int width = landscape ? 140 : 110;
    int q = 0;
    for (int sheet = 0; sheet < rows.size(); ++sheet) {
        const DocxTable& t = *tables[size_t(sheet)];
        QVERIFY(t.bidiVisual);
        QVERIFY(t.gridBorders);
        QCOMPARE(t.jc, QStringLiteral("center"));
        QCOMPARE(int(t.rows.size()), rows[sheet] + 1);
        QCOMPARE(t.rowTexts(0), Headings);
        for (const auto& cell : t.rows[0])
            QCOMPARE(cell.fill, QStringLiteral("C0C0C0"));
        for (int r = 1; r <= rows[sheet]; ++r) {
            ++q;
            QCOMPARE(t.rowTexts(r), expectedCells(students[q - 1], q));
            QVERIFY(t.rows[size_t(r)][0].fill.isEmpty());
        }

        // each sheet: its page, logo, ministry lines, school and title
        const auto& h = headers[size_t(sheet)];
        QCOMPARE(h.front()->breaksPage(), sheet > 0);
        QCOMPARE(int(h.front()->anchors.size()), 1);
        QCOMPARE(h.front()->anchors[0].x, qint64((landscape ? 370 : 250) * 12700));
        QCOMPARE(int(h.size()), 8);
        QCOMPARE(h[1]->text, s("المملكة العربية السعودية"));
        QCOMPARE(h[3]->text, School);
        // W less the parts in blanks before the title while the line stays
        // on one line (the sheet model's rule), else centred without them
        const int blanks = width - int(School.size() + title.size() + suffix.size());
        const QString counted = QString(blanks, QLatin1Char(' ')) + title + suffix;
        const bool fits = zan::output::TitleFits(w->lastExport()->document().data(), counted);
        QCOMPARE(h[6]->text, fits ? counted : title + suffix);
        QCOMPARE(h[6]->jc, fits ? QString() : QStringLiteral("center"));
    }
    QCOMPARE(q, count);
}

// "تسلسل" as a field of the list: its stored values (Null, a blank, numbers
// out of order) are never shown; the running number is.
void TestExport::runningNumberIgnoresStoredValue()
{
    Fixture f;
    const QString file = Grade1 + QStringLiteral("-أ.mdb");
    for (const QString& list : {QStringLiteral("asc.mdb"), file}) {
        auto d = db::Database::open(f.schoolFile(list));
        d->execute(QStringLiteral("ALTER TABLE NAME ADD COLUMN \"تسلسل\" TEXT"));
    }
    {
        auto d = db::Database::open(f.schoolFile(file));
        const QList<Value> stored{Value(), Value(QStringLiteral(" ")), Value(QStringLiteral("99")),
                                  Value(QStringLiteral("7")), Value(QStringLiteral("x"))};
        for (int i = 0; i < stored.size(); ++i)
            d->execute(QStringLiteral("UPDATE NAME SET \"تسلسل\" = ? WHERE \"رقم الطالب\" = ?"),
                       {stored[i], ClassAStudents[i].number});
    }
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    QVERIFY(w->fieldNames().contains(s("تسلسل")));
    clickEntry(control<QListWidget>(w, "List2"), s("تسلسل"));
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    typeInto(control<QLineEdit>(w, "Text4"), QStringLiteral("3"));
    click(control<QPushButton>(w, "Command1"));
    QVERIFY(dialogs.calls().isEmpty());

    const Docx x = Docx::fromFile(w->lastDocument());
    const auto tables = x.tables();
    QCOMPARE(int(tables.size()), 2);
    QCOMPARE(tables[0]->rowTexts(0), (QStringList{s("م"), s("اسم الطالب")}));
    QStringList numbers;
    for (const DocxTable* t : tables)
        for (size_t r = 1; r < t->rows.size(); ++r)
            numbers << t->rows[r][0].text;
    QCOMPARE(numbers, (QStringList{"1", "2", "3", "4", "5"}));
}

// Each of these is told in a message and starts nothing: no progress
// window, no document, asc.mdb as it was.
void TestExport::refusedBeforeAnythingStarts_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // a part of the message
    const QString perSheet = s("عدد الطلاب فى الورقة الواحدة");
    QTest::newRow("zero a sheet") << Grade1 << ClassA << "0" << perSheet;
    QTest::newRow("negative") << Grade1 << ClassA << "-3" << perSheet;
    QTest::newRow("not a number") << Grade1 << ClassA << "abc" << perSheet;
    QTest::newRow("empty") << Grade1 << ClassA << "" << perSheet;
    QTest::newRow("a fraction") << Grade1 << ClassA << "2.5" << perSheet;
    QTest::newRow("a class without a list (serial 21)") << Grade1 << Special << "41" << s("لا يوجد ملف طلاب");
    QTest::newRow("a class typed in") << Grade1 << s("ي") << "41" << s("لا يوجد ملف طلاب");
    QTest::newRow("an empty class") << Grade2 << ClassA << "41" << s("لا يوجد طلاب");
    QTest::newRow("an empty grade") << Grade2 << Whole << "41" << s("لا يوجد طلاب");
}

void TestExport::refusedBeforeAnythingStarts()
{
    QFETCH(QString, grade);
    QFETCH(QString, cls);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    chooseClass(w, grade, cls);
    QCOMPARE(control<QComboBox>(w, "Combo2")->currentText(), cls);
    typeInto(control<QLineEdit>(w, "Text4"), typed);
    dialogs.answer(win::vbOK);
    click(control<QPushButton>(w, "Command1"));

    QCOMPARE(dialogs.calls().size(), 1);
    QVERIFY2(dialogs.calls()[0].text.contains(message), qPrintable(dialogs.calls()[0].text));
    QVERIFY(dialogs.calls()[0].rightToLeft);
    QVERIFY(!w->lastExport());
    QVERIFY(f.shell.files().isEmpty());
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(!progressWindow() || !progressWindow()->isVisible());
    if (!message.contains(s("لا يوجد طلاب")))
        QCOMPARE(f.students(QStringLiteral("asc.mdb")), 0);
    // the window's choices stay
    QCOMPARE(items(control<QListWidget>(w, "List1")), QStringList{s("اسم الطالب")});
    QCOMPARE(control<QLineEdit>(w, "Text4")->text(), typed);
}

// The logo missing from the program folder: the export says what failed and
// leaves no document.
void TestExport::wordFailureIsTold()
{
    Fixture f;
    QVERIFY(QFile::remove(f.folder.file(QStringLiteral("sh.gif"))));
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    dialogs.answer(win::vbOK);
    click(control<QPushButton>(w, "Command1"));
    QCOMPARE(dialogs.calls().size(), 1);
    QVERIFY2(dialogs.calls()[0].text.contains(QStringLiteral("Sh.gif"), Qt::CaseInsensitive),
             qPrintable(dialogs.calls()[0].text));
    QCOMPARE(dialogs.calls()[0].icon(), int(win::vbCritical));
    QVERIFY(!w->lastExport());
    QVERIFY(f.shell.files().isEmpty());
    QVERIFY(!progressWindow()->isVisible());

    // the logo back: the next press builds the document
    QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif"), f.folder.file(QStringLiteral("sh.gif"))));
    click(control<QPushButton>(w, "Command1"));
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(f.shell.files().size(), 1);
}

// The desktop cannot open the document it wrote: the user is told that it
// was made and saved, and where, not that it failed, in a warning rather
// than a failure; the document is whole and the progress window is gone.
void TestExport::savedButNotOpenedIsTold()
{
    Fixture f;
    f.shell.refuseOpening(true);
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    dialogs.answer(win::vbOK);
    click(control<QPushButton>(w, "Command1"));

    QCOMPARE(f.shell.files().size(), 1);
    const QString file = f.shell.filePath(f.shell.files().front());
    QCOMPARE(w->lastDocument(), file);
    QCOMPARE(dialogs.calls().size(), 1);
    const QString text = dialogs.calls()[0].text;
    QVERIFY2(text.contains(s("حفظه")) && text.contains(s("تعذر فتحه")), qPrintable(text));
    QVERIFY2(!text.contains(s("تعذر انشاء")), qPrintable(text));
    QVERIFY2(text.contains(win::quotedPath(file)), qPrintable(text));  // set apart: it reads as it is written
    QVERIFY(text.contains(s("رفض فتح الملف")));  // the desktop's reason
    QCOMPARE(dialogs.calls()[0].icon(), int(win::vbExclamation));
    QVERIFY(!progressWindow()->isVisible());
    const Docx x = Docx::fromFile(file);
    QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
    QCOMPARE(int(x.tables().size()), 1);
}

// A template written on Windows (Arabic in Windows-1256, CR LF, a field
// twice, extra columns, the sentinel) loads into the window and saves back
// to the same bytes.
void TestExport::templateRoundTrip()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    const QString title = s("كشف متابعة الطلاب");
    const QStringList fields{s("تسلسل"), s("اسم الطالب"), s("مصدر  الهوية"), s("اسم الطالب"), s("ملاحظات"),
                             Sentinel, s("تاريخ الميلاد")};
    QByteArray bytes = win::toWindows1256(title) + "\r\n";
    for (const QString& field : fields)
        bytes += win::toWindows1256(field) + "\r\n";
    QVERIFY(bytes.contains(char(0xC7)));  // alef, in the code page's own byte
    const QString original = f.folder.file(QStringLiteral("قالب.sty"));
    zan::test::writeBytes(original, bytes);

    dialogs.file(original);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(dialogs.calls()[0].kind, win::DialogKind::Open);
    QCOMPARE(dialogs.calls()[0].title, s("تحميل قالب"));
    QCOMPARE(dialogs.calls()[0].filter, QStringLiteral("STY|*.sty"));
    QCOMPARE(dialogs.calls()[0].filterIndex, 1);
    QVERIFY(dialogs.calls()[0].defaultText.isEmpty());
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), title);
    QCOMPARE(items(control<QListWidget>(w, "List1")), fields);
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());

    const QString copy = f.folder.file(QStringLiteral("نسخة.sty"));
    dialogs.file(copy);
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(dialogs.calls()[1].kind, win::DialogKind::Save);
    QCOMPARE(dialogs.calls()[1].title, s("حفظ قالب"));
    QCOMPARE(dialogs.calls()[1].filter, QStringLiteral("STY|*.sty"));
    QCOMPARE(dialogs.calls()[1].defaultText, title);
    QCOMPARE(zan::test::readBytes(copy), bytes);

    // the title is saved without its outer blanks
    typeInto(control<QLineEdit>(w, "Text2"), QStringLiteral("  ") + title + QStringLiteral(" "));
    const QString trimmed = f.folder.file(QStringLiteral("trimmed.sty"));
    dialogs.file(trimmed);
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(zan::test::readBytes(trimmed), bytes);
    QCOMPARE(dialogs.calls().size(), 3);

    // and the export reads the sentinel and the extra columns as empty
    // columns, never as fields
    click(control<QPushButton>(w, "Command1"));
    QCOMPARE(dialogs.calls().size(), 3);
    const Docx x = Docx::fromFile(w->lastDocument());
    const DocxTable& t = *x.tables().front();
    QCOMPARE(t.rowTexts(0), (QStringList{s("م"), s("اسم الطالب"), s("مصدر  الهوية"), s("اسم الطالب"), s("ملاحظات"),
                                         Sentinel, s("تاريخ الميلاد")}));
    QCOMPARE(t.rowTexts(1), (QStringList{"1", ClassAStudents[0].name, QString(), ClassAStudents[0].name, QString(),
                                         QString(), s("12/5/1430")}));
}

// Saving proposes the title, adds the extension to a bare name and asks
// before overwriting; No asks for a name again.
void TestExport::templateSaveAsks()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    const QString existing = f.folder.file(QStringLiteral("old.sty"));
    zan::test::writeBytes(existing, "old");

    dialogs.file(existing).answer(win::vbNo).file(f.folder.file(QStringLiteral("bare")));
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(dialogs.calls().size(), 3);
    const auto& ask = dialogs.calls()[1];
    QCOMPARE(ask.text, s("الملف موجود مسبقاً هل تريد الكتابه فوق الملف الموجود"));
    QCOMPARE(ask.title, s("تحذير"));
    QCOMPARE(ask.buttons(), int(win::vbYesNo));
    QCOMPARE(ask.icon(), int(win::vbCritical));
    QCOMPARE(dialogs.calls()[2].defaultText, s("سجل متابعة تلاميذ الصف"));
    QCOMPARE(zan::test::readBytes(existing), QByteArray("old"));
    const QByteArray expected = output::fieldListBytes(s("سجل متابعة تلاميذ الصف"), {s("اسم الطالب")});
    QCOMPARE(zan::test::readBytes(f.folder.file(QStringLiteral("bare.sty"))), expected);
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("bare"))));

    // Yes overwrites
    dialogs.file(existing).answer(win::vbYes);
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(zan::test::readBytes(existing), expected);

    // cancelled: nothing written
    dialogs.file({});
    click(control<QPushButton>(w, "Command6"));
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestExport::templateLoadEdges()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* list1 = control<QListWidget>(w, "List1");
    auto* text2 = control<QLineEdit>(w, "Text2");
    const QString designTitle = text2->text();
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));

    // an empty file: no columns, the title kept, no message
    const QString empty = f.folder.file(QStringLiteral("empty.sty"));
    zan::test::writeBytes(empty, {});
    dialogs.file(empty);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(list1->count(), 0);
    QCOMPARE(text2->text(), designTitle);
    QCOMPARE(dialogs.calls().size(), 1);

    // the title alone: no columns
    const QString titleOnly = f.folder.file(QStringLiteral("title.sty"));
    zan::test::writeBytes(titleOnly, win::toWindows1256(s("عنوان فقط")) + "\r\n");
    dialogs.file(titleOnly);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(text2->text(), s("عنوان فقط"));
    QCOMPARE(list1->count(), 0);

    // lines ended by LF alone, the last without an end
    const QString unix = f.folder.file(QStringLiteral("unix.sty"));
    zan::test::writeBytes(unix, win::toWindows1256(s("ع\nاسم الطالب\nالجوال")));
    dialogs.file(unix);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(text2->text(), s("ع"));
    QCOMPARE(items(list1), (QStringList{s("اسم الطالب"), s("الجوال")}));
    QVERIFY(control<QPushButton>(w, "Command1")->isEnabled());

    // a cancelled dialog changes nothing
    dialogs.file({});
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(items(list1), (QStringList{s("اسم الطالب"), s("الجوال")}));
    QCOMPARE(dialogs.calls().size(), 4);
}

// A template that cannot be read or written is told; a failed load leaves
// the window as it was, a failed save leaves the old file whole.
void TestExport::templateFailuresAreTold()
{
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* list1 = control<QListWidget>(w, "List1");
    auto* text2 = control<QLineEdit>(w, "Text2");
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    const QStringList before = items(list1);

    // a file that is not there
    const QString missing = f.folder.file(QStringLiteral("missing.sty"));
    dialogs.file(missing).answer(win::vbOK);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(dialogs.calls().size(), 2);
    QVERIFY(dialogs.calls()[1].text.contains(s("تعذر تحميل القالب")));
    QVERIFY(dialogs.calls()[1].text.contains(missing));
    QCOMPARE(items(list1), before);

    // a folder where the file should be
    const QString folder = f.folder.file(QStringLiteral("folder.sty"));
    QVERIFY(QDir().mkpath(folder));
    dialogs.file(folder).answer(win::vbOK);
    click(control<QPushButton>(w, "Command7"));
    QCOMPARE(dialogs.calls().size(), 4);
    QVERIFY(dialogs.calls()[3].text.contains(s("تعذر تحميل القالب")));
    QCOMPARE(items(list1), before);

    // saving into a folder that does not exist
    const QString nowhere = f.folder.file(QStringLiteral("no/such/folder/x.sty"));
    dialogs.file(nowhere).answer(win::vbOK);
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(dialogs.calls().size(), 6);
    QVERIFY(dialogs.calls()[5].text.contains(s("تعذر حفظ القالب")));
    QCOMPARE(dialogs.calls()[5].icon(), int(win::vbCritical));
    QVERIFY(!QFile::exists(nowhere));

    // a title the code page cannot hold: refused, the old file kept
    const QString old = f.folder.file(QStringLiteral("old.sty"));
    zan::test::writeBytes(old, "old");
    typeInto(text2, s("كشف 中"));
    dialogs.file(old).answer(win::vbYes).answer(win::vbOK);
    click(control<QPushButton>(w, "Command6"));
    QCOMPARE(dialogs.calls().size(), 9);
    QVERIFY(dialogs.calls()[8].text.contains(s("تعذر حفظ القالب")));
    QVERIFY(dialogs.calls()[8].text.contains(s("中")));
    QCOMPARE(zan::test::readBytes(old), QByteArray("old"));
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*.sty*")}, QDir::Files),
             QStringList{QStringLiteral("old.sty")});
}

// A template file the system will not let be read or written: the message
// names the file and says the system's cause in Arabic; a failed load
// leaves the window as it was, a failed save leaves no file.
void TestExport::templateFilesTheSystemRefusesAreTold_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<int>("errnum");
    QTest::newRow("load refused") << true << EACCES;
    QTest::newRow("load from a failing disk") << true << EIO;
    QTest::newRow("save on a full disk") << false << ENOSPC;
    QTest::newRow("save on a read-only disk") << false << EROFS;
    QTest::newRow("save refused") << false << EACCES;
}

void TestExport::templateFilesTheSystemRefusesAreTold()
{
    QFETCH(bool, loading);
    QFETCH(int, errnum);
    Fixture f;
    ScriptedDialogs dialogs;
    ExportWindow* w = f.show();
    auto* list1 = control<QListWidget>(w, "List1");
    clickEntry(control<QListWidget>(w, "List2"), s("اسم الطالب"));
    const QStringList before = items(list1);
    const QString file = f.folder.file(QStringLiteral("قالب.sty"));
    if (loading)
        zan::test::writeBytes(file, win::toWindows1256(s("ع\r\nالجوال\r\n")));
    zan::test::FileFaults faults;
    faults.failOn(loading ? win::FileOp::Read : win::FileOp::Write, file, errnum);
    dialogs.file(file).answer(win::vbOK);
    click(control<QPushButton>(w, loading ? "Command7" : "Command6"));
    QCOMPARE(dialogs.calls().size(), 2);
    const QString told = dialogs.calls()[1].text;
    QVERIFY(told.contains(s(loading ? "تعذر تحميل القالب" : "تعذر حفظ القالب")));
    QVERIFY2(zan::test::tellsFileFailure(told, file, errnum), qPrintable(told));
    QCOMPARE(items(list1), before);
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*.sty*"), QStringLiteral(".*.sty*")}, QDir::Files | QDir::Hidden),
             loading ? QStringList{QStringLiteral("قالب.sty")} : QStringList{});
}

void TestExport::dateCells_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one-digit month") << "1430/5/12" << "12/5/1430";
    QTest::newRow("two-digit month") << "1430/05/12" << "12/05/1430";
    QTest::newRow("one-digit day") << "1430/12/5" << "5/12/1430";
    QTest::newRow("no slashes") << "14300512" << "14300512";
    QTest::newRow("short") << "1430/5" << "1430/5";
    QTest::newRow("four parts") << "1430/5/12/1" << "1430/5/12/1";
    QTest::newRow("empty") << "" << "";
}

void TestExport::dateCells()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(output::DayMonthYear(stored), shown);
}

ZAN_TEST_MAIN(TestExport)
#include "tst_export.moc"
