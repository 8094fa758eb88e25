// The follow-up forms of the skill entry window, built as a teacher builds
// them: a fixture program folder with a small ministry database, the
// student lists of three classes and the logo; a student or the class
// chosen, the form's button pressed (and the subjects checked for the short
// form); the .docx shown read back and its rows, breaks, header and letter
// checked.
#include "core/app.h"
#include "core/controls.h"
#include "core/form44.h"
#include "docx.h"
#include "libreoffice.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "platform/word/docx.h"
#include "platform/word/layout.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "skills/Form2.h"
#include "skills/followup.h"
#include "skills/windows.h"
#include "skillsfixture.h"
#include "wordshell.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>

using namespace zan;
using zan::skills::Form2;
using zan::test::Docx;
using zan::test::DocxParagraph;
using zan::test::DocxTable;
using zan::test::DialogAnswer;
using zan::test::DialogCall;
using zan::test::ScriptedDialogs;
using zan::test::SkillsFolder;
using zan::test::WordShell;
using zan::test::click;
using zan::test::clickItem;
using zan::test::openForm2;
using namespace zan::win;

namespace {

const QString Ahmad = QStringLiteral("احمد علي");   // 1001
const QString Badr = QStringLiteral("بدر سالم");    // 1002, no skill not mastered
const QString Khalid = QStringLiteral("خالد سعد");  // 1003
const QString Saad = QStringLiteral("سعد ناصر");    // 1004, class ب
const QString Fahd = QStringLiteral("فهد ماجد");    // 1005, class ج, no skill not mastered

const QString Grade1 = QStringLiteral("الاول");
const QString ClassA = QStringLiteral("أ");
const QString ClassB = QStringLiteral("ب");
const QString ClassC = QStringLiteral("ج");

const QString Arabic = QStringLiteral("لغتي");
const QString Maths = QStringLiteral("رياضيات");
const QString Science = QStringLiteral("علوم");

const QString SchoolName = QStringLiteral("مدرسة الفاروق الابتدائية");
const QString Manager = QStringLiteral("عبدالله محمد السالم");

// Skills of one student that make a short-form row of some 37 lines: with
// nine rows of one line after it, a sheet passes 38 lines before its last
// student whether that row takes six lines more or fewer.
constexpr int LongRowSkills = 220;

QString skillName(int subject, int skill)
{
    return QStringLiteral("وصف المهارة %1 من المادة %2").arg(skill).arg(subject);
}

QString classList(const QString& cls)
{
    return Grade1 + QLatin1Char('-') + cls + QStringLiteral(".mdb");
}

QString noSkills()
{
    return QStringLiteral("لا يمكن تصدير المهارات للورد لعدم وجود مهارات غير متقنه فى هذه الفترة");
}

// A line of text of a PDF page as pdftotext finds it: its words (Arabic
// letters back in reading order) and its box, in points.
struct PdfLine {
    QStringList words;
    QRectF box;
};

// The lines of a .docx as LibreOffice lays it out (converted to PDF,
// headless, with a profile of its own).
QList<PdfLine> libreOfficeLines(const QString& docx)
{
    zan::test::OfficeConversion office;
    const QStringList pdfs = office.toPdf({docx});
    if (pdfs.isEmpty())
        return {};
    const QString& pdf = pdfs.front();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000))
        return {};
    QList<PdfLine> out;
    QXmlStreamReader xml(text.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        const QRectF box(QPointF(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble()),
                         QPointF(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()));
        if (xml.name() == u"line") {
            out.append({{}, box});
        } else if (xml.name() == u"word" && !out.isEmpty()) {
            // pdftotext gives an Arabic word's letters in the order they
            // stand on the page: right to left read backwards.
            QString word = xml.readElementText();
            std::reverse(word.begin(), word.end());
            out.last().words.append(word.normalized(QString::NormalizationForm_KC));
        }
    }
    return out;
}

}  // namespace

// Whether the skill entry window was hidden when the progress window
// showed.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget* window) : m_window(window) {}
    bool shown = false, windowHidden = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            shown = true;
            windowHidden = !m_window->isVisible();
        }
        return false;
    }

private:
    QWidget* m_window;
};

