// The follow-up forms of skills not mastered (see followup.h).
#include "skills/followup.h"

#include "core/output/wordsheet.h"
#include "platform/word/layout.h"
#include "skills/mharattable.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace zan::skills {

using db::vb::Val;
using word::ParagraphAlignment;

namespace {

// The follow-up forms' own values beside those of every sheet.
constexpr quint32 HeadingShade = 0xD9D9D9;
constexpr double LogoLeft = 250;
constexpr double HeaderSize = 12;
constexpr double StudentTitleSize = 14;
constexpr double ClassTitleSize = 16;
constexpr double LetterSize = 14;
// Lines of the header above a table, taken off the page line of a row.
constexpr int StudentFormLines = 9;
constexpr int FullFormLines = 8;
constexpr int ShortFormLines = 9;
// A last row less than this many lines under the header leaves room for the
// letter on its page.
constexpr int LetterRoom = 30;
// Empty lines the letter keeps below it on the table's page.
constexpr int SpareLines = 3;

QString blanks(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}

QString termWord(int term)
{
    return term == 1 ? QStringLiteral("الأول") : QStringLiteral("الثاني");
}

QString periodWord(int period)
{
    return period == 1 ? QStringLiteral("الأولى") : QStringLiteral("الثانية");
}

// Blanks a word processor may measure wider than the layout does: a line
// fitted with this many to spare is not wrapped by a reader whose measure
// differs by a hair.
constexpr int SpareBlanks = 3;

// Lines that stand a text at each end of the line, or a signature towards
// its end, push the second text along with blanks.  The counts were made
// for Word's face; in a wider face they would wrap the line and leave the
// second text alone on the next one.  This is the most blanks, up to the
// count wanted, that keep the line whole in bold text of `size` points
// across the width of a sheet, measured by the Word layer's page layout.
int blanksThatFit(const QString& head, int wanted, const QString& tail, double size)
{
    auto fits = [&](int n) {
        word::Document doc;
        word::Selection& sel = doc.activeWindow().selection();
        word::PageSetup page = sel.pageSetup();
        page.setLeftMargin(output::SheetMargin);
        page.setRightMargin(output::SheetMargin);
        sel.font().setBoldBi(true);
        sel.font().setSizeBi(size);
        sel.insertAfter(head + blanks(n) + tail);
        return PageLineNumberOf(doc.range(doc.storyLength() - 2)) == 1;
    };
    wanted = std::max(0, wanted);
    if (fits(wanted + SpareBlanks))
        return wanted;
    int lo = 0, hi = wanted;  // fits(lo + spare) is not known; hi + spare does not fit
    if (!fits(SpareBlanks))
        return std::min(wanted, 1);  // the texts alone fill the line: one blank parts them
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid + SpareBlanks) ? lo : hi) = mid;
    }
    return lo;
}

// Skills in the order "order by mhnum": a Null number first, then by value;
// rows of one number keep their table order.
bool bySkill(const FollowUpMark& a, const FollowUpMark& b)
{
    if (a.skill.isNull() || b.skill.isNull())
        return a.skill.isNull() && !b.skill.isNull();
    return Val(a.skill) < Val(b.skill);
}

}  // namespace

// ---------------------------------------------------------------- helpers

int PageLineNumberOf(const word::Range& range)
{
    return range.information(word::InformationType::FirstCharacterLineNumber);
}

QString shortFormText(const QList<ShortFormSubject>& subjects)
{
    QString text;
    for (const ShortFormSubject& s : subjects) {
        for (qsizetype i = 0; i < s.skills.size(); ++i) {
            if (i == 0)
                text += s.name;
            text += i == 0 ? QStringLiteral(" (") : QStringLiteral("(");
            text += s.skills[i].first;
            if (s.skills[i].second)
                text += QLatin1Char('*');
            text += QStringLiteral(") ");
        }
    }
    return text;
}

