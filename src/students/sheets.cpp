/*
 * Writes rows into a hidden Word document in sheets of N rows, and runs one export around such a
 * build. writeSheets gives each block of rows its own header and table, fills the cells, then
 * applies the common finish, the sheet's own finish and the fitting. centreColumns is a helper a
 * sheet's finish can use. runSheetExport shows the progress window and hides the calling window
 * around the build, reports Word and database failures, and brings the window back either way.
 */
#include "students/sheets.h"

#include "core/form44.h"
#include "core/output/wordsheet.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"

#include <QWidget>

#include <algorithm>

namespace zan::students {

using namespace zan::word;

std::unique_ptr<Application> writeSheets(const SheetSpec& spec, const QList<QStringList>& rows,
                                         WordProgress& progress)
{
    auto app = std::make_unique<Application>();
    app->setVisible(false);
    Document& doc = app->documents().add();
    doc.setName(spec.documentName);

    output::SheetHeader header;
    header.logoPath = output::LogoFile();
    header.logoTop = 0;
    header.schoolName = spec.schoolName;
    header.title = spec.title;

    const int count = int(rows.size());
    // Clamping to at least 1 keeps the loop from stepping by zero or less; with 80 rows and N = 36
    // the sheets start at 0, 36 and 72, and the last one holds 8 rows.
    const int n = std::max(1, spec.rowsPerSheet);
    output::SheetFits fits;
    for (int first = 0; first < count; first += n) {
        // A page break goes only before the second and later sheets.
        if (first > 0)
            output::WordPaging(doc);
        output::WordHeader(doc, header);
        doc.activeWindow().selection().font().setSizeBi(spec.tableSize);
        Table table = output::WordTable(doc, spec.headings);
        const int last = std::min(count, first + n);
        for (int i = first; i < last; ++i) {
            const TableRow row = table.rows().add();
            const QStringList& cells = rows[i];
            // Cells beyond the table's column count are dropped, and empty cells are left
            // unwritten.
            for (int c = 0; c < std::min(int(cells.size()), table.columns().count()); ++c)
                if (!cells[c].isEmpty())
                    table.cell(row.index(), c + 1).range().setText(cells[c]);
            progress.step();
        }
        output::FinishWordTable(table);
        if (spec.finish)
            spec.finish(doc, table);
        output::FitSheet(doc, table, &fits);
        // The selection is moved to the end of the story so that the next sheet's break and header
        // come after this table.
        doc.activeWindow().selection().endKey(Unit::Story);
    }
    return app;
}

void centreColumns(Document& doc, Table& table, const QList<int>& columns)
{
    Selection& sel = doc.activeWindow().selection();
    // Row 1 is the heading row.
    table.rows().item(1).select();
    sel.paragraphFormat().setAlignment(ParagraphAlignment::Center);
    for (int c : columns) {
        table.columns().item(c).select();
        sel.paragraphFormat().setAlignment(ParagraphAlignment::Center);
    }
    sel.endKey(Unit::Story);
}

std::optional<QString> runSheetExport(QWidget* window, int rows, const SheetBuild& build,
                                      const std::function<void()>& rebuilt, const QString& what)
{
    WordProgress& progress = wordProgress();
    progress.start(rows);
    window->hide();
    std::unique_ptr<Application> word;
    QString failure;
    try {
        // Only word::Error and db::Error are caught here; either one leaves word null and records
        // the failure text.
        word = build(progress);
    } catch (const word::Error& e) {
        failure = e.arabicText();
    } catch (const db::Error& e) {
        failure = e.arabicText();
    }
    // The progress window is closed and the window rebuilt and shown before any message is given.
    progress.finish();
    if (rebuilt)
        rebuilt();
    window->show();
    QString shown;
    try {
        if (word) {
            word->setVisible(true);
            // value(0) gives "" when Word reports no shown file.
            shown = word->shownFiles().value(0);
        }
    } catch (const word::Error& e) {
        // Saved, only not opened: told as saved, with its place.
        if (output::DocumentSaved(e)) {
            output::ShowWordFailure(e, QStringLiteral("تحذير"));
            // The saved file's path is returned instead of nothing, since the document exists.
            return e.file();
        }
        failure = e.arabicText();
    }
    if (!failure.isEmpty()) {
        win::showFailure(what + QLatin1Char('\n') + failure, QStringLiteral("تحذير"));
        return std::nullopt;
    }
    return shown;
}

}  // namespace zan::students
