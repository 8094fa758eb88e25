// Failures of a report run, of its output and of the designer start, each
// naming what failed (the report file, the data file, the table or field) so
// that the message shown to the user says what to mend.
#pragma once

#include <QString>

#include <exception>

namespace zan::report {

enum class ErrorKind {
    NoReportFile,        // a run or a designer start with no report file name
    ReportFileNotFound,  // the report file does not exist
    ReportFileUnreadable,
    TemplateSyntax,      // the report file's sections do not pair up
    DataFileNotFound,    // a data file given by index does not exist
    DataFileUnreadable,  // exists but is not a database or cannot be read
    NoDataFile,          // a section names data file i, which was not given
    NoSuchTable,         // a section names a table that no data file has
    NoSuchField,         // a tag names a field the table does not have
    NoPrinter,           // printer output on a computer without a printer
    PrintFailed,
    WriteFailed,         // a PDF that could not be written
    DesignerFailed,      // the editor for the report file did not start
};

class ReportError : public std::exception {
public:
    ReportError(ErrorKind kind, QString name, QString context = {});

    ErrorKind kind() const noexcept { return m_kind; }
    // What failed: a path, a table name, a field name, a printer name.
    const QString& name() const noexcept { return m_name; }
    // Where: the report file of a table or field error, the table of a
    // field error, the parser's words for a syntax error.  Why, in Arabic,
    // for a file that could not be read or written (the system's cause, the
    // database layer's reason).
    const QString& context() const noexcept { return m_context; }

    // The message box text, in Arabic, naming what failed.
    QString arabicText() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ErrorKind m_kind;
    QString m_name, m_context;
    QByteArray m_what;
};

// Tells the user what failed, in Arabic, through the program's dialog service.
void showError(const ReportError& error);

}  // namespace zan::report