int signatureBlanks(const QString& text)
{
    // 120 - len / 2 is whole for an even length; for an odd one it lies
    // halfway between 120 - len / 2 (integer division) and the number below,
    // and the even one of the two is taken.
    const int len = int(text.size());
    int n = 120 - len / 2;
    if (len % 2 != 0 && n % 2 != 0)
        n -= 1;
    return std::max(0, n);
}

// The letter's two signature lines, "مدير المدرسة" over the head teacher's
// name, both centred on one axis: the middle of "مدير المدرسة" where the
// form puts it (after signatureBlanks of blanks), measured in the letter's
// face, or nearer the line's start when the longer text would not fit the
// line around it.  The name is pushed under it by blanks (the form's count
// takes a letter as wide as a blank, which in this face it is not), so the
// two stand one above the other within half a blank.
static std::pair<QString, QString> signatureLines(const QString& head, const QString& name)
{
    word::Document doc;
    word::PageSetup page = doc.activeWindow().selection().pageSetup();
    page.setLeftMargin(output::SheetMargin);
    page.setRightMargin(output::SheetMargin);
    const word::DocumentData& data = doc.data();
    word::CharFormat f;
    f.boldBi = true;
    f.sizeBi = LetterSize;
    auto width = [&](const QString& text) { return word::layout::textAdvance(text, f, data.fonts); };
    // A blank as the letter's runs show it: among Arabic letters.
    const QString sample = head.isEmpty() ? QStringLiteral("م") : head;
    const double blank = (width(blanks(100) + sample) - width(sample)) / 100;
    const double line = word::layout::textWidth(data.page);
    const double headWidth = width(head), nameWidth = width(name);
    if (blank <= 0)
        return {head, name};
    double axis = signatureBlanks(head) * blank + headWidth / 2;
    axis = std::min(axis, line - std::max(headWidth, nameWidth) / 2 - SpareBlanks * blank);
    // "مدير المدرسة" first, its middle then the axis of the name.
    const int headBlanks = int(std::lround(std::max(0.0, axis - headWidth / 2) / blank));
    axis = headBlanks * blank + headWidth / 2;
    const int nameBlanks = int(std::lround(std::max(0.0, axis - nameWidth / 2) / blank));
    return {blanks(headBlanks) + head, blanks(nameBlanks) + name};
}

QString noSkillsText()
{
    return QStringLiteral("لا يمكن تصدير المهارات للورد لعدم وجود مهارات غير متقنه فى هذه الفترة");
}

// ---------------------------------------------------------------- export

FollowUpExport::FollowUpExport(const FollowUpHeading& heading, const MharatTable& skills, int grade,
                               const QList<FollowUpSubject>& subjects, word::WordProgress& progress)
    : m_heading(heading), m_skills(skills), m_grade(grade), m_subjects(subjects), m_progress(progress)
{
}

FollowUpExport::~FollowUpExport()
{
    if (m_progressShown)
        m_progress.finish();
}

QList<FollowUpMark> FollowUpExport::marksOf(const FollowUpStudent& student, int subjectIndex) const
{
    QList<FollowUpMark> marks;
    if (subjectIndex < 0 || subjectIndex >= m_subjects.size())
        return marks;
    const double subject = m_subjects[subjectIndex].number;
    for (const FollowUpMark& m : student.marks)
        if (!m.subject.isNull() && Val(m.subject) == subject)
            marks << m;
    return marks;
}

int FollowUpExport::rowsToWrite(const FollowUpStudent& student) const
{
    int n = 0;
    for (int k = 0; k < m_subjects.size(); ++k)
        n += int(marksOf(student, k).size());
    return n;
}

