/*
 * Reads a Word .docx from a file or a byte array into plain structs for tests to check. libzip
 * unpacks every archive entry into parts by name; a streaming XML reader then walks
 * word/document.xml's body into paragraph and table blocks in document order, takes page size and
 * margins from the body's sectPr, and takes default fonts from word/styles.xml. Each parse helper
 * consumes its element up to the end tag and skips what it doesn't know, so the caller's loop
 * stays aligned. Failures go into error instead of throwing, and the query methods only walk body
 * or reread parts.
 */
#include "docx.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace zan::test {

namespace {

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Reads an attribute in the main WordprocessingML namespace; an absent attribute gives an empty
// string, so numeric reads of it become 0.
QString wattr(const QXmlStreamReader& x, const char* name)
{
    return x.attributes().value(W, QLatin1String(name)).toString();
}

// An on/off property with no val counts as on, so <w:b/> is true, while <w:b w:val="0"/> is false;
// any other value, such as "1" or "true", is true.
bool onOff(const QXmlStreamReader& x)
{
    const QString v = wattr(x, "val");
    return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off"));
}

// Recurses into every element it doesn't name, so a blip nested under graphic, graphicData, pic
// and blipFill is still found. Elements match by local name in any namespace, and a later match
// overwrites an earlier one.
void parseAnchor(QXmlStreamReader& x, DocxAnchor& a)
{
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("positionH") || n == QLatin1String("positionV")) {
            const QString from = x.attributes().value(QLatin1String("relativeFrom")).toString();
            // Stays 0 when the position has only an align child and no posOffset.
            qint64 off = 0;
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("posOffset"))
                    off = x.readElementText().toLongLong();
                else
                    x.skipCurrentElement();
            }
            if (n == QLatin1String("positionH")) {
                a.relativeFromH = from;
                a.x = off;
            } else {
                a.relativeFromV = from;
                a.y = off;
            }
        } else if (n == QLatin1String("extent")) {
            // extent's cx and cy are unqualified attributes, so they are read without a namespace.
            a.cx = x.attributes().value(QLatin1String("cx")).toLongLong();
            a.cy = x.attributes().value(QLatin1String("cy")).toLongLong();
            x.skipCurrentElement();
        } else if (n == QLatin1String("wrapNone")) {
            a.wrapNone = true;
            x.skipCurrentElement();
        } else if (n == QLatin1String("blip")) {
            a.embed = x.attributes().value(R, QLatin1String("embed")).toString();
            x.skipCurrentElement();
        } else {
            parseAnchor(x, a);  // graphic, graphicData, pic, blipFill ... hold the blip
        }
    }
}

// Only reads attributes, so the skip below is what moves the reader past each child's end tag.
void parseRunProperties(QXmlStreamReader& x, DocxRun& r)
{
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("b"))
            r.b = onOff(x);
        else if (n == QLatin1String("bCs"))
            r.bCs = onOff(x);
        else if (n == QLatin1String("rtl"))
            r.rtl = onOff(x);
        else if (n == QLatin1String("sz"))
            r.sz = wattr(x, "val").toInt();
        else if (n == QLatin1String("szCs"))
            r.szCs = wattr(x, "val").toInt();
        x.skipCurrentElement();
    }
}

// Builds the paragraph's text from its runs: page breaks become '\f', other breaks '\v', tabs
// '\t'. Only floating wp:anchor drawings are recorded; inline pictures are skipped.
DocxParagraph parseParagraph(QXmlStreamReader& x)
{
    DocxParagraph p;
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("pPr")) {
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("pageBreakBefore"))
                    p.pageBreakBefore = onOff(x);
                else if (x.name() == QLatin1String("bidi"))
                    p.bidi = onOff(x);
                else if (x.name() == QLatin1String("jc"))
                    p.jc = wattr(x, "val");
                // Needed after every pPr child, recognised or not, because onOff and wattr leave
                // the reader on the start tag.
                x.skipCurrentElement();
            }
        } else if (n == QLatin1String("r")) {
            DocxRun r;
            while (x.readNextStartElement()) {
                const auto rn = x.name();
                if (rn == QLatin1String("rPr")) {
                    parseRunProperties(x, r);
                } else if (rn == QLatin1String("t")) {
                    r.text += x.readElementText();
                } else if (rn == QLatin1String("br")) {
                    r.text += wattr(x, "type") == QLatin1String("page") ? QLatin1Char('\f') : QLatin1Char('\v');
                    x.skipCurrentElement();
                } else if (rn == QLatin1String("tab")) {
                    r.text += QLatin1Char('\t');
                    x.skipCurrentElement();
                } else if (rn == QLatin1String("drawing")) {
                    while (x.readNextStartElement()) {
                        if (x.name() == QLatin1String("anchor") && x.namespaceUri() == WP) {
                            DocxAnchor a;
                            parseAnchor(x, a);
                            p.anchors.push_back(a);
                        } else {
                            x.skipCurrentElement();
                        }
                    }
                } else {
                    x.skipCurrentElement();
                }
            }
            // A run is kept even with no text, for example one that only holds a drawing.
            p.text += r.text;
            p.runs.push_back(r);
        } else {
            x.skipCurrentElement();
        }
    }
    return p;
}