class TestFollowUp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SkillsFolder> m_folder;
    std::unique_ptr<WordShell> m_shell;  // the documents folder and the desktop
    std::unique_ptr<ScriptedDialogs> m_dialogs;

    // More rows for one student: `count` skills of the subject, numbered
    // from `first`, each registered with a description `words` words long.
    void addRows(const QString& numberh, int subject, int first, int count, int words = 3)
    {
        auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
        fx->begin();
        for (int i = 0; i < count; ++i) {
            QStringList text;
            for (int w = 0; w < words; ++w)
                text << QStringLiteral("كلمة");
            fx->addSkill(1, subject, first + i, text.join(QLatin1Char(' ')) + QString::number(first + i));
            fx->addMark(numberh, subject, first + i, 1, 1, 2);
        }
        fx->commit();
    }

    // Class ب of `students` students, each with `skillsEach` skills of لغتي
    // not mastered (3, then 101, 102, ...); Saad (1004), first by name, has
    // his own skill 1 and 101, 102, ... up to `skillsEach` in all.
    void classOfStudents(int students, int skillsEach)
    {
        QList<QPair<QString, QString>> list;
        {
            auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
            fx->begin();
            for (int i = 0; i < students - 1; ++i) {
                const QString number = QString::number(3000 + i);
                fx->addStudent(number, {number, QStringLiteral("ب"), QStringLiteral("ج"), QStringLiteral("د")}, 1, 2);
                for (int k = 0; k < skillsEach; ++k)
                    fx->addMark(number, 12, k == 0 ? 3 : 100 + k, 1, 1, 2);
                list.append({number, QStringLiteral("طالب %1").arg(i + 10)});
            }
            for (int k = 1; k < skillsEach; ++k)
                fx->addMark(QStringLiteral("1004"), 12, 100 + k, 1, 1, 2);
            fx->commit();
        }
        const QString file = m_folder->program() + QStringLiteral("/b/") + classList(ClassB);
        zan::db::Database::release(file);
        QVERIFY(QFile::remove(file));
        list.append({QStringLiteral("1004"), Saad});
        m_folder->addStudents(classList(ClassB), list);
    }

    // The window open with no question asked.
    Form2* open()
    {
        Form2* w = openForm2();
        if (!m_dialogs->calls().isEmpty())
            qWarning("asked on opening: %s", qPrintable(ScriptedDialogs::describe(m_dialogs->calls().front())));
        return w;
    }

    // The form of a button pressed, as the desktop was asked to open it.
    Docx press(QWidget* button)
    {
        click(button);
        const Docx x = shown();
        if (!x.error.isEmpty())
            qWarning("%s", qPrintable(x.error));
        return x;
    }

    // The student form of one student.
    Docx studentForm(Form2* w, const QString& name)
    {
        chooseStudent(w, name);
        return press(w->Command7);
    }

    // Ahmad's student form with more skills of each subject (beyond the
    // fixture's 3 of لغتي and 1 of رياضيات), numbered from 100; the window
    // left in *w.
    Docx ahmadsFormWith(Form2*& w, int arabic, int maths, int science)
    {
        addRows(QStringLiteral("1001"), 12, 100, arabic);
        addRows(QStringLiteral("1001"), 5, 100, maths);
        addRows(QStringLiteral("1001"), 7, 100, science);
        w = open();
        return w ? studentForm(w, Ahmad) : Docx();
    }

    // The three forms, a row each: the button that makes it.
    static void formButtonRows()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("student form") << "Command7";
        QTest::newRow("full form") << "Command11";
        QTest::newRow("short form") << "Command6";
    }

    // Ahmad chosen and the form of `button` made, of every subject for the
    // short form.
    static void makeForm(Form2* w, const QString& button)
    {
        chooseStudent(w, Ahmad);
        click(w->findChild<QPushButton*>(button));
        if (button == QLatin1String("Command6")) {
            click(w->Command10);
            click(w->Command9);
        }
    }

    static void chooseStudent(Form2* w, const QString& name)
    {
        const auto found = w->List1->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        clickItem(w->List1, w->List1->row(found.front()));
    }

    static void chooseClass(Form2* w, const QString& cls)
    {
        const int i = w->Combo2->findText(cls);
        QVERIFY(i >= 0);
        w->Combo2->setFocus();
        while (w->Combo2->currentIndex() < i)
            QTest::keyClick(w->Combo2, Qt::Key_Down);
        while (w->Combo2->currentIndex() > i)
            QTest::keyClick(w->Combo2, Qt::Key_Up);
        QCOMPARE(w->Combo2->currentText(), cls);
    }

    // The one document the desktop was asked to open.
    Docx shown() const
    {
        if (m_shell->opened.size() != 1) {
            Docx none;
            none.error = QStringLiteral("documents opened: %1").arg(m_shell->opened.size());
            return none;
        }
        return Docx::fromFile(m_shell->opened.front());
    }

    // The window as every export leaves it.
    static void restored(Form2* w)
    {
        QVERIFY(w->isVisible());
        QCOMPARE(w->t1, QStringLiteral("0"));
        QCOMPARE(w->Combo5->currentIndex(), 0);
        QCOMPARE(w->List1->currentRow(), -1);
        QVERIFY(!app().progressWindow()->isVisible());
    }

    // Some paragraph is `head`, 1 to `most` blanks, and `tail`.
    static bool pushed(const QStringList& paragraphs, const QString& head, int most, const QString& tail)
    {
        for (const QString& p : paragraphs) {
            if (!p.startsWith(head) || !p.endsWith(tail) || p.size() <= head.size() + tail.size())
                continue;
            const QString middle = p.mid(head.size(), p.size() - head.size() - tail.size());
            if (middle.size() <= most && middle == QString(middle.size(), u' '))
                return true;
        }
        qWarning("no line %s ... %s", qPrintable(head), qPrintable(tail));
        return false;
    }

    // The form's widths (twips), a column widened only to hold its words
    // whole, the room taken from the widest: the table as wide as the form's.
    static bool widths(const DocxTable& t, const std::vector<int>& form)
    {
        if (t.grid.size() != form.size())
            return false;
        const auto widest = std::max_element(form.begin(), form.end()) - form.begin();
        int sum = 0, formSum = 0;
        for (size_t c = 0; c < form.size(); ++c) {
            sum += t.grid[c];
            formSum += form[c];
            const bool ok = qsizetype(c) == widest ? t.grid[c] <= form[c] : t.grid[c] >= form[c];
            if (!ok) {
                qWarning("column %d: %d against the form's %d", int(c + 1), t.grid[c], form[c]);
                return false;
            }
        }
        if (std::abs(sum - formSum) > int(form.size())) {
            qWarning("table %d wide against the form's %d", sum, formSum);
            return false;
        }
        return true;
    }

    // No cell of the last form breaks a word: a cell of one word (a
    // serial, a skill number, a heading word) stands on one line.
    static bool wordsWhole(const Form2* w)
    {
        const word::Document& doc = *w->followUp()->document();
        const word::layout::PageLayout pages(doc.data());
        for (const word::Block& b : doc.data().blocks) {
            if (!b.table)
                continue;
            for (const auto& row : b.table->rows) {
                for (const word::Cell& c : row->cells) {
                    const word::Paragraph* p = c.paragraph.get();
                    if (p->text.isEmpty() || p->text.trimmed().contains(u' '))
                        continue;
                    if (pages.lineOf(p, 0).absoluteLine != pages.lineOf(p, int(p->text.size())).absoluteLine) {
                        qWarning("\"%s\" breaks", qPrintable(p->text));
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // No page break falls inside a table row: the file keeps every row
    // whole on its page, and on the page as laid out each row's cells begin
    // and end on one page.
    static bool rowsWhole(const Form2* w, const Docx& x)
    {
        for (const DocxTable* t : x.tables()) {
            for (size_t r = 0; r < t->rows.size(); ++r) {
                if (r >= t->cantSplit.size() || !t->cantSplit[r]) {
                    qWarning("row %d may split in the file", int(r + 1));
                    return false;
                }
            }
        }
        const word::Document& doc = *w->followUp()->document();
        const word::layout::PageLayout pages(doc.data());
        int lastPage = 0;
        for (const word::Block& b : doc.data().blocks) {
            if (!b.table)
                continue;
            for (const auto& row : b.table->rows) {
                const int page = pages.lineOf(row->cells.front().paragraph.get(), 0).page;
                if (page < lastPage) {
                    qWarning("a row stands above the one before it");
                    return false;
                }
                lastPage = page;
                for (const word::Cell& c : row->cells) {
                    const word::Paragraph* p = c.paragraph.get();
                    if (pages.lineOf(p, 0).page != page || pages.lineOf(p, int(p->text.size())).page != page) {
                        qWarning("a row parts over pages %d and %d", page, pages.lineOf(p, int(p->text.size())).page);
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // l of a row of the last form: its line on its page, less the header.
    static int lineOfRow(const Form2* w, int table, int row, int header)
    {
        word::Document* doc = w->followUp() ? w->followUp()->document() : nullptr;
        if (!doc)
            return -1000;
        word::Table t = doc->tables().item(table);
        return zan::skills::PageLineNumberOf(t.rows().item(row).range()) - header;
    }

    static QStringList texts(const std::vector<const DocxParagraph*>& ps)
    {
        QStringList out;
        for (const DocxParagraph* p : ps)
            out << p->text;
        return out;
    }

private slots:
    void initTestCase()
    {
        registerCoreWindows(app());
        zan::skills::registerWindows(app());
    }

    void init()
    {
        m_shell = std::make_unique<WordShell>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_folder = std::make_unique<SkillsFolder>();
        QVERIFY(m_folder->isValid());
        QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif"), m_folder->program() + QStringLiteral("/sh.gif")));
        {
            auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
            fx->begin();
            fx->addSchool(SchoolName);
            fx->addYear(QStringLiteral("1446"), Manager);
            fx->addSubject(1, 12, Arabic);
            fx->addSubject(1, 5, Maths);
            fx->addSubject(1, 7, Science);
            for (int skill : {1, 2, 3, 5, 7, 12})
                for (int subject : {12, 5, 7})
                    fx->addSkill(1, subject, skill, skillName(subject, skill), skill == 5 ? 1 : 0);

            for (const auto& s : {std::pair{QStringLiteral("1001"), 1}, {QStringLiteral("1002"), 1},
                                  {QStringLiteral("1003"), 1}, {QStringLiteral("1004"), 2},
                                  {QStringLiteral("1005"), 3}})
                fx->addStudent(s.first, {s.first, QStringLiteral("ب"), QStringLiteral("ج"), QStringLiteral("د")}, 1,
                               s.second);

            // Ahmad: skills 7, 3 and 5 (basic) of لغتي stored out of order,
            // skill 2 of رياضيات, one of a subject the grade does not have.
            fx->addMark(QStringLiteral("1001"), 12, 7, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 5, 2, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 12, 3, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 99, 1, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 12, 5, 1, 1, 2);
            fx->addMark(QStringLiteral("1001"), 12, 1, 1, 1, 1);  // mastered
            fx->addMark(QStringLiteral("1001"), 12, 2, 1, 2, 2);  // other period
            fx->addMark(QStringLiteral("1002"), 12, 2, 2, 1, 2);  // Badr: other term only
            fx->addMark(QStringLiteral("1003"), 5, 12, 1, 1, 2);
            fx->addMark(QStringLiteral("1004"), 12, 1, 1, 1, 2);
            fx->commit();
        }

        m_folder->addStudents(classList(ClassA),
                              {{QStringLiteral("1003"), Khalid}, {QStringLiteral("1001"), Ahmad}, {QStringLiteral("1002"), Badr}});
        m_folder->addStudents(classList(ClassB), {{QStringLiteral("1004"), Saad}});
        m_folder->addStudents(classList(ClassC), {{QStringLiteral("1005"), Fahd}});
        m_folder->addStudents(Grade1 + QStringLiteral(".mdb"),
                    {{QStringLiteral("1005"), Fahd},
                     {QStringLiteral("1004"), Saad},
                     {QStringLiteral("1003"), Khalid},
                     {QStringLiteral("1001"), Ahmad},
                     {QStringLiteral("1002"), Badr}});

        GradeClassNames& names = app().gradeClassNames;
        names.set(1, 0, Grade1);
        names.set(1, 1, ClassA);
        names.set(1, 2, ClassB);
        names.set(1, 3, ClassC);
    }

    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
        m_shell.reset();
    }

    // ------------------------------------------------------------ pure rules

    void shortFormText_data()
    {
        QTest::addColumn<QList<zan::skills::ShortFormSubject>>("subjects");
        QTest::addColumn<QString>("text");
        using S = zan::skills::ShortFormSubject;
        QTest::newRow("the example: 3, 5 basic, 7, then 2")
            << QList<S>{{Arabic, {{"3", false}, {"5", true}, {"7", false}}}, {Maths, {{"2", false}}}}
            << Arabic + QStringLiteral(" (3) (5*) (7) ") + Maths + QStringLiteral(" (2) ");
        QTest::newRow("one skill") << QList<S>{{Maths, {{"12", false}}}} << Maths + QStringLiteral(" (12) ");
        QTest::newRow("a subject without skills is left out")
            << QList<S>{{Arabic, {}}, {Maths, {{"1", true}}}} << Maths + QStringLiteral(" (1*) ");
        QTest::newRow("nothing") << QList<S>{{Arabic, {}}} << QString();
    }

    void shortFormText()
    {
        QFETCH(QList<zan::skills::ShortFormSubject>, subjects);
        QFETCH(QString, text);
        QCOMPARE(zan::skills::shortFormText(subjects), text);
    }

    void signatureBlanks_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("blanks");
        QTest::newRow("مدير المدرسة") << 12 << 114;
        QTest::newRow("odd, half to the even above") << 13 << 114;
        QTest::newRow("odd, half to the even below") << 15 << 112;
        QTest::newRow("empty") << 0 << 120;
        QTest::newRow("longer than the line") << 250 << 0;
    }

    void signatureBlanks()
    {
        QFETCH(int, length);
        QFETCH(int, blanks);
        QCOMPARE(zan::skills::signatureBlanks(QString(length, QChar(0x0645))), blanks);
    }

    // The letter's two signature lines, "مدير المدرسة" over the head
    // teacher's name, stand one above the other, centred on one axis: by the
    // measure of the letter's face, and as LibreOffice lays the letter out.
    // (ZAN_KEEP_DOCS=<folder> keeps the letters.)
    void signatureLinesOnOneAxis_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::newRow("the school's") << Manager;
        QTest::newRow("short") << QStringLiteral("علي");
        QTest::newRow("long") << QStringLiteral("عبدالرحمن بن عبدالعزيز بن محمد آل الشيخ القحطاني");
    }
    void signatureLinesOnOneAxis()
    {
        QFETCH(QString, manager);
        db::Database::open(m_folder->ministry)->execute(QStringLiteral("UPDATE sch_start1 SET manager = ?"), {manager});
        db::Database::release(m_folder->ministry);
        Form2* w = open();
        QVERIFY(w);
        const Docx x = studentForm(w, Ahmad);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        if (const QString keep = qEnvironmentVariable("ZAN_KEEP_DOCS"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            const QString copy = keep + QStringLiteral("/letter-") + QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".docx");
            QFile::remove(copy);
            QFile::copy(m_shell->opened.front(), copy);
        }
        const QStringList body = texts(x.paragraphs());
        auto line = [&](const QString& text) {
            for (const QString& p : body)
                if (p.endsWith(text) && p.left(p.size() - text.size()).trimmed().isEmpty() && p.size() > text.size())
                    return p;
            return QString();
        };
        const QString head = line(QStringLiteral("مدير المدرسة")), name = line(manager);
        QVERIFY2(!head.isEmpty() && !name.isEmpty(), "the two signature lines");

        // In the letter's face (bold, 14 points), a blank taken among Arabic
        // letters as the runs show it.
        word::CharFormat f;
        f.boldBi = true;
        f.sizeBi = 14;
        const word::DocumentFonts fonts;
        auto advance = [&](const QString& t) { return word::layout::textAdvance(t, f, fonts); };
        const double blank = (advance(QString(100, u' ') + manager) - advance(manager)) / 100;
        auto centre = [&](const QString& line, const QString& text) {
            return (line.size() - text.size()) * blank + advance(text) / 2;
        };
        const double a = centre(head, QStringLiteral("مدير المدرسة")), b = centre(name, manager);
        QVERIFY2(qAbs(a - b) <= blank / 2 + 0.01, qPrintable(QStringLiteral("%1 and %2 points from the start").arg(a).arg(b)));

        // As LibreOffice lays the letter out: the two lines' words are
        // centred on one axis, within a blank.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("LibreOffice (soffice) or pdftotext (poppler-utils) is not installed: scripts/setup installs them");
        const QList<PdfLine> lines = libreOfficeLines(m_shell->opened.front());
        QVERIFY2(!lines.isEmpty(), "LibreOffice made no PDF of the letter");
        auto find = [&](const QString& text) -> std::optional<QRectF> {
            const QStringList wanted = text.split(u' ', Qt::SkipEmptyParts);
            for (const PdfLine& l : lines) {
                QStringList words = l.words;
                words.sort();
                QStringList sortedWanted = wanted;
                sortedWanted.sort();
                if (words == sortedWanted)
                    return l.box;
            }
            return std::nullopt;
        };
        const std::optional<QRectF> headBox = find(QStringLiteral("مدير المدرسة"));
        const std::optional<QRectF> nameBox = find(manager);
        QVERIFY2(headBox && nameBox, "the signature lines in LibreOffice's pages");
        QVERIFY2(headBox->top() < nameBox->top(), "مدير المدرسة above the name");
        QVERIFY2(qAbs(headBox->center().x() - nameBox->center().x()) <= blank + 0.5,
                 qPrintable(QStringLiteral("centres at %1 and %2 points").arg(headBox->center().x()).arg(nameBox->center().x())));
    }

    // ------------------------------------------------------------ student form

    void studentForm()
    {
        Form2* w = open();
        QVERIFY(w);
        ShowWatch watch(w);
        app().progressWindow()->installEventFilter(&watch);
        const Docx x = studentForm(w, Ahmad);
        QVERIFY(watch.shown && watch.windowHidden);  // the window hid while the form was written
        restored(w);
        QVERIFY(m_dialogs->calls().isEmpty());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(m_shell->files().size(), 1);
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 1);
        const DocxTable& t = *tables[0];
        QCOMPARE(t.rowTexts(0), (QStringList{QStringLiteral("تسلسل"), QStringLiteral("اسم المادة"),
                                             QStringLiteral("رقم المهارة"), QStringLiteral("وصف المهارة غير المتقنه")}));
        QCOMPARE(int(t.rows.size()), 5);
        QCOMPARE(t.rowTexts(1), (QStringList{"1", Arabic, "3", skillName(12, 3)}));
        QCOMPARE(t.rowTexts(2), (QStringList{"2", "", "5 * ", skillName(12, 5)}));
        QCOMPARE(t.rowTexts(3), (QStringList{"3", "", "7", skillName(12, 7)}));
        QCOMPARE(t.rowTexts(4), (QStringList{"4", Maths, "2", skillName(5, 2)}));
        for (const auto& cell : t.rows[0])
            QCOMPARE(cell.fill, QStringLiteral("D9D9D9"));
        QVERIFY(widths(t, {760, 1600, 800, 5000}));
        QVERIFY(wordsWhole(w));
        QCOMPARE(x.pageBreaks(), 0);

        // The progress counted every skill of the term and period, also the
        // one of a subject the grade does not have.
        QCOMPARE(app().progressWindow()->ProgressBar1->maximum(), 5);

        const QStringList body = texts(x.paragraphs());
        QVERIFY(body.contains(QStringLiteral(" استمارة متابعة المهارات غير المتقنه الطالب/ ") + Ahmad
                              + QStringLiteral("   الصف ") + Grade1 + QLatin1Char('/') + ClassA));
        // The lines with a text at each end keep the Part's blanks as far as
        // the line holds them.
        QVERIFY(pushed(body, QStringLiteral("المملكة العربية السعودية"), 115, QStringLiteral("الفصل الدراسي الأول")));
        QVERIFY(pushed(body, QStringLiteral(" وزارة التربية والتعليم"), 123, QStringLiteral("الفترة الأولى")));
        QVERIFY(pushed(body, SchoolName, 138 - int(SchoolName.size()), QStringLiteral("التاريخ   /  /  14 هـ")));
        // The letter after the table, on its page.
        QVERIFY(body.contains(QString(10, u' ') + QStringLiteral("المكرم ولي أمر الطالب / ") + Ahmad
                              + QStringLiteral("          بالصف ") + Grade1 + QLatin1Char('/') + ClassA
                              + QStringLiteral("          وفقه الله")));
        QVERIFY(pushed(body, {}, 114, QStringLiteral("مدير المدرسة")));
        QVERIFY(pushed(body, {}, zan::skills::signatureBlanks(Manager), Manager));
        QVERIFY(body.contains(QString(10, u' ') + QStringLiteral("المكرم مدير") + SchoolName
                              + QStringLiteral("         المحترم")));
        QVERIFY(!w->followUp()->letterOnNewPage());

    }

    // The letter follows the table on its page when the last row lies in
    // the upper part of the page and the whole letter fits below it;
    // otherwise it opens a page of its own under the header without title.
    void letterPlacement_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("onNewPage");  // 0 no, 1 yes, -1 as the page falls
        QTest::newRow("three rows") << 2 << 0;
        QTest::newRow("twenty rows") << 19 << -1;
        QTest::newRow("thirty-one rows") << 30 << 1;
    }

    void letterPlacement()
    {
        QFETCH(int, rows);
        QFETCH(int, onNewPage);
        addRows(QStringLiteral("1003"), 12, 100, rows);  // Khalid: one row of رياضيات and these of لغتي
        Form2* w = open();
        QVERIFY(w);
        const Docx x = studentForm(w, Khalid);
        restored(w);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto* e = w->followUp();
        QVERIFY(e);
        QCOMPARE(int(x.tables().size()), 1);
        QCOMPARE(int(x.tables()[0]->rows.size()), rows + 2);

        // l of the last row, and the pages of the last row and of the letter
        // as the Word layer lays the document out.
        const word::Document& doc = *e->document();
        word::Table table = const_cast<word::Document&>(doc).tables().item(1);
        const int l = zan::skills::PageLineNumberOf(table.rows().item(table.rows().count()).range()) - 9;
        const word::layout::PageLayout pages(doc.data());
        const int rowPage = pages.lineOf(table.data().rows.back()->cells.front().paragraph.get(), 0).page;
        int letterFirst = 0, letterLast = 0;
        for (const word::Block& b : doc.data().blocks) {
            if (!b.paragraph || b.paragraph->text.isEmpty())
                continue;
            const int page = pages.lineOf(b.paragraph.get(), 0).page;
            if (b.paragraph->text.contains(QStringLiteral("المكرم ولي أمر الطالب")))
                letterFirst = page;
            letterLast = page;
        }
        QVERIFY(letterFirst > 0);
        if (onNewPage >= 0)
            QCOMPARE(e->letterOnNewPage(), onNewPage == 1);
        if (l >= 30)
            QVERIFY(e->letterOnNewPage());
        if (e->letterOnNewPage()) {
            QCOMPARE(letterFirst, rowPage + 1);
            QCOMPARE(x.pageBreaks(), 1);
            // The page of the letter has the header without the title.
            const QStringList body = texts(x.paragraphs());
            QCOMPARE(body.filter(QStringLiteral("التاريخ   /  /  14 هـ")).size(), 2);
            QCOMPARE(body.filter(QStringLiteral("استمارة متابعة المهارات")).size(), 1);
        } else {
            QVERIFY(l < 30);
            QCOMPARE(letterFirst, rowPage);
            QCOMPARE(x.pageBreaks(), 0);
        }
        QVERIFY(rowsWhole(w, x));
        QCOMPARE(letterLast, letterFirst);  // the letter and its reply on one page
        // in bold 14-point text on either page
        for (const DocxParagraph* p : x.paragraphs()) {
            if (!p->text.contains(QStringLiteral("المكرم")))
                continue;
            for (const auto& run : p->runs)
                QVERIFY(run.bCs && run.szCs == 28);
        }
        // and no blank page after them
        QCOMPARE(pages.lineOf(doc.data().blocks.back().paragraph.get(), 0).page, letterFirst);
    }

    // A student of more than 35 rows: the first subject after whose last
    // row the table passed 35 lines ends the sheet; the next subject starts
    // a new page under the whole header, the serial running on.
    void studentFormBreaksBetweenSubjects()
    {
        Form2* w = nullptr;
        const Docx x = ahmadsFormWith(w, 10, 22, 5);  // لغتي 13 rows, رياضيات 23, علوم 5
        QVERIFY(w);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 2);
        QCOMPARE(int(tables[0]->rows.size()), 1 + 13 + 23);
        QCOMPARE(int(tables[1]->rows.size()), 1 + 5);
        // The sheet ended after the subject whose last row passed 35 lines.
        QVERIFY(lineOfRow(w, 1, 14, 9) <= 35);
        QVERIFY(lineOfRow(w, 1, 37, 9) > 35);
        QCOMPARE(tables[1]->rowTexts(0), tables[0]->rowTexts(0));
        QCOMPARE(tables[1]->rowTexts(1).mid(0, 2), (QStringList{"37", Science}));
        for (int r = 2; r <= 5; ++r)
            QCOMPARE(tables[1]->rowTexts(r).mid(0, 2), (QStringList{QString::number(36 + r), QString()}));
        QCOMPARE(tables[0]->rowTexts(14).mid(0, 2), (QStringList{"14", Maths}));
        const auto headers = x.sheetHeaders();
        QVERIFY(texts(headers[1]).filter(QStringLiteral("استمارة متابعة المهارات غير المتقنه الطالب/ ") + Ahmad).size() == 1);
        QCOMPARE(x.pageBreaks(), 1 + (w->followUp()->letterOnNewPage() ? 1 : 0));
        QVERIFY(rowsWhole(w, x));
        QCOMPARE(w->followUp()->sheets(), 2);
    }

    // The row that passes 35 lines lies inside a subject: the subject's rows
    // stay together and the sheet ends after its last one.  No sheet begins
    // inside a subject, each subject's rows stand in one table, and the
    // sheet ends after the first subject whose last row passes 35 lines.
    void studentFormKeepsEachSubjectOnOneSheet()
    {
        Form2* w = nullptr;
        const Docx x = ahmadsFormWith(w, 7, 27, 5);  // لغتي 10 rows, رياضيات 28, علوم 5
        QVERIFY(w);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 2);
        QHash<QString, QSet<int>> tablesOf;
        QList<int> subjectEnds;  // rows of the first table that end a subject, the headings being row 1
        for (int t = 0; t < int(tables.size()); ++t) {
            QString subject;
            const int rows = int(tables[t]->rows.size());
            for (int r = 1; r < rows; ++r) {
                const QString named = tables[t]->rowTexts(r).value(1);
                if (r == 1)
                    QVERIFY2(!named.isEmpty(), qPrintable(QStringLiteral("sheet %1 begins inside a subject").arg(t + 1)));
                if (!named.isEmpty()) {
                    if (t == 0 && r > 1)
                        subjectEnds << r;  // row r of the file is row r + 1 of the table: the row before ends
                    subject = named;
                }
                tablesOf[subject].insert(t);
            }
            if (t == 0)
                subjectEnds << rows;
        }
        QCOMPARE(tablesOf.size(), 3);
        for (auto it = tablesOf.cbegin(); it != tablesOf.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key() + QStringLiteral(" parts over two sheets")));
        // The fixture does what it is for: the first row past 35 lines ends no subject.
        int firstPast = 0;
        for (int row = 2; row <= subjectEnds.last() && firstPast == 0; ++row)
            if (lineOfRow(w, 1, row, 9) > 35)
                firstPast = row;
        QVERIFY2(firstPast > 0 && !subjectEnds.contains(firstPast), qPrintable(QString::number(firstPast)));
        // The sheet ends after the first subject whose last row passed 35 lines.
        for (int i = 0; i + 1 < subjectEnds.size(); ++i)
            QVERIFY(lineOfRow(w, 1, subjectEnds[i], 9) <= 35);
        QVERIFY(lineOfRow(w, 1, subjectEnds.last(), 9) > 35);
        QVERIFY(rowsWhole(w, x));
    }

    // The student of the list the window shows: in group entry, the one
    // chosen in the check list.
    void groupEntryTakesTheChosenStudent()
    {
        Form2* w = open();
        QVERIFY(w);
        chooseStudent(w, Ahmad);
        click(w->Check1);
        QVERIFY(w->List3->isVisible());
        const auto found = w->List3->findItems(Khalid, Qt::MatchExactly);
        clickItem(w->List3, w->List3->row(found.front()));
        const Docx x = press(w->Command7);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.tables()[0]->rowTexts(1), (QStringList{"1", Maths, "12", skillName(5, 12)}));
        QVERIFY(texts(x.paragraphs()).filter(Khalid).size() >= 2);  // title and letter
    }

    // The period tool's code typed into the grade box opens the tool and
    // leaves no trace: the box names the grade again, and a form made
    // afterwards is titled with it and lists its students.
    void periodToolCodeLeavesTheGrade()
    {
        Form2* w = open();
        QVERIFY(w);
        QCOMPARE(w->Combo1->Text(), Grade1);
        QLineEdit* grade = w->Combo1->lineEdit();
        grade->setFocus();
        grade->selectAll();
        QTest::keyClicks(grade, QStringLiteral("593"));
        QWidget* tool = app().loadedWindow(QStringLiteral("FormPeriodTool"));
        QVERIFY(tool && tool->isVisible());
        QCOMPARE(w->Combo1->Text(), Grade1);
        tool->close();
        const Docx x = press(w->Command11);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const QStringList paragraphs = texts(x.paragraphs());
        QVERIFY(paragraphs.filter(QStringLiteral("للصف ") + Grade1 + QLatin1Char('/') + ClassA).size() == 1);
        QVERIFY(paragraphs.filter(QStringLiteral("593")).isEmpty());
        QCOMPARE(x.tables()[0]->rowTexts(1).mid(0, 2), (QStringList{"1", Ahmad}));
        QCOMPARE(w->List1->ListCount(), 3);  // the lists reloaded from the grade's class
    }

    // ------------------------------------------------------------ nothing to write

    void nothingToWrite_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("term");
        QTest::newRow("a student without skills not mastered") << ClassA << Badr << "Command7" << 1;
        QTest::newRow("no student chosen") << ClassA << QString() << "Command7" << 1;
        QTest::newRow("a student with skills of another term only") << ClassA << Ahmad << "Command7" << 2;
        QTest::newRow("a class without skills, full form") << ClassC << QString() << "Command11" << 1;
        QTest::newRow("a class without skills, short form") << ClassC << QString() << "Command6" << 1;
        QTest::newRow("a term without skills, full form") << ClassB << QString() << "Command11" << 2;
    }

    void nothingToWrite()
    {
        QFETCH(QString, cls);
        QFETCH(QString, student);
        QFETCH(QString, button);
        QFETCH(int, term);
        m_dialogs->answer(vbOK);
        Form2* w = open();
        QVERIFY(w);
        chooseClass(w, cls);
        if (term == 2) {
            w->Combo3->setFocus();
            QTest::keyClick(w->Combo3, Qt::Key_Down);
            QCOMPARE(w->Combo3->currentText(), QStringLiteral("2"));
        }
        if (!student.isEmpty())
            chooseStudent(w, student);
        click(w->findChild<QPushButton*>(button));
        QCOMPARE(m_dialogs->calls().size(), 1);
        QCOMPARE(m_dialogs->calls()[0].text, noSkills());
        QCOMPARE(m_dialogs->calls()[0].title, QStringLiteral("تحذير"));
        QCOMPARE(m_dialogs->calls()[0].icon(), int(vbCritical));
        QVERIFY(m_shell->opened.isEmpty());
        QVERIFY(m_shell->files().isEmpty());
        QVERIFY(!w->Frame2->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(w->t1, QStringLiteral("0"));
    }

    // ------------------------------------------------------------ full form

    void fullForm()
    {
        Form2* w = open();
        QVERIFY(w);
        const Docx x = press(w->Command11);
        restored(w);
        QVERIFY(m_dialogs->calls().isEmpty());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 1);
        const DocxTable& t = *tables[0];
        QCOMPARE(t.rowTexts(0), (QStringList{QStringLiteral("م"), QStringLiteral("اسم الطالب"), QStringLiteral("المادة"),
                                             QStringLiteral("رقم المهاره"), QStringLiteral(" مهاره اساسية"),
                                             QStringLiteral("وصف للمهارة غير المتقنه")}));
        QVERIFY(widths(t, {500, 2600, 1400, 800, 800, 4600}));
        QVERIFY(wordsWhole(w));
        // Ahmad's skills subject by subject in table order, Badr none, Khalid.
        QCOMPARE(int(t.rows.size()), 6);
        QCOMPARE(t.rowTexts(1), (QStringList{"1", Ahmad, Arabic, "7", "", skillName(12, 7)}));
        QCOMPARE(t.rowTexts(2), (QStringList{"", "", "", "3", "", skillName(12, 3)}));
        QCOMPARE(t.rowTexts(3), (QStringList{"", "", "", "5", QStringLiteral("×"), skillName(12, 5)}));
        QCOMPARE(t.rowTexts(4), (QStringList{"", "", Maths, "2", "", skillName(5, 2)}));
        QCOMPARE(t.rowTexts(5), (QStringList{"2", Khalid, Maths, "12", "", skillName(5, 12)}));
        // A text has its box; an empty cell is left open under it.
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(t.rows[1][size_t(c)].borders, std::optional<bool>(true));
            QCOMPARE(t.rows[0][size_t(c)].fill, QStringLiteral("D9D9D9"));
        }
        for (int c = 0; c < 3; ++c)
            QCOMPARE(t.rows[2][size_t(c)].borders, std::optional<bool>(false));
        for (int c = 3; c < 6; ++c)
            QCOMPARE(t.rows[2][size_t(c)].borders, std::optional<bool>(true));
        QCOMPARE(t.rows[4][2].borders, std::optional<bool>(true));
        QCOMPARE(x.pageBreaks(), 0);
        // The bar counted the grade's skills not mastered, every class.
        QCOMPARE(app().progressWindow()->ProgressBar1->maximum(), 7);

        const QStringList body = texts(x.paragraphs());
        QVERIFY(body.contains(QStringLiteral("  كشف اسماء الطلاب وأرقام مهارات المواد التى لم يتقنوها للصف ") + Grade1
                              + QLatin1Char('/') + ClassA));
        QVERIFY(body.contains(SchoolName));  // the class forms' header has no date line
        QVERIFY(body.filter(QStringLiteral("التاريخ")).isEmpty());
        QVERIFY(body.filter(QStringLiteral("المكرم")).isEmpty());  // and no letter
    }

    // The whole grade: every student of the grade, the title ends in "الكل".
    void wholeGrade_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("full form") << "Command11";
        QTest::newRow("short form") << "Command6";
    }

    void wholeGrade()
    {
        QFETCH(QString, button);
        Form2* w = open();
        QVERIFY(w);
        chooseClass(w, Form2::WholeGrade);
        click(w->findChild<QPushButton*>(button));
        if (button == QLatin1String("Command6")) {
            QVERIFY(w->Frame2->isVisible());
            click(w->Command10);
            click(w->Command9);
        }
        const Docx x = shown();
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QStringList names;
        const DocxTable& t = *x.tables()[0];
        for (size_t r = 1; r < t.rows.size(); ++r)
            if (!t.rowTexts(int(r)).value(1).isEmpty())
                names << t.rowTexts(int(r)).value(1);
        QCOMPARE(names, (QStringList{Ahmad, Khalid, Saad}));
        QVERIFY(texts(x.paragraphs()).contains(QStringLiteral("  كشف اسماء الطلاب وأرقام مهارات المواد التى لم يتقنوها للصف ")
                                               + Grade1 + QLatin1Char('/') + Form2::WholeGrade));
    }

    // More rows than a sheet holds: the row after the one that passed the
    // sheet's lines starts a new page under the whole header, and a student
    // whose rows run on shows serial, name and subject again.
    void fullFormBreaksInsideAStudent()
    {
        addRows(QStringLiteral("1001"), 12, 100, 30);  // Ahmad: 34 rows
        addRows(QStringLiteral("1003"), 5, 100, 30);   // Khalid: 31 rows
        Form2* w = open();
        QVERIFY(w);
        const Docx x = press(w->Command11);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 2);
        const int first = int(tables[0]->rows.size());
        QCOMPARE(first + int(tables[1]->rows.size()), 2 + 65);
        QVERIFY(first > 36);
        // The sheet ended after the first row that passed 38 lines.
        QVERIFY(lineOfRow(w, 1, first - 1, 8) <= 38);
        QVERIFY(lineOfRow(w, 1, first, 8) > 38);
        QCOMPARE(tables[0]->rowTexts(35).mid(0, 3), (QStringList{"2", Khalid, Maths}));
        QCOMPARE(tables[0]->rowTexts(first - 1).mid(0, 3), (QStringList{"", "", ""}));
        // Khalid's rows go on under his serial, name and subject again.
        QCOMPARE(tables[1]->rowTexts(1).mid(0, 3), (QStringList{"2", Khalid, Maths}));
        QCOMPARE(tables[1]->rowTexts(2).mid(0, 3), (QStringList{"", "", ""}));
        QCOMPARE(x.pageBreaks(), 1);
        QVERIFY(rowsWhole(w, x));
        QVERIFY(texts(x.sheetHeaders()[1]).filter(QStringLiteral("كشف اسماء الطلاب")).size() == 1);
    }

    // A form written again from the sheet ends it found, nothing measured,
    // is the same document byte for byte: the student form, the full and
    // the short class forms, each over several sheets with rows of one to
    // three lines.
    void formFromItsSheetEndsIsTheSame()
    {
        const int grade = 1;
        zan::skills::MharatTable skills;
        QList<zan::skills::FollowUpSubject> subjects;
        for (int s = 1; s <= 6; ++s) {
            subjects.append({QStringLiteral("مادة %1").arg(s), double(s)});
            for (int k = 1; k <= 12; ++k)
                skills.set(grade, s, k,
                           QStringLiteral("يقرأ الطالب الكلمات قراءة صحيحة ").repeated(1 + (s * k) % 4).trimmed(),
                           k % 4 == 0);
        }
        QList<zan::skills::FollowUpStudent> students;
        int total = 0;
        for (int i = 0; i < 30; ++i) {
            zan::skills::FollowUpStudent st{QStringLiteral("طالب رقم %1 بن عبدالله").arg(i + 1),
                                           QString::number(1000 + i), {}};
            for (int s = 1; s <= 6; ++s)
                for (int k = 0; k < 1 + (i + s) % 3; ++k)
                    st.marks.append({db::Value(qint64(s)), db::Value(qint64(1 + (i + 5 * k) % 12))});
            total += int(st.marks.size());
            students.append(st);
        }
        zan::skills::FollowUpHeading heading;
        heading.gradeText = QStringLiteral("الاول");
        heading.classText = QStringLiteral("أ");
        heading.schoolName = SchoolName;
        heading.manager = Manager;
        heading.logoFile = QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif");
        const QList<std::function<void(zan::skills::FollowUpExport&)>> forms{
            [&](zan::skills::FollowUpExport& e) { e.print_taleb(students.front(), 35); },
            [&](zan::skills::FollowUpExport& e) { e.print_taleb(students[1], 4); },
            [&](zan::skills::FollowUpExport& e) { e.print_no_trteb(students, total, 38); },
            [&](zan::skills::FollowUpExport& e) { e.print_yes_trteb(students, {0, 2, 3, 5}, 38); }};
        for (qsizetype f = 0; f < forms.size(); ++f) {
            word::NoProgress progress;
            zan::skills::FollowUpExport measured(heading, skills, grade, subjects, progress);
            forms[f](measured);
            zan::skills::FollowUpExport paged(heading, skills, grade, subjects, progress);
            paged.setPaged(measured.sheetEnds());
            forms[f](paged);
            if (f > 0)
                QVERIFY2(measured.sheets() > 1, qPrintable(QStringLiteral("form %1 on one sheet").arg(f)));
            // Each sheet but the last ended after a row that the page layout
            // finds more than N lines under the header (the full form: the
            // first such row).
            const int n = f == 1 ? 4 : f == 0 ? 35 : 38;
            const int header = f == 2 ? 8 : 9;
            word::Document& doc = *measured.document();
            for (int i = 1; i < doc.tables().count(); ++i) {
                word::Table t = doc.tables().item(i);
                const int last = t.rows().count();
                QVERIFY2(zan::skills::PageLineNumberOf(t.rows().item(last).range()) - header > n,
                         qPrintable(QStringLiteral("form %1, sheet %2 ended early").arg(f).arg(i)));
                if (f == 2 && last > 2)
                    QVERIFY2(zan::skills::PageLineNumberOf(t.rows().item(last - 1).range()) - header <= n,
                             qPrintable(QStringLiteral("form %1, sheet %2 ended late").arg(f).arg(i)));
            }
            QCOMPARE(paged.sheets(), measured.sheets());
            QVERIFY2(word::docx::documentXml(paged.document()->data())
                         == word::docx::documentXml(measured.document()->data()),
                     qPrintable(QStringLiteral("form %1 differs").arg(f)));
        }
    }

    // At most 38 rows in the grade: one sheet however far its rows run.
    void fullFormOfFewRowsHasOneSheet()
    {
        addRows(QStringLiteral("1001"), 12, 100, 25, 40);  // long descriptions: rows of several lines
        Form2* w = open();
        QVERIFY(w);
        const Docx x = press(w->Command11);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(int(x.tables().size()), 1);
        QCOMPARE(int(x.tables()[0]->rows.size()), 1 + 30);
        QCOMPARE(x.pageBreaks(), 0);
        QVERIFY(rowsWhole(w, x));
    }

    // ------------------------------------------------------------ short form

    void subjectChooser()
    {
        Form2* w = open();
        QVERIFY(w);
        QVERIFY(!w->Frame2->isVisible());
        click(w->Command6);
        QVERIFY(w->Frame2->isVisible());
        QCOMPARE(w->Frame2->title(), QStringLiteral("الرجاء اختيار المواد"));
        QCOMPARE(w->List4->ListCount(), 3);
        QCOMPARE(w->List4->checkedCount(), 0);

        click(w->Command9);  // nothing checked: nothing happens
        QVERIFY(w->Frame2->isVisible());
        QVERIFY(m_dialogs->calls().isEmpty());
        QVERIFY(m_shell->opened.isEmpty());

        click(w->Command10);
        QCOMPARE(w->List4->checkedCount(), 3);
        click(w->Command12);
        QCOMPARE(w->List4->checkedCount(), 0);
        w->List4->setSelected(1, true);
        click(w->Command15);
        QVERIFY(!w->Frame2->isVisible());
        QVERIFY(m_shell->opened.isEmpty());
        click(w->Command6);
        QCOMPARE(w->List4->checkedCount(), 1);  // the checks stay until the subjects reload
    }

    void shortForm_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("every subject")
            << QList<int>{0, 1, 2}
            << QList<QStringList>{{"1", Ahmad, Arabic + QStringLiteral(" (3) (5*) (7) ") + Maths + QStringLiteral(" (2) ")},
                                  {"2", Khalid, Maths + QStringLiteral(" (12) ")}};
        QTest::newRow("maths") << QList<int>{1}
                               << QList<QStringList>{{"1", Ahmad, Maths + QStringLiteral(" (2) ")},
                                                     {"2", Khalid, Maths + QStringLiteral(" (12) ")}};
        QTest::newRow("arabic") << QList<int>{0}
                                << QList<QStringList>{{"1", Ahmad, Arabic + QStringLiteral(" (3) (5*) (7) ")}};
    }

    void shortForm()
    {
        QFETCH(QList<int>, checked);
        QFETCH(QList<QStringList>, rows);
        Form2* w = open();
        QVERIFY(w);
        click(w->Command6);
        for (int k : checked)
            w->List4->setSelected(k, true);
        const Docx x = press(w->Command9);
        QVERIFY(!w->Frame2->isVisible());
        restored(w);
        QCOMPARE(w->List4->checkedCount(), 0);  // reloaded with the subjects
        QVERIFY(m_dialogs->calls().isEmpty());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const DocxTable& t = *x.tables()[0];
        QCOMPARE(t.rowTexts(0), (QStringList{QStringLiteral("تسلسل"), QStringLiteral("اسم الطالب"),
                                             QStringLiteral("اسم المادة وأرقام المهارات غير المتقنه")}));
        QVERIFY(widths(t, {760, 4000, 6000}));
        QVERIFY(wordsWhole(w));
        QCOMPARE(int(t.rows.size()), 1 + int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(t.rowTexts(r + 1), rows[r]);
            for (const auto& cell : t.rows[size_t(r + 1)])
                QCOMPARE(cell.borders, std::optional<bool>(true));
        }
        // The bar counted the students of the list.
        QCOMPARE(app().progressWindow()->ProgressBar1->maximum(), 3);
        QCOMPARE(app().progressWindow()->ProgressBar1->value(), 3);
    }

    // Checked subjects in which nobody of the list has a skill not mastered:
    // the message, no document, the chooser still open.
    void shortFormOfSubjectsWithoutSkills()
    {
        m_dialogs->answer(vbOK);
        Form2* w = open();
        QVERIFY(w);
        click(w->Command6);
        w->List4->setSelected(2, true);  // علوم
        click(w->Command9);
        QCOMPARE(m_dialogs->calls().size(), 1);
        QCOMPARE(m_dialogs->calls()[0].text, noSkills());
        QVERIFY(w->Frame2->isVisible());
        QVERIFY(m_shell->opened.isEmpty());
        QVERIFY(m_shell->files().isEmpty());
    }

    // N stays 38 in the short form: exactly 38 students with rows never
    // break; of 40, the row that passes 38 lines ends the sheet and the
    // students after it go on the next.
    void shortFormBreaks_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("tables");
        QTest::newRow("38 students") << 38 << 1;
        QTest::newRow("40 students") << 40 << 2;
    }

    void shortFormBreaks()
    {
        QFETCH(int, students);
        QFETCH(int, tables);
        classOfStudents(students, 1);  // one skill each

        Form2* w = open();
        QVERIFY(w);
        chooseClass(w, ClassB);
        QCOMPARE(w->List1->ListCount(), students);
        click(w->Command6);
        click(w->Command10);
        const Docx x = press(w->Command9);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto all = x.tables();
        QCOMPARE(int(all.size()), tables);
        QVERIFY(rowsWhole(w, x));
        int rows = 0;
        for (const DocxTable* t : all)
            rows += int(t->rows.size()) - 1;
        QCOMPARE(rows, students);
        if (tables == 2)
            QCOMPARE(all[1]->rowTexts(1).value(0), QString::number(all[0]->rows.size()));  // the serial runs on
    }

    // A class of 10 keeps N at 38 (it is not lowered to the class size):
    // when its rows run long (Saad's row alone takes most of a page) the
    // sheet ends at the first row that passes 38 lines, and the students
    // after it go on a new sheet.
    void shortFormOfTenKeepsNAt38()
    {
        classOfStudents(10, 1);
        {
            auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
            fx->begin();
            for (int k = 1; k < LongRowSkills; ++k)
                fx->addMark(QStringLiteral("1004"), 12, 100 + k, 1, 1, 2);
            fx->commit();
        }
        Form2* w = open();
        QVERIFY(w);
        chooseClass(w, ClassB);
        QCOMPARE(w->List1->ListCount(), 10);
        click(w->Command6);
        click(w->Command10);
        const Docx x = press(w->Command9);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto all = x.tables();
        QCOMPARE(int(all.size()), 2);
        QVERIFY(rowsWhole(w, x));
        const int last = int(all[0]->rows.size());  // the first sheet's last row (the headings are row 1)
        QVERIFY2(lineOfRow(w, 1, last, 9) > 38, qPrintable(QString::number(lineOfRow(w, 1, last, 9))));
        QVERIFY(lineOfRow(w, 1, last - 1, 9) <= 38);
        QCOMPARE(int(all[0]->rows.size() + all[1]->rows.size()) - 2, 10);
        QCOMPARE(all[1]->rowTexts(1).value(0), QString::number(last));  // the serial runs on
    }

    // ------------------------------------------------------------ failures

    // A failure while the document is written leaves no document and says
    // what failed, with the window back and the progress window gone.
    void missingLogo()
    {
        QVERIFY(QFile::remove(m_folder->program() + QStringLiteral("/sh.gif")));
        Form2* w = open();
        QVERIFY(w);
        bool windowBack = false, progressGone = false;
        m_dialogs->reply([&](const DialogCall&) {
            windowBack = w->isVisible();
            progressGone = !app().progressWindow()->isVisible();
            return DialogAnswer{vbOK, {}};
        });
        chooseStudent(w, Ahmad);
        click(w->Command7);
        QCOMPARE(m_dialogs->calls().size(), 1);
        QVERIFY2(m_dialogs->calls()[0].text.contains(QStringLiteral("تعذر انشاء مستند الورد")), qPrintable(m_dialogs->calls()[0].text));
        QVERIFY2(m_dialogs->calls()[0].text.contains(QStringLiteral("sh.gif"), Qt::CaseInsensitive),
                 qPrintable(m_dialogs->calls()[0].text));
        QVERIFY(windowBack);
        QVERIFY(progressGone);
        QVERIFY(m_shell->opened.isEmpty());
        QVERIFY(m_shell->files().isEmpty());
        QVERIFY(!w->followUp());
        restored(w);
    }

    // The finished document cannot be saved (its folder cannot be made):
    // each form says so, names the folder, and leaves no file behind.
    void documentNotSaved_data()
    {
        formButtonRows();
    }

    void documentNotSaved()
    {
        QFETCH(QString, button);
        QFile blocker(m_shell->filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        zan::win::setDocumentsFolder(m_shell->filePath(QStringLiteral("not-a-folder/inner")));
        m_dialogs->answer(vbOK);
        Form2* w = open();
        QVERIFY(w);
        makeForm(w, button);
        zan::win::setDocumentsFolder(m_shell->folder());
        QCOMPARE(m_dialogs->calls().size(), 1);
        const QString text = m_dialogs->calls()[0].text;
        QVERIFY2(text.contains(QStringLiteral("تعذر انشاء مستند الورد")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("تعذر انشاء مجلد المستندات")), qPrintable(text));
        QVERIFY(m_shell->opened.isEmpty());
        QCOMPARE(m_shell->files(), QStringList{QStringLiteral("not-a-folder")});
        QVERIFY(w->isVisible());
        QVERIFY(!app().progressWindow()->isVisible());
        restored(w);
    }

    // The desktop does not open the document it saved: each form says it
    // was saved, and where, in a warning; never that it could not be made.
    void documentSavedButNotOpened_data()
    {
        formButtonRows();
    }

    void documentSavedButNotOpened()
    {
        QFETCH(QString, button);
        m_shell->refuseOpening(true);
        m_dialogs->answer(vbOK);
        Form2* w = open();
        QVERIFY(w);
        makeForm(w, button);
        QCOMPARE(m_shell->files().size(), 1);
        const QString file = m_shell->filePath(m_shell->files().front());
        QCOMPARE(m_dialogs->calls().size(), 1);
        const DialogCall& told = m_dialogs->calls()[0];
        QVERIFY2(told.text.contains(QStringLiteral("حفظه")) && told.text.contains(QStringLiteral("تعذر فتحه")),
                 qPrintable(told.text));
        QVERIFY2(!told.text.contains(QStringLiteral("تعذر انشاء")), qPrintable(told.text));
        QVERIFY2(told.text.contains(zan::win::quotedPath(file)), qPrintable(told.text));
        QCOMPARE(told.icon(), int(vbExclamation));
        QVERIFY(Docx::fromFile(file).error.isEmpty());
        restored(w);
    }

    // The ministry tables of the header not readable: said, no document.
    void unreadableMinistryData()
    {
        {
            auto fx = zan::sample::FixtureDb::open(m_folder->ministry);
            fx->execute(QStringLiteral("DROP TABLE sch_start1"));
        }
        m_dialogs->answer(vbOK);
        Form2* w = open();
        QVERIFY(w);
        chooseStudent(w, Ahmad);
        click(w->Command7);
        QCOMPARE(m_dialogs->calls().size(), 1);
        QVERIFY(m_dialogs->calls()[0].text.contains(QStringLiteral("sch_start1")));
        QVERIFY(m_shell->opened.isEmpty());
        QVERIFY(m_shell->files().isEmpty());
        restored(w);
    }
};

ZAN_TEST_MAIN(TestFollowUp)
#include "tst_followup.moc"