QString FollowUpExport::shortText(const FollowUpStudent& student, const QList<int>& checkedSubjects) const
{
    QList<ShortFormSubject> parts;
    for (int k : checkedSubjects) {
        QList<FollowUpMark> marks = marksOf(student, k);
        std::stable_sort(marks.begin(), marks.end(), bySkill);
        ShortFormSubject part{m_subjects.value(k).name, {}};
        for (const FollowUpMark& m : marks)
            part.skills.append({m.skill.toText(), m_skills.basic(m_grade, m_subjects[k].number, Val(m.skill))});
        parts << part;
    }
    return shortFormText(parts);
}

// ---------------------------------------------------------------- sheet rules

// Word is started hidden with one document; the progress window shows.
void FollowUpExport::startWord(int progressMaximum)
{
    fitLines();
    m_app = std::make_unique<word::Application>();
    m_app->setVisible(false);
    m_doc = &m_app->documents().add();
    m_doc->setName(QStringLiteral("استمارة متابعة المهارات"));
    m_progress.start(progressMaximum);
    m_progressShown = true;
    m_sheet = 1;
    m_rows = 1;
    m_last = {};
    m_lastExtent = {};
    m_breakDue = false;
    m_rowsWritten = 0;
    m_sheetEnds.clear();
    m_serial = 0;
    m_firstRow.reset();
    m_widths.reset();
}

// The lines with blanks in them, as they fit the sheet's width.
void FollowUpExport::fitLines()
{
    if (!m_lines.line1.isNull())
        return;
    auto fitted = [](const QString& head, int wanted, const QString& tail, double size) {
        return head + blanks(blanksThatFit(head, wanted, tail, size)) + tail;
    };
    const QString& school = m_heading.schoolName;
    m_lines.line1 = fitted(QStringLiteral("المملكة العربية السعودية"), 115,
                           QStringLiteral("الفصل الدراسي ") + termWord(m_heading.term), HeaderSize);
    m_lines.line2 = fitted(QStringLiteral(" وزارة التربية والتعليم"), 123,
                           QStringLiteral("الفترة ") + periodWord(m_heading.period), HeaderSize);
    m_lines.dateLine = fitted(school, 138 - int(school.size()), QStringLiteral("التاريخ   /  /  14 هـ"), HeaderSize);
    std::tie(m_lines.head, m_lines.manager) = signatureLines(QStringLiteral("مدير المدرسة"), m_heading.manager);
}

// A sheet: page set-up, the form's header, then a table of one row of
// headings at the end of the document, in bold, with fixed widths, centred.
void FollowUpExport::startSheet(const QList<Column>& columns, const std::function<void()>& header)
{
    word::Selection& sel = m_doc->activeWindow().selection();
    word::PageSetup page = sel.pageSetup();
    page.setTopMargin(output::SheetMargin);
    page.setLeftMargin(output::SheetMargin);
    page.setRightMargin(output::SheetMargin);
    page.setBottomMargin(output::SheetMargin);
    page.setOrientation(word::Orientation::Portrait);
    header();
    sel.font().setSizeBi(HeaderSize);

    m_columns = columns;
    if (!m_widths)
        m_widths = fitWidths(columns);
    for (int i = 0; i < m_columns.size(); ++i)
        m_columns[i].width = m_widths->value(i, m_columns[i].width);
    m_table = m_doc->tables().add(m_doc->range(output::TableAnchor(*m_doc)), 1, int(columns.size()));
    m_table.range().font().setBoldBi(true);
    for (int i = 0; i < columns.size(); ++i)
        m_table.cell(1, i + 1).range().setText(columns[i].heading);
    for (int i = 0; i < m_columns.size(); ++i)
        m_table.columns().item(i + 1).setWidth(m_columns[i].width);
    m_table.rows().setAlignment(word::RowAlignment::Center);
    m_columnWidths = word::layout::columnWidths(m_table.data(), m_doc->data());
    m_rows = 1;
    m_last = {};
    m_lastExtent = {};
}

