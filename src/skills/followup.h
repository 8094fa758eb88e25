// The follow-up forms of skills not mastered, written as Word documents:
//  - the form of one student (print_taleb): a table of the student's skills
//    not mastered in the term and period, subject by subject, then a letter
//    to the parent with a tear-off reply for the head teacher;
//  - the full form of a class (print_no_trteb): a row per skill not
//    mastered, with the student, the subject, the skill number, a mark for a
//    basic skill and the skill's description;
//  - the short form of a class (print_yes_trteb): a row per student with the
//    numbers of the skills not mastered in each chosen subject.
//
// The three forms are built by one set of sheet rules (the members under
// "sheet rules" below): a sheet is the form's header and one table, headed
// by a shaded row; a sheet ends, and the next begins on a new page under a
// full header, when the last row written lies more than N lines below the
// header on its page (PageLineNumberOf), N being the form's rows per sheet.
// Each form tests for that only where its rows may part: the student form
// between subjects, the full form after any row, the short form between
// students.  A serial number runs over the whole document.
//
// Promises:
//  - A table always starts at the end of the document and a sheet's page
//    break always falls after the whole of the previous table, so no page
//    break falls inside a table row and the letter never runs into the
//    table, however the lines fall.
//  - A new sheet is begun only for a row that follows: the document never
//    ends on a sheet with an empty table.
//  - The letter stands on the page of the table when the last row lies in
//    the page's upper part (less than 30 lines under the header) and the
//    whole letter, tear-off reply included, fits below it; otherwise it
//    starts a page of its own under the header without title.
//  - Nothing reaches the disk until the document is whole: a failure on the
//    way throws word::Error and leaves no file; the progress window is
//    hidden again either way.
//  - A missing school or head teacher's name (Null) is written as nothing.
//  - The forms' blank counts and column widths were made for Word's face:
//    a line that stands a text at each end keeps as many of its blanks as
//    leave it whole on the page, and a column too narrow for a word it
//    holds (a serial "10", a heading word) is widened, the room taken from
//    the widest column, so that no word breaks in the document's face.
#pragma once

#include "platform/db/db.h"
#include "platform/word/progress.h"
#include "platform/word/word.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zan::skills {

class MharatTable;

// The line on its page of a range's first character, as Word's
// Information(10) gave it, from the Word layer's page layout.
int PageLineNumberOf(const word::Range& range);

// The header and letter texts that come from the window and the ministry.
struct FollowUpHeading {
    QString gradeText, classText;  // the grade and class boxes as they read
    int term = 1, period = 1;
    QString schoolName;            // sch_school1 schoolname
    QString manager;               // the head teacher, sch_start1 manager
    QString logoFile;              // native path of the logo sh.gif
};

// A subject of the grade, as the subject box lists it.
struct FollowUpSubject {
    QString name;
    double number = 0;
};

// A skill not mastered: one row of st_mrk_mharat with good1 = 2.
struct FollowUpMark {
    db::Value subject;  // madnum
    db::Value skill;    // mhnum
};

// A student of the window's list with the skills not mastered in the term
// and period (all subjects), in the order the form takes them.
struct FollowUpStudent {
    QString name;
    QString number;
    QList<FollowUpMark> marks;
};

class FollowUpExport;

// What a form is written from, read before Word starts: the form with its
// header texts and subjects, the students of the window's list with their
// marks, and the grade's count of marks (the full form's total).
struct FollowUpJob {
    std::unique_ptr<FollowUpExport> form;
    QList<FollowUpStudent> students;
    int gradeTotal = 0;
};

// One subject's part of a short-form cell: the skill numbers in order, each
// with its basic flag.
struct ShortFormSubject {
    QString name;
    QList<QPair<QString, bool>> skills;
};

// The short form's text for a student: for each subject with skills, its
// name and the numbers, " (3) (5*) (7) " (a star marks a basic skill).
QString shortFormText(const QList<ShortFormSubject>& subjects);

// The blanks that centre a signature line on the letter: 120 less half the
// text's length, halves to the even number, never below zero.
int signatureBlanks(const QString& text);

// The message of a form with nothing to write.
QString noSkillsText();

class FollowUpExport {
public:
    FollowUpExport(const FollowUpHeading& heading, const MharatTable& skills, int grade,
                   const QList<FollowUpSubject>& subjects, word::WordProgress& progress);
    ~FollowUpExport();
    FollowUpExport(const FollowUpExport&) = delete;
    FollowUpExport& operator=(const FollowUpExport&) = delete;

