// Reads a .docx back for tests: unzips it with libzip and parses
// word/document.xml with QXmlStreamReader into plain structs, so that a test
// checks what Word or LibreOffice will read, not what the writer meant.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zan::test {

struct DocxRun {
    QString text;  // "\f" for a page break, "\v" for a line break, "\t" for a tab
    bool b = false, bCs = false, rtl = false;
    int sz = 0, szCs = 0;  // half-points; 0 when not given
};

struct DocxAnchor {
    QString relativeFromH, relativeFromV;
    qint64 x = 0, y = 0, cx = 0, cy = 0;  // EMU
    bool wrapNone = false;
    QString embed;                        // relationship id of the picture
};

struct DocxParagraph {
    QString text;
    bool bidi = false;
    bool pageBreakBefore = false;
    QString jc;
    std::vector<DocxRun> runs;
    std::vector<DocxAnchor> anchors;
    // Starts a new page: a break before it, or a page break in its text.
    bool breaksPage() const { return pageBreakBefore || text.contains(QLatin1Char('\f')); }
};

struct DocxCell {
    QString text;
    int width = 0;                // twips
    QString fill;                 // shading, RRGGBB, or empty
    std::optional<bool> borders;  // the cell's own borders: all single, or all none
    std::vector<DocxParagraph> paragraphs;
};

struct DocxTable {
    bool bidiVisual = false;
    QString jc;
    bool gridBorders = false;  // every table border a single line
    QString layout;            // "fixed" or "autofit"
    int width = 0;             // the table's width
    QString widthType;         // its unit: "dxa" for twips, "auto"
    std::vector<int> grid;     // column widths, twips
    std::vector<std::vector<DocxCell>> rows;
    std::vector<bool> cantSplit;  // per row: kept whole on one page
    std::vector<bool> header;     // per row: repeated on every page (tblHeader)
    QStringList rowTexts(int row) const;
};

struct DocxBlock {
    std::optional<DocxParagraph> paragraph;
    std::optional<DocxTable> table;
};

struct Docx {
    QString error;  // empty when read
    QMap<QString, QByteArray> parts;
    std::vector<DocxBlock> body;
    int pageWidth = 0, pageHeight = 0;  // twips
    QString orient;
    int marginTop = 0, marginRight = 0, marginBottom = 0, marginLeft = 0;
    bool sectionBidi = false;
    // The document's default faces (styles.xml): w:ascii and w:cs.
    QString defaultLatinFont, defaultComplexFont;

    static Docx fromBytes(const QByteArray& zip);
    static Docx fromFile(const QString& path);

    std::vector<const DocxTable*> tables() const;
    std::vector<const DocxParagraph*> paragraphs() const;  // of the body, not of cells
    int pageBreaks() const;                                 // paragraphs that start a new page
    // The body paragraphs before each table, one group per table: the
    // header of each sheet of a sheet export.
    std::vector<std::vector<const DocxParagraph*>> sheetHeaders() const;
    // The target of an image relationship of document.xml ("media/image1.gif").
    QString relationshipTarget(const QString& id) const;
};

}  // namespace zan::test