// The columns' widths: the form's own, each widened where a word the
// column will hold (its heading's included) would not fit unbroken in the
// document's face, the room taken from the widest column as far as its own
// words let it give.  The widths were made for Word's face; in a wider one
// a serial "10" would break into two lines.
QList<double> FollowUpExport::fitWidths(const QList<Column>& columns) const
{
    QList<double> widths;
    for (const Column& c : columns)
        widths << c.width;
    word::Document scratch;
    word::PageSetup page = scratch.pageSetup();
    page.setLeftMargin(output::SheetMargin);
    page.setRightMargin(output::SheetMargin);
    word::Table t = scratch.tables().add(scratch.range(0), 1, int(columns.size()));
    t.range().font().setBoldBi(true);
    t.range().font().setSizeBi(HeaderSize);
    for (int c = 0; c < columns.size(); ++c) {
        QSet<QString> words;
        for (const QString& text : m_columnTexts.value(c) + QStringList{columns[c].heading})
            for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                words.insert(w);
        t.cell(1, c + 1).range().setText(QStringList(words.begin(), words.end()).join(QLatin1Char('\n')));
        t.columns().item(c + 1).autoFit();
    }
    const std::vector<double> need = word::layout::columnWidths(t.data(), scratch.data());
    const int widest = int(std::max_element(widths.begin(), widths.end()) - widths.begin());
    double excess = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (c != widest && need[size_t(c)] > widths[c]) {
            excess += need[size_t(c)] - widths[c];
            widths[c] = need[size_t(c)];
        }
    }
    widths[widest] = std::max(need[size_t(widest)], widths[widest] - excess);
    return widths;
}

// A data row under the last one; when the last row passed the sheet's
// lines, the sheet is finished first and the row opens the next one.
word::TableRow FollowUpExport::addRow()
{
    if (m_breakDue) {
        finishTable(m_columns);
        output::WordPaging(*m_doc);
        ++m_sheet;
        m_breakDue = false;
        m_master();
    }
    return m_table.rows().add();
}

// The row is written: it is the last row.  It stands right under the row
// before it, as many lines down as that row has: a running count of the
// sheet's lines, each row's lines counted with one text layout per cell at
// its column's width.  A sheet's first row stands where every sheet's first
// row stands (the same header and headings above it), measured once on the
// page; a row whose foot would pass the foot of the page goes on the next
// page, and is measured there.
void FollowUpExport::rowWritten(word::TableRow row)
{
    ++m_rowsWritten;
    m_rows = row.index();
    if (m_paged)
        return;
    const word::DocumentData& data = m_doc->data();
    const word::layout::RowExtent extent =
        word::layout::rowExtent(m_table.data(), row.index() - 1, m_columnWidths, data.fonts);
    auto measured = [&] { return m_doc->place(row.range().start()); };
    word::layout::LineInfo at;
    if (row.index() == 2) {
        if (!m_firstRow)
            m_firstRow = measured();
        at = *m_firstRow;
    } else {
        at = m_last;
        at.lineOnPage += m_lastExtent.lines;
        at.absoluteLine += m_lastExtent.lines;
        at.top += m_lastExtent.height;
        if (at.top + extent.height > word::layout::textHeight(data.page) + 0.01)
            at = measured();
    }
    m_last = at;
    m_lastExtent = extent;
}

// l: the page line of the last row's first character, less the header.
int FollowUpExport::lastLine() const
{
    // Rows written from a paging already known are measured only when asked.
    if (m_paged)
        return m_doc->place(m_table.rows().item(m_rows).range().start()).lineOnPage - m_lineOffset;
    return m_last.lineOnPage - m_lineOffset;
}

// Each column aligned as the form says; the heading row bordered, shaded
// and centred.
void FollowUpExport::finishTable(const QList<Column>& columns)
{
    word::Selection& sel = m_doc->activeWindow().selection();
    for (int i = 0; i < columns.size(); ++i) {
        m_table.columns().item(i + 1).select();
        sel.paragraphFormat().setAlignment(columns[i].alignment);
        sel.endOf();
    }
    word::TableRow heading = m_table.rows().item(1);
    heading.borders().setEnable(true);
    heading.shading().setBackgroundPatternColor(HeadingShade);
    heading.select();
    sel.paragraphFormat().setAlignment(ParagraphAlignment::Center);
    sel.endOf();
}