    // ---- what a form would write (tested before Word starts)
    // The student's marks of the subject, in the order the form writes them.
    QList<FollowUpMark> marksOf(const FollowUpStudent& student, int subjectIndex) const;
    // Marks of the grade's subjects: what the student and full forms write.
    int rowsToWrite(const FollowUpStudent& student) const;
    // The short form's text of a student over the checked subjects.
    QString shortText(const FollowUpStudent& student, const QList<int>& checkedSubjects) const;

    // ---- the three forms: each starts a hidden Word, writes its document
    // with the progress window showing and hides that again; show() then
    // makes the document visible.  N is `rowsPerSheet`.
    // The student form; total (the progress maximum, and N when it is
    // smaller) counts the student's marks of every subject.
    void print_taleb(const FollowUpStudent& student, int rowsPerSheet);
    // The full class form; total is the grade's count of marks not mastered
    // (every class), N lowered to it when it is smaller.
    void print_no_trteb(const QList<FollowUpStudent>& students, int total, int rowsPerSheet);
    // The short class form over the checked subjects (indexes of the
    // subject list); total counts the students with a mark in any subject,
    // and N stays as given.
    void print_yes_trteb(const QList<FollowUpStudent>& students, const QList<int>& checkedSubjects,
                         int rowsPerSheet);

    // ---- the forms' sheets and headers
    void master3();
    void heder3();
    void heder4();
    void TNSEK3();
    void foot3();
    void master();
    void TNSEK();
    void master2();
    void TNSEK2();
    void heder();

    // ---- after a form
    // Word made visible: the document is written to a new .docx in the
    // documents folder and opened.  Throws word::Error.
    void show();
    word::Document* document() const { return m_doc; }
    int sheets() const { return m_sheet; }  // P
    // The data rows (counted over the document) after which each sheet but
    // the last ended, as the last form wrote them.
    const QList<int>& sheetEnds() const { return m_sheetEnds; }
    // The next form is written from rows already paged: its sheets end
    // after the rows given (the sheetEnds() of an earlier run of the same
    // form on the same rows) and no row is measured.  The same document
    // comes out, without what the paging costs.
    void setPaged(const QList<int>& sheetEnds) { m_paged = sheetEnds; }
    // True when the student form's letter went onto a page of its own.
    bool letterOnNewPage() const { return m_letterOnNewPage; }

private:
    struct Column {
        QString heading;
        double width;
        word::ParagraphAlignment alignment;
    };

    // ---- sheet rules
    void startWord(int progressMaximum);
    void startSheet(const QList<Column>& columns, const std::function<void()>& header);
    word::TableRow addRow();
    void rowWritten(word::TableRow row);
    int lastLine() const;
    void finishTable(const QList<Column>& columns);
    void testBreak(int total);
    void fitLines();
    QList<double> fitWidths(const QList<Column>& columns) const;
    void writeHeader(const QString& line3, const QString& title, double titleSize);
    void writeLetter();

    FollowUpHeading m_heading;
    struct Lines {
        QString line1, line2, dateLine;  // of the headers
        QString head, manager;           // the letter's signature lines
    } m_lines;
    const MharatTable& m_skills;
    int m_grade;
    QList<FollowUpSubject> m_subjects;
    word::WordProgress& m_progress;
    bool m_progressShown = false;

    std::unique_ptr<word::Application> m_app;
    word::Document* m_doc = nullptr;
    word::Table m_table;
    QList<Column> m_columns;
    std::function<void()> m_header;
    std::function<void()> m_master;
    int m_sheet = 0;        // P
    int m_rowsPerSheet = 0; // N
    int m_lineOffset = 9;   // page line less this is l
    int m_rows = 1;         // r
    // Where the last row stands on its page (line and top), and its lines
    // and height: the next row stands right under it.
    word::layout::LineInfo m_last;
    word::layout::RowExtent m_lastExtent;
    std::optional<word::layout::LineInfo> m_firstRow;  // a sheet's first row, the same on every sheet
    std::vector<double> m_columnWidths;                // of the sheet's table, as written
    QList<QStringList> m_columnTexts;   // what the form writes in each column
    std::optional<QList<double>> m_widths;  // the columns' widths, fitted
    bool m_breakDue = false;
    int m_rowsWritten = 0;         // data rows, over the document
    QList<int> m_sheetEnds;
    std::optional<QList<int>> m_paged;
    int m_serial = 0;
    QString m_studentName;  // of the student form
    bool m_letterOnNewPage = false;
};

}  // namespace zan::skills