// nullopt when the border element has no children; otherwise true only if no side is nil or none,
// so top=single with bottom=nil gives false.
std::optional<bool> parseBorders(QXmlStreamReader& x)
{
    bool any = false, on = true;
    while (x.readNextStartElement()) {
        const QString v = wattr(x, "val");
        any = true;
        on = on && v != QLatin1String("nil") && v != QLatin1String("none");
        x.skipCurrentElement();
    }
    return any ? std::optional<bool>(on) : std::nullopt;
}

// rows, cantSplit and header are parallel: each tr pushes one entry to all three at the end, so
// index i in each refers to the same row.
DocxTable parseTable(QXmlStreamReader& x)
{
    DocxTable t;
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("tblPr")) {
            while (x.readNextStartElement()) {
                const auto pn = x.name();
                if (pn == QLatin1String("bidiVisual")) {
                    t.bidiVisual = onOff(x);
                    x.skipCurrentElement();
                } else if (pn == QLatin1String("jc")) {
                    t.jc = wattr(x, "val");
                    x.skipCurrentElement();
                } else if (pn == QLatin1String("tblW")) {
                    t.width = wattr(x, "w").toInt();
                    t.widthType = wattr(x, "type");
                    x.skipCurrentElement();
                } else if (pn == QLatin1String("tblLayout")) {
                    t.layout = wattr(x, "type");
                    x.skipCurrentElement();
                } else if (pn == QLatin1String("tblBorders")) {
                    // An empty tblBorders counts as no grid.
                    t.gridBorders = parseBorders(x).value_or(false);
                } else {
                    x.skipCurrentElement();
                }
            }
        } else if (n == QLatin1String("tblGrid")) {
            while (x.readNextStartElement()) {
                t.grid.push_back(wattr(x, "w").toInt());
                x.skipCurrentElement();
            }
        } else if (n == QLatin1String("tr")) {
            std::vector<DocxCell> row;
            bool cantSplit = false, header = false;
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("trPr")) {
                    while (x.readNextStartElement()) {
                        if (x.name() == QLatin1String("cantSplit"))
                            cantSplit = onOff(x);
                        else if (x.name() == QLatin1String("tblHeader"))
                            header = onOff(x);
                        x.skipCurrentElement();
                    }
                    // Row properties are not a cell, so the loop moves on without building one.
                    continue;
                }
                if (x.name() != QLatin1String("tc")) {
                    x.skipCurrentElement();
                    continue;
                }
                DocxCell c;
                while (x.readNextStartElement()) {
                    const auto cn = x.name();
                    if (cn == QLatin1String("tcPr")) {
                        while (x.readNextStartElement()) {
                            const auto qn = x.name();
                            if (qn == QLatin1String("tcW")) {
                                c.width = wattr(x, "w").toInt();
                                x.skipCurrentElement();
                            } else if (qn == QLatin1String("shd")) {
                                c.fill = wattr(x, "fill");
                                x.skipCurrentElement();
                            } else if (qn == QLatin1String("tcBorders")) {
                                c.borders = parseBorders(x);
                            } else {
                                x.skipCurrentElement();
                            }
                        }
                    } else if (cn == QLatin1String("p")) {
                        // Cell text joins paragraphs with '\n', but only once something is already
                        // there: paragraphs "a","b" give "a\nb", while "","b" give just "b". A
                        // table nested in a cell falls to the skip below, so its text is not
                        // included.
                        c.paragraphs.push_back(parseParagraph(x));
                        if (!c.text.isEmpty())
                            c.text += QLatin1Char('\n');
                        c.text += c.paragraphs.back().text;
                    } else {
                        x.skipCurrentElement();
                    }
                }
                row.push_back(c);
            }
            t.rows.push_back(row);
            t.cantSplit.push_back(cantSplit);
            t.header.push_back(header);
        } else {
            x.skipCurrentElement();
        }
    }
    return t;
}

// Only the body-level sectPr reaches here; values are kept as written in the file, and a repeated
// child overwrites the earlier one.
void parseSection(QXmlStreamReader& x, Docx& d)
{
    while (x.readNextStartElement()) {
        const auto n = x.name();
        if (n == QLatin1String("pgSz")) {
            d.pageWidth = wattr(x, "w").toInt();
            d.pageHeight = wattr(x, "h").toInt();
            d.orient = wattr(x, "orient");
        } else if (n == QLatin1String("pgMar")) {
            d.marginTop = wattr(x, "top").toInt();
            d.marginRight = wattr(x, "right").toInt();
            d.marginBottom = wattr(x, "bottom").toInt();
            d.marginLeft = wattr(x, "left").toInt();
        } else if (n == QLatin1String("bidi")) {
            d.sectionBidi = onOff(x);
        }
        // Runs for every child, since pgSz, pgMar and bidi are read from attributes only.
        x.skipCurrentElement();
    }
}

}  // namespace