// The sheet ends after its last row when that row lies more than N lines
// down; with every row of the form on one sheet (total = N) it never does.
void FollowUpExport::testBreak(int total)
{
    if (!m_breakDue)
        m_breakDue = m_paged ? m_paged->contains(m_rowsWritten)
                             : total != m_rowsPerSheet && lastLine() > m_rowsPerSheet;
    if (m_breakDue && (m_sheetEnds.isEmpty() || m_sheetEnds.last() != m_rowsWritten))
        m_sheetEnds << m_rowsWritten;
}

// Word made visible: the document written and opened.
void FollowUpExport::show()
{
    m_app->setVisible(true);
}

// The kingdom, ministry and school lines with the logo, then the title.
void FollowUpExport::writeHeader(const QString& line3, const QString& title, double titleSize)
{
    word::Selection& sel = m_doc->activeWindow().selection();
    sel.insertParagraphAfter();
    m_doc->shapes().addPicture(m_heading.logoFile, LogoLeft, 0, output::LogoSize, output::LogoSize);
    sel.endOf();

    sel.font().setBoldBi(true);
    sel.insertAfter(m_lines.line1);
    sel.insertParagraphAfter();
    sel.insertAfter(m_lines.line2);
    sel.insertParagraphAfter();
    sel.insertAfter(line3);
    sel.paragraphFormat().setAlignment(ParagraphAlignment::Right);
    sel.insertParagraphAfter();
    sel.insertParagraphAfter();
    sel.font().setSizeBi(HeaderSize);
    sel.insertParagraphAfter();
    sel.endOf();

    if (title.isNull())
        return;
    sel.insertAfter(title);
    sel.paragraphFormat().setAlignment(ParagraphAlignment::Center);
    sel.insertParagraphAfter();
    sel.font().setSizeBi(titleSize);
    sel.endOf();
    sel.insertParagraphAfter();
    sel.font().setSizeBi(HeaderSize);
    sel.endOf();
}

// ---------------------------------------------------------------- the student form

void FollowUpExport::heder3()
{
    writeHeader(m_lines.dateLine,
                QStringLiteral(" استمارة متابعة المهارات غير المتقنه الطالب/ ") + m_studentName + QStringLiteral("   الصف ")
                    + m_heading.gradeText + QLatin1Char('/') + m_heading.classText,
                StudentTitleSize);
}

void FollowUpExport::heder4()
{
    writeHeader(m_lines.dateLine, QString(), 0);
}

void FollowUpExport::master3()
{
    startSheet({{QStringLiteral("تسلسل"), 38, ParagraphAlignment::Center},
                {QStringLiteral("اسم المادة"), 80, ParagraphAlignment::Right},
                {QStringLiteral("رقم المهارة"), 40, ParagraphAlignment::Right},
                {QStringLiteral("وصف المهارة غير المتقنه"), 250, ParagraphAlignment::Right}},
               [this] { heder3(); });
}

void FollowUpExport::TNSEK3()
{
    finishTable(m_columns);
}

void FollowUpExport::print_taleb(const FollowUpStudent& student, int rowsPerSheet)
{
    m_studentName = student.name;
    m_letterOnNewPage = false;
    auto skillText = [&](int k, const FollowUpMark& m) {
        const bool basic = m_skills.basic(m_grade, m_subjects[k].number, Val(m.skill));
        return m.skill.toText() + (basic ? QStringLiteral(" * ") : QString());
    };
    auto description = [&](int k, const FollowUpMark& m) {
        return m_skills.description(m_grade, m_subjects[k].number, Val(m.skill));
    };
    m_columnTexts = {{QString::number(student.marks.size())}, {}, {}, {}};
    for (int k = 0; k < m_subjects.size(); ++k) {
        for (const FollowUpMark& m : marksOf(student, k)) {
            m_columnTexts[1] << m_subjects[k].name;
            m_columnTexts[2] << skillText(k, m);
            m_columnTexts[3] << description(k, m);
        }
    }
    // The letter goes on the table's page when the rule lets it and it fits
    // there whole; when it would run over the page, the form is written
    // again with the letter on a page of its own.
    for (bool forceNewPage : {false, true}) {
        const int total = int(student.marks.size());
        startWord(total);
        m_rowsPerSheet = total <= rowsPerSheet ? total : rowsPerSheet;
        m_lineOffset = StudentFormLines;
        m_master = [this] { master3(); };
        master3();

        for (int k = 0; k < m_subjects.size(); ++k) {
            QList<FollowUpMark> marks = marksOf(student, k);
            std::stable_sort(marks.begin(), marks.end(), bySkill);
            int nameSheet = 0;  // the sheet the subject's name stands on
            for (const FollowUpMark& m : marks) {
                word::TableRow row = addRow();
                row.borders().setEnable(true);
                const int r = row.index();
                ++m_serial;
                m_table.cell(r, 1).range().setText(QString::number(m_serial));
                if (nameSheet != m_sheet) {
                    m_table.cell(r, 2).range().setText(m_subjects[k].name);
                    nameSheet = m_sheet;
                }
                m_table.cell(r, 3).range().setText(skillText(k, m));
                m_table.cell(r, 4).range().setText(description(k, m));
                rowWritten(row);
                m_progress.step();
            }
            testBreak(total);
        }

        TNSEK3();
        m_letterOnNewPage = forceNewPage || m_breakDue || lastLine() >= LetterRoom;
        foot3();
        if (m_letterOnNewPage)
            break;

        // Does the letter end on the page where the table ends?  The
        // paragraph after its last line counts too (on a page of its own it
        // would print a blank one), and a few empty lines more, for a word
        // processor that lays the page out a line or two longer.
        word::Selection& sel = m_doc->activeWindow().selection();
        for (int i = 0; i < SpareLines; ++i)
            sel.insertParagraphAfter();
        sel.endOf();
        const word::DocumentData& data = m_doc->data();
        const word::layout::PageLayout pages(data);
        const word::Paragraph* last = data.blocks.back().paragraph.get();
        const word::Paragraph* lastCell = m_table.data().rows.back()->cells.front().paragraph.get();
        if (pages.lineOf(last, 0).page == pages.lineOf(lastCell, 0).page)
            break;
        m_progress.finish();
        m_progressShown = false;
    }
    m_progress.finish();
    m_progressShown = false;
}

// The letter to the parent and the tear-off reply to the head teacher.
void FollowUpExport::foot3()
{
    word::Selection& sel = m_doc->activeWindow().selection();
    sel.endKey(word::Unit::Story);
    if (m_letterOnNewPage) {
        sel.insertBreak(word::BreakType::Page);
        heder4();
    }
    writeLetter();
}