// row must be a valid index into rows; it is not checked.
QStringList DocxTable::rowTexts(int row) const
{
    QStringList out;
    for (const DocxCell& c : rows[size_t(row)])
        out << c.text;
    return out;
}

Docx Docx::fromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Docx d;
        d.error = f.errorString();
        return d;
    }
    // A file that opens but holds no zip archive is reported by fromBytes through error.
    return fromBytes(f.readAll());
}

Docx Docx::fromBytes(const QByteArray& bytes)
{
    Docx d;
    zip_error_t err;
    zip_error_init(&err);
    // freep is 0, so libzip never frees bytes; the archive is closed before returning, while bytes
    // is still alive.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    if (!za) {
        d.error = QString::fromUtf8(zip_error_strerror(&err));
        // The source is freed here only because no archive took it; once zip_open_from_source
        // succeeds, zip_close releases it.
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        return d;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Entries whose stat fails are left out of parts.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) < 0)
            continue;
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        if (zf) {
            zip_fread(zf, data.data(), st.size);
            zip_fclose(zf);
        }
        d.parts.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(za);
    zip_error_fini(&err);

    // parts stays filled so callers can still inspect the archive after this error.
    if (!d.parts.contains(QStringLiteral("word/document.xml"))) {
        d.error = QStringLiteral("no word/document.xml");
        return d;
    }
    QXmlStreamReader x(d.parts.value(QStringLiteral("word/document.xml")));
    // The root must be document and only its body's children become blocks.
    if (x.readNextStartElement() && x.name() == QLatin1String("document")) {
        while (x.readNextStartElement()) {
            if (x.name() != QLatin1String("body")) {
                x.skipCurrentElement();
                continue;
            }
            while (x.readNextStartElement()) {
                const auto bn = x.name();
                // A fresh block each time, so exactly one of paragraph or table is set in every
                // pushed block.
                DocxBlock b;
                if (bn == QLatin1String("p")) {
                    b.paragraph = parseParagraph(x);
                    d.body.push_back(b);
                } else if (bn == QLatin1String("tbl")) {
                    b.table = parseTable(x);
                    d.body.push_back(b);
                } else if (bn == QLatin1String("sectPr")) {
                    parseSection(x, d);
                } else {
                    x.skipCurrentElement();
                }
            }
        }
    }
    // An XML error is recorded, yet blocks read before it stay and styles are still read.
    if (x.hasError())
        d.error = x.errorString();

    // Takes the first rFonts anywhere in styles.xml, whatever its parent; a missing styles.xml
    // leaves both font names empty.
    QXmlStreamReader st(d.parts.value(QStringLiteral("word/styles.xml")));
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == QLatin1String("rFonts")) {
            d.defaultLatinFont = wattr(st, "ascii");
            d.defaultComplexFont = wattr(st, "cs");
            break;
        }
    }
    return d;
}

// The pointers point into body, so they stay valid only while this Docx lives and body is
// unchanged.
std::vector<const DocxTable*> Docx::tables() const
{
    std::vector<const DocxTable*> out;
    for (const DocxBlock& b : body)
        if (b.table)
            out.push_back(&*b.table);
    return out;
}

std::vector<const DocxParagraph*> Docx::paragraphs() const
{
    std::vector<const DocxParagraph*> out;
    for (const DocxBlock& b : body)
        if (b.paragraph)
            out.push_back(&*b.paragraph);
    return out;
}

// Counts pageBreakBefore paragraphs plus page-type breaks, e.g. one flagged paragraph holding two
// '\f' counts 3. Paragraphs inside table cells are not counted.
int Docx::pageBreaks() const
{
    int n = 0;
    for (const DocxBlock& b : body)
        if (b.paragraph) {
            n += b.paragraph->pageBreakBefore ? 1 : 0;
            n += int(b.paragraph->text.count(QLatin1Char('\f')));
        }
    return n;
}

// Groups the top-level paragraphs before each table, one group per table. For P1 T1 P2 P3 T2 P4
// the groups grow [[]] → [[P1]] → [[P1],[]] → [[P1],[P2,P3]] → [[P1],[P2,P3],[]] → … [P4], and the
// pop leaves [[P1],[P2,P3]]. With no tables the result is empty.
std::vector<std::vector<const DocxParagraph*>> Docx::sheetHeaders() const
{
    std::vector<std::vector<const DocxParagraph*>> out(1);
    for (const DocxBlock& b : body) {
        if (b.table)
            out.emplace_back();
        else if (b.paragraph)
            out.back().push_back(&*b.paragraph);
    }
    out.pop_back();  // what follows the last table
    return out;
}

// Rereads the relationships part on each call and returns the first Relationship with this Id, or
// an empty string when none matches or the part is absent.
QString Docx::relationshipTarget(const QString& id) const
{
    QXmlStreamReader x(parts.value(QStringLiteral("word/_rels/document.xml.rels")));
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
            && x.attributes().value(QLatin1String("Id")) == id)
            return x.attributes().value(QLatin1String("Target")).toString();
    }
    return {};
}

}  // namespace zan::test