void FollowUpExport::writeLetter()
{
    const QString ten = blanks(10);
    const QString grade = m_heading.gradeText + QLatin1Char('/') + m_heading.classText;
    const QStringList paragraphs = {
        QStringLiteral(" "),
        QStringLiteral(" "),
        ten + QStringLiteral("المكرم ولي أمر الطالب / ") + m_studentName + QStringLiteral("          بالصف ") + grade
            + QStringLiteral("          وفقه الله"),
        ten + QStringLiteral("      السلام عليكم ورحمة الله وبركاته  وبعد :"),
        ten + QStringLiteral("نأمل التكرم بمتابعة ابنكم في المهارات التي لم يجتازها ، ومضاعفة الجهد معه لكي لاتكون سبباً في بقائه "),
        ten + QStringLiteral("في صفهً عاما آخر , كما نأمل زيارة المدرسة لمقابلة معلم المادة ."),
        m_lines.head,
        m_lines.manager,
        QStringLiteral(" "),
        QStringLiteral(" "),
        QString(79, QLatin1Char('_')) + QLatin1Char(' '),
        QStringLiteral(" "),
        QStringLiteral(" "),
        ten + QStringLiteral("المكرم مدير") + m_heading.schoolName + QStringLiteral("         المحترم"),
        ten + QStringLiteral("      السلام عليكم ورحمة الله وبركاته  وبعد :"),
        ten + QStringLiteral("نعدكم بمتابعة ابننا دراسياً في المهارات التي لم يتقنها والمدونة اعلاه , كما نشكركم على حرص تواصلكم "),
        ten + QStringLiteral("مع المنزل كمانعدكم بزيارة  المدرسة .."),
        ten + QStringLiteral("اسم ولي امر الطالب : .....................................  توقيعه :................... التاريخ   /    /   14هـ"),
    };
    // Bold, as the header left the text, whichever page the letter is on.
    word::Selection& sel = m_doc->activeWindow().selection();
    sel.font().setBoldBi(true);
    for (const QString& p : paragraphs) {
        sel.insertAfter(p);
        sel.insertParagraphAfter();
    }
    sel.paragraphFormat().setAlignment(ParagraphAlignment::Right);
    sel.font().setSizeBi(LetterSize);
    sel.endOf();
}

// ---------------------------------------------------------------- the class forms

void FollowUpExport::heder()
{
    writeHeader(m_heading.schoolName,
                QStringLiteral("  كشف اسماء الطلاب وأرقام مهارات المواد التى لم يتقنوها للصف ") + m_heading.gradeText
                    + QLatin1Char('/') + m_heading.classText,
                ClassTitleSize);
}

void FollowUpExport::master()
{
    startSheet({{QStringLiteral("م"), 25, ParagraphAlignment::Center},
                {QStringLiteral("اسم الطالب"), 130, ParagraphAlignment::Right},
                {QStringLiteral("المادة"), 70, ParagraphAlignment::Center},
                {QStringLiteral("رقم المهاره"), 40, ParagraphAlignment::Center},
                {QStringLiteral(" مهاره اساسية"), 40, ParagraphAlignment::Center},
                {QStringLiteral("وصف للمهارة غير المتقنه"), 230, ParagraphAlignment::Right}},
               [this] { heder(); });
}

void FollowUpExport::TNSEK()
{
    finishTable(m_columns);
}

void FollowUpExport::print_no_trteb(const QList<FollowUpStudent>& students, int total, int rowsPerSheet)
{
    m_columnTexts = QList<QStringList>(6);
    int withRows = 0;
    for (const FollowUpStudent& student : students) {
        if (rowsToWrite(student) > 0) {
            ++withRows;
            m_columnTexts[1] << student.name;
        }
        for (int k = 0; k < m_subjects.size(); ++k) {
            for (const FollowUpMark& m : marksOf(student, k)) {
                m_columnTexts[2] << m_subjects[k].name;
                m_columnTexts[3] << m.skill.toText();
                m_columnTexts[5] << m_skills.description(m_grade, m_subjects[k].number, Val(m.skill));
            }
        }
    }
    m_columnTexts[0] << QString::number(withRows);
    m_columnTexts[4] << QStringLiteral("×");
    startWord(total);
    m_rowsPerSheet = total <= rowsPerSheet ? total : rowsPerSheet;
    m_lineOffset = FullFormLines;
    m_master = [this] { master(); };
    master();

    for (const FollowUpStudent& student : students) {
        int serial = 0;     // the student's, from the first row on
        int nameSheet = 0;  // the sheet the student's name stands on
        for (int k = 0; k < m_subjects.size(); ++k) {
            int subjectSheet = 0;
            for (const FollowUpMark& m : marksOf(student, k)) {
                word::TableRow row = addRow();
                row.borders().setEnable(false);
                const int r = row.index();
                if (serial == 0)
                    serial = ++m_serial;
                if (nameSheet != m_sheet) {
                    m_table.cell(r, 1).range().setText(QString::number(serial));
                    m_table.cell(r, 2).range().setText(student.name);
                    m_table.cell(r, 1).borders().setEnable(true);
                    m_table.cell(r, 2).borders().setEnable(true);
                    nameSheet = m_sheet;
                }
                if (subjectSheet != m_sheet) {
                    m_table.cell(r, 3).range().setText(m_subjects[k].name);
                    m_table.cell(r, 3).borders().setEnable(true);
                    subjectSheet = m_sheet;
                }
                // An empty cell leaves the column open under the text above
                // it, which keeps its own box.
                for (int c = 1; c <= 3; ++c) {
                    if (!m_table.cell(r, c).text().isEmpty())
                        continue;
                    word::TableCell above = m_table.cell(r - 1, c);
                    if (!above.text().isEmpty())
                        above.borders().setEnable(true);
                }
                const double skill = Val(m.skill);
                m_table.cell(r, 4).range().setText(m.skill.toText());
                m_table.cell(r, 4).borders().setEnable(true);
                if (m_skills.basic(m_grade, m_subjects[k].number, skill))
                    m_table.cell(r, 5).range().setText(QStringLiteral("×"));
                m_table.cell(r, 5).borders().setEnable(true);
                m_table.cell(r, 6).range().setText(m_skills.description(m_grade, m_subjects[k].number, skill));
                m_table.cell(r, 6).borders().setEnable(true);
                rowWritten(row);
                m_progress.step();
                testBreak(total);
            }
        }
    }
    TNSEK();
    m_progress.finish();
    m_progressShown = false;
}

void FollowUpExport::master2()
{
    startSheet({{QStringLiteral("تسلسل"), 38, ParagraphAlignment::Center},
                {QStringLiteral("اسم الطالب"), 200, ParagraphAlignment::Right},
                {QStringLiteral("اسم المادة وأرقام المهارات غير المتقنه"), 300, ParagraphAlignment::Right}},
               [this] { heder(); });
}

void FollowUpExport::TNSEK2()
{
    finishTable(m_columns);
}

void FollowUpExport::print_yes_trteb(const QList<FollowUpStudent>& students, const QList<int>& checkedSubjects,
                                     int rowsPerSheet)
{
    int total = int(students.size());
    for (const FollowUpStudent& s : students)
        if (s.marks.isEmpty())
            --total;
    QStringList texts(students.size());
    m_columnTexts = QList<QStringList>(3);
    for (qsizetype i = 0; i < students.size(); ++i) {
        texts[i] = shortText(students[i], checkedSubjects);
        if (!texts[i].isEmpty()) {
            m_columnTexts[1] << students[i].name;
            m_columnTexts[2] << texts[i];
        }
    }
    m_columnTexts[0] << QString::number(m_columnTexts[1].size());
    startWord(int(students.size()));
    m_rowsPerSheet = rowsPerSheet;  // not lowered: a short sheet may hold every student
    m_lineOffset = ShortFormLines;
    m_master = [this] { master2(); };
    master2();

    for (qsizetype i = 0; i < students.size(); ++i) {
        const FollowUpStudent& student = students[i];
        const QString& text = texts[i];
        if (!text.isEmpty()) {
            word::TableRow row = addRow();
            row.borders().setEnable(true);
            const int r = row.index();
            m_table.cell(r, 1).range().setText(QString::number(++m_serial));
            m_table.cell(r, 2).range().setText(student.name);
            m_table.cell(r, 3).range().setText(text);
            rowWritten(row);
        }
        m_progress.step();
        testBreak(total);
    }
    TNSEK2();
    m_progress.finish();
    m_progressShown = false;
}

}  // namespace zan::skills
