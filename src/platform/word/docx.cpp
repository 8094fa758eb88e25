// Writes a document as a .docx package (see docx.h).
#include "platform/word/docx.h"

#include "platform/word/layout.h"
#include "platform/word/word.h"

#include <QCryptographicHash>
#include <QHash>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <tuple>
#include <type_traits>

namespace zan::word::docx {

namespace {

// A namespace of the package: its URI and the prefix the parts use.
struct Ns {
    const char* uri;
    const char* prefix;
};
const Ns W{"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "w"};
const Ns R{"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"};
const Ns WP{"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", "wp"};
const Ns A{"http://schemas.openxmlformats.org/drawingml/2006/main", "a"};
const Ns PIC{"http://schemas.openxmlformats.org/drawingml/2006/picture", "pic"};

// The body is the bulk of a package (a school's list runs to megabytes):
// it is written straight into UTF-8 bytes by this writer, which keeps the
// calls and the output of an XML stream writer for what the body uses
// (elements of the namespaces above, attributes, text; an element with
// nothing in it closed as "<x/>") without its checks and conversions.
class XmlOut {
public:
    // The writer only appends to the caller's array and never clears it, so the array must outlive
    // the writer and may already hold bytes.
    explicit XmlOut(QByteArray& out) : m_out(out) {}

    // The declaration is written with no line break after it, so the root element follows on the
    // same line.
    void writeStartDocument()
    {
        m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    }
    // Namespaces queued here are declared on the next tag opened, whether a start or an empty
    // element, and then forgotten, so they must be queued before the root element is opened.
    void writeNamespace(const Ns& ns) { m_namespaces.push_back(&ns); }
    void writeStartElement(const Ns& ns, QAnyStringView name)
    {
        // Opening a tag first closes any start tag still open, so the parent's '>' or a pending
        // empty element's "/>" lands before this '<'.
        openTag(ns, name);
        // The qualified name, kept for the end tag: short enough to need no
        // allocation.
        std::string tag = ns.prefix;
        tag += ':';
        // Each code unit is narrowed to one byte, so element names must be ASCII.
        name.visit([&tag](auto v) {
            for (auto c : v)
                tag += char(QChar(c).unicode());
        });
        m_open.push_back(std::move(tag));
        // While m_inStart is set the start tag's '>' is not yet written, so writeAttribute can
        // still add to this tag.
        m_inStart = true;
    }
    // An empty element is not pushed onto m_open and takes no writeEndElement; its "/>" is written
    // by whatever comes next, which lets attributes follow this call.
    void writeEmptyElement(const Ns& ns, QAnyStringView name)
    {
        openTag(ns, name);
        m_emptyPending = true;
        m_inStart = true;
    }
    // The attribute goes straight after the last name or attribute written, so it is only well
    // placed while a start tag is still open.
    void writeAttribute(const Ns& ns, QAnyStringView name, QAnyStringView value)
    {
        m_out += ' ';
        m_out += ns.prefix;
        m_out += ':';
        appendName(name);
        appendValue(value);
    }
    // Unprefixed attributes serve the drawing elements and "xml:space", which is passed whole as
    // the name.
    void writeAttribute(QAnyStringView name, QAnyStringView value)
    {
        m_out += ' ';
        appendName(name);
        appendValue(value);
    }
    void writeCharacters(QStringView text)
    {
        // Text ends the open start tag first, so an element with text never collapses to "<x/>".
        closeStart();
        appendEscaped(text, false);
    }
    void writeTextElement(const Ns& ns, QAnyStringView name, QStringView text)
    {
        writeStartElement(ns, name);
        writeCharacters(text);
        writeEndElement();
    }
    // Bytes another XmlOut wrote, as the next content.
    void writeRaw(const QByteArray& xml)
    {
        // The bytes are copied as they are, with no escaping, so they must already be well-formed
        // XML of the same encoding.
        closeStart();
        m_out += xml;
    }
    void writeEndElement()
    {
        // A start element with nothing written inside is closed as "<x/>": writeStartElement of
        // "t" followed by writeEndElement gives "<w:t/>".
        if (m_inStart && !m_emptyPending) {
            m_out += "/>";
            m_inStart = false;
        } else {
            // If an empty element is still pending, its "/>" comes first and then the parent's end
            // tag, since the empty element never entered m_open.
            closeStart();
            m_out += "</";
            m_out.append(m_open.back().data(), qsizetype(m_open.back().size()));
            m_out += '>';
        }
        // The stack must hold an open element here: each writeEndElement matches one
        // writeStartElement, and a call with none open is outside the writer's contract.
        m_open.pop_back();
    }

private:
    QByteArray& m_out;
    // Emptied by the first tag opened, so later elements repeat no declarations.
    std::vector<const Ns*> m_namespaces;  // declared on the first element
    // Kept as ready-made byte strings so that an end tag is one append of the name pushed by
    // writeStartElement.
    std::vector<std::string> m_open;  // qualified names of the open elements
    // m_inStart means a start tag awaits its '>' or "/>"; m_emptyPending says which of the two
    // closes it.
    bool m_inStart = false, m_emptyPending = false;

    void closeStart()
    {
        // Nothing to close when text or an end tag was the last thing written.
        if (!m_inStart)
            return;
        m_out += m_emptyPending ? "/>" : ">";
        m_inStart = m_emptyPending = false;
    }
    void openTag(const Ns& ns, QAnyStringView name)
    {
        closeStart();
        m_out += '<';
        m_out += ns.prefix;
        m_out += ':';
        appendName(name);
        // Every queued namespace is declared on this one tag, in the order queued.
        for (const Ns* d : m_namespaces) {
            m_out += " xmlns:";
            m_out += d->prefix;
            m_out += "=\"";
            m_out += d->uri;
            m_out += '"';
        }
        m_namespaces.clear();
    }
    void appendName(QAnyStringView name)
    {
        name.visit([this](auto v) {
            for (auto c : v)
                m_out += char(QChar(c).unicode());
        });
    }
    void appendValue(QAnyStringView value)
    {
        // UTF-16 values are escaped as they come; Latin-1 and UTF-8 values are first made a
        // QString so that one escaper handles every value.
        m_out += "=\"";
        value.visit([this](auto v) {
            if constexpr (std::is_same_v<decltype(v), QStringView>)
                appendEscaped(v, true);
            else
                appendEscaped(QAnyStringView(v).toString(), true);
        });
        m_out += '"';
    }
    // UTF-16 is turned into UTF-8 by hand alongside the escaping, so that each code unit is read
    // once.
    void appendEscaped(QStringView text, bool attribute)
    {
        const char16_t* p = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i];
            if (c < 0x80) {
                switch (c) {
                case '<': m_out += "&lt;"; break;
                case '>': m_out += "&gt;"; break;
                case '&': m_out += "&amp;"; break;
                // In text a quote needs no escape; only attribute values, delimited by quotes
                // here, need "&quot;".
                case '"':
                    if (attribute)
                        m_out += "&quot;";
                    else
                        m_out += '"';
                    break;
                case '\t':
                case '\n':
                case '\r':
                    // In an attribute value a parser turns raw tab, newline and return into
                    // spaces, so they are kept as character references: a tab becomes "&#9;".
                    if (attribute)
                        m_out += QByteArray("&#") + QByteArray::number(int(c)) + ';';
                    else
                        m_out += char(c);
                    break;
                // Other control characters pass through unchanged; run() removes them before text
                // reaches this writer.
                default: m_out += char(c);
                }
            } else if (c < 0x800) {
                // Two bytes for U+0080 to U+07FF: 'é' (U+00E9) gives C3 A9, and the Arabic alef
                // U+0627 gives D8 A7.
                m_out += char(0xC0 | (c >> 6));
                m_out += char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                // A surrogate pair is joined into one code point and written as four bytes,
                // consuming both units: U+1F600 gives F0 9F 98 80.
                const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
                m_out += char(0xF0 | (u >> 18));
                m_out += char(0x80 | ((u >> 12) & 0x3F));
                m_out += char(0x80 | ((u >> 6) & 0x3F));
                m_out += char(0x80 | (u & 0x3F));
            } else {
                // Every other unit is three bytes: U+20AC gives E2 82 AC.
                m_out += char(0xE0 | (c >> 12));
                m_out += char(0x80 | ((c >> 6) & 0x3F));
                m_out += char(0x80 | (c & 0x3F));
            }
        }
    }
};

QString twips(double points)
{
    // Twentieths of a point, rounded to the nearest: 72 points give "1440" and 10.03 points give
    // "201".
    return QString::number(qRound(points * 20));
}

QString emu(double points)
{
    // English Metric Units, 12700 to a point, rounded in 64 bits: 72 points give "914400".
    return QString::number(qRound64(points * 12700));
}

QString halfPoints(double points)
{
    // Font sizes are written in half points: 11.5 points give "23".
    return QString::number(qRound(points * 2));
}

// Word colour numbers are &H00BBGGRR&; the file wants RRGGBB.
QString rgb(quint32 colour)
{
    // The low byte is red and the third byte blue, so 0x00FF8000 gives red 00, green 80, blue FF
    // and the string "0080FF", padded to two upper-case hex digits each.
    return QStringLiteral("%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The pictures of a document, one media file per distinct picture.
struct Media {
    // One media part: its bytes, its file suffix, the relationship id the drawing's blip names,
    // and its path under "word/".
    struct Item {
        QByteArray data;
        QString suffix;
        QString rId;
        QString part;  // word/media/imageN.ext
    };
    std::vector<Item> items;
    // Maps a picture's SHA-1 digest to its index in items, so pictures with the same bytes share
    // one part.
    QHash<QByteArray, int> byHash;

    explicit Media(const DocumentData& doc)
    {
        // Pictures are numbered by first appearance: blocks in order, and inside a table row by
        // row and cell by cell.
        auto visit = [this](const Paragraph& p) {
            for (const Picture& pic : p.pictures) {
                const QByteArray h = QCryptographicHash::hash(pic.data, QCryptographicHash::Sha1);
                // A repeat of bytes already seen adds nothing: with pictures A, A, B there are two
                // items, B becoming "rIdImage2" and "media/image2.<suffix>".
                if (byHash.contains(h))
                    continue;
                // The number n is one-based and is both the id's and the file's number, so they
                // stay in step.
                const int n = int(items.size()) + 1;
                byHash.insert(h, int(items.size()));
                items.push_back(Item{pic.data, pic.suffix, QStringLiteral("rIdImage%1").arg(n),
                                     QStringLiteral("media/image%1.%2").arg(n).arg(pic.suffix)});
            }
        };
        // A block with no paragraph is taken to hold a table, and each of its cells to hold a
        // paragraph.
        for (const Block& b : doc.blocks) {
            if (b.paragraph)
                visit(*b.paragraph);
            else
                for (const auto& r : b.table->rows)
                    for (const Cell& c : r->cells)
                        visit(*c.paragraph);
        }
    }

    // The picture's bytes are hashed again to find the item, so pic must come from the document
    // this Media was built from.
    const Item& of(const Picture& pic) const
    {
        return items[size_t(byHash.value(QCryptographicHash::hash(pic.data, QCryptographicHash::Sha1)))];
    }
};

// Writes the w:body of one document through the shared XmlOut; the picture counter and the
// run-property cache live for one write().
class BodyWriter {
public:
    BodyWriter(XmlOut& x, const DocumentData& doc, const Media& media) : x(x), doc(doc), media(media) {}

    void write()
    {
        x.writeStartElement(W, QStringLiteral("body"));
        // Blocks are written in document order, and the section properties come last as the body's
        // final child.
        for (const Block& b : doc.blocks) {
            if (b.paragraph)
                paragraph(*b.paragraph, false);
            else
                table(*b.table);
        }
        section();
        x.writeEndElement();
    }

private:
    XmlOut& x;
    const DocumentData& doc;
    const Media& media;
    // Counts drawings written so far, so the first picture gets id 1 and each later one the next
    // number.
    int drawingId = 0;

    void empty(const QString& name) { x.writeEmptyElement(W, name); }

    void valued(const QString& name, const QString& val)
    {
        x.writeEmptyElement(W, name);
        x.writeAttribute(W, QStringLiteral("val"), val);
    }

    // A run's properties are the same few over a whole list: each is written
    // once and its bytes used again.
    void runProperties(const CharFormat& f, bool rtl)
    {
        // A linear search of the formats already written; a list has few distinct ones, and a
        // match reuses the stored bytes instead of building rPr again.
        for (const auto& [format, right, xml] : runPropertiesWritten) {
            // The direction flag is part of the key, because the same format in a right-to-left
            // run adds a w:rtl element.
            if (right == rtl && format == f) {
                x.writeRaw(xml);
                return;
            }
        }
        QByteArray xml;
        XmlOut out(xml);
        writeRunProperties(out, f, rtl);
        // Each new format and direction pair is written once into its own buffer, stored, and then
        // copied into the body.
        runPropertiesWritten.push_back({f, rtl, xml});
        x.writeRaw(xml);
    }

    std::vector<std::tuple<CharFormat, bool, QByteArray>> runPropertiesWritten;

    // Static so that it can write into the small buffer runProperties caches instead of the body.
    static void writeRunProperties(XmlOut& x, const CharFormat& f, bool rtl)
    {
        auto empty = [&x](const char* name) { x.writeEmptyElement(W, name); };
        auto valued = [&x](const char* name, const QString& val) {
            x.writeEmptyElement(W, name);
            x.writeAttribute(W, "val", val);
        };
        x.writeStartElement(W, QStringLiteral("rPr"));
        // With no font name no w:rFonts is written and the run takes the faces of the document
        // defaults set in stylesXml.
        if (!f.name.isEmpty()) {
            x.writeEmptyElement(W, QStringLiteral("rFonts"));
            x.writeAttribute(W, QStringLiteral("ascii"), f.name);
            x.writeAttribute(W, QStringLiteral("hAnsi"), f.name);
            x.writeAttribute(W, QStringLiteral("cs"), f.name);
        }
        if (f.latinBold())
            empty("b");
        if (f.boldBi)
            empty("bCs");
        // Both sizes are always written, the Latin one from latinSize() and the complex-script one
        // from sizeBi, each in half points.
        valued("sz", halfPoints(f.latinSize()));
        valued("szCs", halfPoints(f.sizeBi));
        if (rtl)
            empty("rtl");
        x.writeEndElement();
    }

    // Word's alignment numbers are what the page shows; in a right-to-left
    // paragraph the file's "left" and "right" are the line's start and end.
    static QString justification(ParagraphAlignment a, bool rtl)
    {
        // In a right-to-left paragraph the alignment is mirrored: Left becomes "right" and Right
        // becomes "left", while Center and Justify stay as they are.
        switch (a) {
        case ParagraphAlignment::Center:
            return QStringLiteral("center");
        case ParagraphAlignment::Justify:
            return QStringLiteral("both");
        case ParagraphAlignment::Left:
            return rtl ? QStringLiteral("right") : QStringLiteral("left");
        case ParagraphAlignment::Right:
            return rtl ? QStringLiteral("left") : QStringLiteral("right");
        }
        // Reached only with a value outside the four cases; the caller then writes an empty w:val.
        return {};
    }

    // Writes one w:r: its properties, then its text as w:t pieces split at tabs and breaks.
    void run(const QString& s, const CharFormat& f)
    {
        x.writeStartElement(W, QStringLiteral("r"));
        // The run counts as right-to-left when layout finds right-to-left text in it, which picks
        // the cached rPr with w:rtl.
        runProperties(f, layout::hasRightToLeft(s));
        // Most runs are plain text: one w:t of the whole run.
        if (std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() >= 0xFFFE; })) {
            // An empty string still gives a w:r holding only its w:rPr.
            if (!s.isEmpty()) {
                x.writeStartElement(W, QStringLiteral("t"));
                // Without "preserve" a reader may drop leading and trailing spaces of the text.
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(s);
                x.writeEndElement();
            }
            x.writeEndElement();
            return;
        }
        // Characters are gathered into a chunk until a tab or break needs its own element; flush
        // writes the chunk and empties it.
        QString chunk;
        auto flush = [&] {
            if (chunk.isEmpty())
                return;
            x.writeStartElement(W, QStringLiteral("t"));
            x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x.writeCharacters(chunk);
            x.writeEndElement();
            chunk.clear();
        };
        for (QChar c : s) {
            const ushort u = c.unicode();
            // A form feed becomes a page break, a vertical tab a line break and a tab a w:tab,
            // each ending the text before it.
            if (u == '\f') {
                flush();
                x.writeEmptyElement(W, QStringLiteral("br"));
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("page"));
            } else if (u == '\v') {
                flush();
                empty(QStringLiteral("br"));
            } else if (u == '\t') {
                flush();
                empty(QStringLiteral("tab"));
            } else if (u >= 0x20 && u != 0xFFFE && u != 0xFFFF) {
                chunk += c;
            }
        }
        flush();
        x.writeEndElement();
    }

    // Writes a picture as a floating drawing in its own run, placed on the page and not in the
    // flow of the text.
    void picture(const Picture& pic)
    {
        const Media::Item& m = media.of(pic);
        // The counter moves before anything is written, so both docPr and cNvPr of this drawing
        // carry the same new id.
        ++drawingId;
        x.writeStartElement(W, QStringLiteral("r"));
        x.writeStartElement(W, QStringLiteral("drawing"));
        x.writeStartElement(WP, QStringLiteral("anchor"));
        for (const char* a : {"distT", "distB", "distL", "distR"})
            x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
        // The stacking value grows by one with each drawing, so later pictures sit above earlier
        // ones.
        x.writeAttribute(QStringLiteral("relativeHeight"), QString::number(251658240 + drawingId));
        x.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
        x.writeEmptyElement(WP, QStringLiteral("simplePos"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        // Both offsets are measured from the page's edges and written in EMU: a picture with left
        // 36 points gets a posOffset of 457200.
        for (auto [name, value] : {std::pair{QStringLiteral("positionH"), pic.left},
                                   std::pair{QStringLiteral("positionV"), pic.top}}) {
            x.writeStartElement(WP, name);
            x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
            x.writeTextElement(WP, QStringLiteral("posOffset"), emu(value));
            x.writeEndElement();
        }
        x.writeEmptyElement(WP, QStringLiteral("extent"));
        x.writeAttribute(QStringLiteral("cx"), emu(pic.width));
        x.writeAttribute(QStringLiteral("cy"), emu(pic.height));
        x.writeEmptyElement(WP, QStringLiteral("effectExtent"));
        for (const char* a : {"l", "t", "r", "b"})
            x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
        // No wrapping: text flows as if the picture were not there.
        x.writeEmptyElement(WP, QStringLiteral("wrapNone"));
        x.writeEmptyElement(WP, QStringLiteral("docPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(drawingId));
        x.writeAttribute(QStringLiteral("name"), QStringLiteral("Picture %1").arg(drawingId));
        x.writeStartElement(WP, QStringLiteral("cNvGraphicFramePr"));
        x.writeEmptyElement(A, QStringLiteral("graphicFrameLocks"));
        x.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
        x.writeEndElement();
        x.writeStartElement(A, QStringLiteral("graphic"));
        x.writeStartElement(A, QStringLiteral("graphicData"));
        x.writeAttribute(QStringLiteral("uri"), QLatin1String(PIC.uri));
        x.writeStartElement(PIC, QStringLiteral("pic"));
        x.writeStartElement(PIC, QStringLiteral("nvPicPr"));
        x.writeEmptyElement(PIC, QStringLiteral("cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QString::number(drawingId));
        // The last segment of the part's path names the picture, as in "image2.png".
        x.writeAttribute(QStringLiteral("name"), m.part.section(QLatin1Char('/'), -1));
        x.writeEmptyElement(PIC, QStringLiteral("cNvPicPr"));
        x.writeEndElement();
        x.writeStartElement(PIC, QStringLiteral("blipFill"));
        x.writeEmptyElement(A, QStringLiteral("blip"));
        // The embed id is the media item's rId, which documentRelsXml ties to the same part.
        x.writeAttribute(R, QStringLiteral("embed"), m.rId);
        x.writeStartElement(A, QStringLiteral("stretch"));
        x.writeEmptyElement(A, QStringLiteral("fillRect"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(PIC, QStringLiteral("spPr"));
        x.writeStartElement(A, QStringLiteral("xfrm"));
        x.writeEmptyElement(A, QStringLiteral("off"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        x.writeEmptyElement(A, QStringLiteral("ext"));
        x.writeAttribute(QStringLiteral("cx"), emu(pic.width));
        x.writeAttribute(QStringLiteral("cy"), emu(pic.height));
        x.writeEndElement();
        x.writeStartElement(A, QStringLiteral("prstGeom"));
        x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
        x.writeEmptyElement(A, QStringLiteral("avLst"));
        x.writeEndElement();
        x.writeEndElement();  // spPr
        x.writeEndElement();  // pic
        x.writeEndElement();  // graphicData
        x.writeEndElement();  // graphic
        x.writeEndElement();  // anchor
        x.writeEndElement();  // drawing
        x.writeEndElement();  // r
    }

    // inCell tells a table cell's paragraph from a body paragraph; only in the body may a leading
    // form feed become a page break before the paragraph.
    void paragraph(const Paragraph& p, bool inCell)
    {
        x.writeStartElement(W, QStringLiteral("p"));
        x.writeStartElement(W, QStringLiteral("pPr"));
        // A break before anything else in the paragraph starts the paragraph
        // on a new page, with what is anchored to it (a sheet's logo).
        const bool breakFirst = !inCell && p.text.startsWith(QLatin1Char('\f'));
        // The leading form feed is then not written as a run, so the page is not broken twice.
        if (breakFirst)
            empty(QStringLiteral("pageBreakBefore"));
        if (p.rightToLeft)
            empty(QStringLiteral("bidi"));
        // The alignment of the line's start side is the default and writes no w:jc: a
        // right-to-left paragraph aligned Right gets none.
        const ParagraphAlignment start = p.rightToLeft ? ParagraphAlignment::Right : ParagraphAlignment::Left;
        if (p.alignment != start)
            valued(QStringLiteral("jc"), justification(p.alignment, p.rightToLeft));
        // The paragraph mark's properties go inside w:pPr and give the mark the font and size of
        // the paragraph's text.
        runProperties(p.mark, p.rightToLeft);
        x.writeEndElement();
        // Pictures come before the text runs, so they are anchored to this paragraph from its
        // start.
        for (const Picture& pic : p.pictures)
            picture(pic);
        int pos = 0;
        // Runs lie back to back over p.text: pos is where the current run starts and r.length how
        // many characters it covers.
        for (const TextRun& r : p.runs) {
            int from = pos;
            // The skipped form feed is taken off the first run: with text "\fName" and runs of 1
            // and 4, the first run (0 to 1) becomes empty and is not written, the second gives
            // "Name".
            if (breakFirst && from == 0)
                from = 1;
            if (from < pos + r.length)
                run(from == 0 && r.length == p.text.size() ? p.text : p.text.mid(from, pos + r.length - from),
                    r.format);
            pos += r.length;
        }
        x.writeEndElement();
    }

    // A border side is either a thin single line in the automatic colour, or "nil", which takes
    // away any border the table would give it.
    void border(const QString& side, bool on)
    {
        x.writeEmptyElement(W, side);
        if (on) {
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("single"));
            x.writeAttribute(W, QStringLiteral("sz"), QStringLiteral("4"));
            x.writeAttribute(W, QStringLiteral("space"), QStringLiteral("0"));
            x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
        } else {
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("nil"));
        }
    }

    void table(const TableData& t)
    {
        // The widths are worked out here, fitted ones from the content, and
        // written as a fixed layout: the grid, the table's width and every
        // cell's width agree, so that Word and LibreOffice show the same
        // columns and neither stretches the table across the page.
        const std::vector<double> widths = layout::columnWidths(t, doc);
        // The total is summed from the rounded twips, not from the points, so the table's width
        // equals the sum of its grid columns: 100.02 and 50.03 points give 2000 plus 1001, that is
        // 3001.
        int total = 0;
        QStringList cellWidths;
        for (double w : widths) {
            cellWidths << twips(w);
            total += cellWidths.back().toInt();
        }

        x.writeStartElement(W, QStringLiteral("tbl"));
        x.writeStartElement(W, QStringLiteral("tblPr"));
        if (t.rightToLeft)
            empty(QStringLiteral("bidiVisual"));
        x.writeEmptyElement(W, QStringLiteral("tblW"));
        x.writeAttribute(W, QStringLiteral("w"), QString::number(total));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
        // In a right-to-left table the file's left and right are swapped.
        QString jc;
        // The row alignment is mirrored for a right-to-left table as paragraph alignment is in
        // justification().
        switch (t.rowAlignment) {
        case RowAlignment::Center:
            jc = QStringLiteral("center");
            break;
        case RowAlignment::Left:
            jc = t.rightToLeft ? QStringLiteral("right") : QStringLiteral("left");
            break;
        case RowAlignment::Right:
            jc = t.rightToLeft ? QStringLiteral("left") : QStringLiteral("right");
            break;
        }
        // Written for every table, so even left alignment is set explicitly.
        valued(QStringLiteral("jc"), jc);
        if (t.gridBorders) {
            x.writeStartElement(W, QStringLiteral("tblBorders"));
            for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
                border(QLatin1String(side), true);
            x.writeEndElement();
        }
        x.writeEmptyElement(W, QStringLiteral("tblLayout"));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("fixed"));
        x.writeStartElement(W, QStringLiteral("tblCellMar"));
        // Left and right margins match those of the default table style in stylesXml, since both
        // are twips of layout::CellMargin.
        for (const char* side : {"left", "right"}) {
            x.writeEmptyElement(W, QLatin1String(side));
            x.writeAttribute(W, QStringLiteral("w"), twips(layout::CellMargin));
            x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
        }
        x.writeEndElement();
        x.writeEndElement();  // tblPr

        x.writeStartElement(W, QStringLiteral("tblGrid"));
        for (double w : widths) {
            x.writeEmptyElement(W, QStringLiteral("gridCol"));
            x.writeAttribute(W, QStringLiteral("w"), twips(w));
        }
        x.writeEndElement();

        // The first headings rows are marked w:tblHeader, which repeats them at the top of each
        // page the table runs onto.
        const int headings = t.headingRows();
        for (int r = 0; r < t.rowCount(); ++r) {
            const Row* row = t.rows[size_t(r)].get();
            x.writeStartElement(W, QStringLiteral("tr"));
            // w:trPr is written only when the row keeps together or is a heading row, so plain
            // rows carry none.
            if (!row->allowBreakAcrossPages || r < headings) {
                x.writeStartElement(W, QStringLiteral("trPr"));
                if (!row->allowBreakAcrossPages)
                    empty(QStringLiteral("cantSplit"));
                if (r < headings)
                    empty(QStringLiteral("tblHeader"));
                x.writeEndElement();
            }
            for (size_t c = 0; c < row->cells.size(); ++c) {
                const Cell& cell = row->cells[c];
                x.writeStartElement(W, QStringLiteral("tc"));
                x.writeStartElement(W, QStringLiteral("tcPr"));
                x.writeEmptyElement(W, QStringLiteral("tcW"));
                // A row's cell c takes the width of grid column c, so a row may hold no more cells
                // than there are column widths.
                x.writeAttribute(W, QStringLiteral("w"), cellWidths[c]);
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
                // Cell borders are optional: when given, all four sides are set on or "nil",
                // overriding the table's grid lines for that cell.
                if (cell.borders) {
                    x.writeStartElement(W, QStringLiteral("tcBorders"));
                    for (const char* side : {"top", "left", "bottom", "right"})
                        border(QLatin1String(side), *cell.borders);
                    x.writeEndElement();
                }
                // Shading is written only when set and not equal to 0xFF000000, and then as a
                // plain fill in the colour rgb() gives.
                if (cell.shading && *cell.shading != 0xFF000000u) {
                    x.writeEmptyElement(W, QStringLiteral("shd"));
                    x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
                    x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
                    x.writeAttribute(W, QStringLiteral("fill"), rgb(*cell.shading));
                }
                x.writeEndElement();  // tcPr
                // A cell's paragraph is written with inCell set, so a leading form feed there
                // stays a page break in its text.
                paragraph(*cell.paragraph, true);
                x.writeEndElement();  // tc
            }
            x.writeEndElement();  // tr
        }
        x.writeEndElement();  // tbl
    }

    // Page size and margins of the one section, all in twips; header, footer and gutter are set to
    // zero.
    void section()
    {
        const PageSetupData& pg = doc.page;
        x.writeStartElement(W, QStringLiteral("sectPr"));
        x.writeEmptyElement(W, QStringLiteral("pgSz"));
        x.writeAttribute(W, QStringLiteral("w"), twips(pg.pageWidth));
        x.writeAttribute(W, QStringLiteral("h"), twips(pg.pageHeight));
        if (pg.orientation == Orientation::Landscape)
            x.writeAttribute(W, QStringLiteral("orient"), QStringLiteral("landscape"));
        x.writeEmptyElement(W, QStringLiteral("pgMar"));
        x.writeAttribute(W, QStringLiteral("top"), twips(pg.topMargin));
        x.writeAttribute(W, QStringLiteral("right"), twips(pg.rightMargin));
        x.writeAttribute(W, QStringLiteral("bottom"), twips(pg.bottomMargin));
        x.writeAttribute(W, QStringLiteral("left"), twips(pg.leftMargin));
        x.writeAttribute(W, QStringLiteral("header"), QStringLiteral("0"));
        x.writeAttribute(W, QStringLiteral("footer"), QStringLiteral("0"));
        x.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
        // w:bidi is always written, so the section itself is laid out right to left.
        empty(QStringLiteral("bidi"));
        x.writeEndElement();
    }
};

// Builds the whole word/document.xml: declaration, root with every namespace, body, and a trailing
// newline.
QByteArray bodyXml(const DocumentData& doc, const Media& media)
{
    // About 400 bytes a table cell and 300 a paragraph: room made once, not
    // grown again and again over megabytes.
    qsizetype estimate = 1 << 16;
    // Ten paragraphs and one table of 20 rows by 5 columns give 65536 + 3000 + 40000 = 108536
    // bytes reserved.
    for (const Block& b : doc.blocks)
        estimate += b.paragraph ? 300 : 400 * qsizetype(b.table->rowCount()) * b.table->columnCount();
    QByteArray out;
    out.reserve(estimate);
    XmlOut x(out);
    x.writeStartDocument();
    // All five namespaces go on w:document, the first element, so the body repeats none of them.
    for (const Ns* ns : {&W, &R, &WP, &A, &PIC})
        x.writeNamespace(*ns);
    x.writeStartElement(W, "document");
    BodyWriter(x, doc, media).write();
    x.writeEndElement();
    out += '\n';
    return out;
}

// Document defaults: the Latin and complex-script faces, 12-point text, no space after paragraphs
// and single line spacing, a right-to-left Normal style, and a default table style with the same
// cell margins as table().
QByteArray stylesXml(const DocumentData& doc)
{
    // The names are escaped because they are put inside attribute values of the literal XML below.
    const QString latin = doc.fonts.latin.toHtmlEscaped();
    const QString cs = doc.fonts.complexScript.toHtmlEscaped();
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:docDefaults><w:rPrDefault><w:rPr>"
               "<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:eastAsia=\"%1\" w:cs=\"%3\"/>"
               "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
               "<w:lang w:val=\"en-US\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/>"
               "</w:rPr></w:rPrDefault>"
               "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
               "</w:pPrDefault></w:docDefaults>"
               "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
               "<w:qFormat/><w:pPr><w:bidi/></w:pPr></w:style>"
               "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
               "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr>"
               "<w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
               "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"%2\" w:type=\"dxa\"/>"
               "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"%2\" w:type=\"dxa\"/>"
               "</w:tblCellMar></w:tblPr></w:style>"
               "</w:styles>")
        .arg(latin, twips(layout::CellMargin), cs)
        .toUtf8();
}

// The faces the document names, each with the face Word takes where it is
// missing, so that a document opened on a computer without them keeps a
// face of the same kind (a plain sans with Arabic) rather than Word's guess.
QByteArray fontTableXml(const DocumentData& doc)
{
    // When the Latin and complex-script faces are the same, removeDuplicates leaves one entry;
    // each entry names the same substitute face.
    QStringList faces{doc.fonts.complexScript, doc.fonts.latin};
    faces.removeDuplicates();
    QString entries;
    for (const QString& f : faces)
        entries += QStringLiteral("<w:font w:name=\"%1\"><w:altName w:val=\"%2\"/><w:family w:val=\"swiss\"/>"
                                  "<w:pitch w:val=\"variable\"/></w:font>")
                       .arg(f.toHtmlEscaped(), doc.fonts.substitute.toHtmlEscaped());
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:fonts xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">%1</w:fonts>")
        .arg(entries)
        .toUtf8();
}

QByteArray settingsXml()
{
    // The default tab stop of 720 twips is 36 points, half an inch.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl w:val=\"doNotCompress\"/>"
        "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"15\"/></w:compat>"
        "</w:settings>");
}

// The content types part: fixed defaults for rels and xml, one image default per distinct media
// suffix, and an override for each fixed XML part.
QByteArray contentTypesXml(const Media& media)
{
    QString defaults;
    QHash<QString, bool> seen;
    for (const auto& m : media.items) {
        // Each suffix is declared once, and the content type is built from it: "png" gives
        // "image/png".
        if (seen.value(m.suffix))
            continue;
        seen.insert(m.suffix, true);
        defaults += QStringLiteral("<Default Extension=\"%1\" ContentType=\"image/%1\"/>").arg(m.suffix);
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1"
               "<Override PartName=\"/word/document.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
               "<Override PartName=\"/word/styles.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
               "<Override PartName=\"/word/settings.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
               "<Override PartName=\"/word/fontTable.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
               "<Override PartName=\"/docProps/core.xml\" "
               "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
               "</Types>")
        .arg(defaults)
        .toUtf8();
}

// The package's root relationships point to the main document and to the core properties.
QByteArray packageRelsXml()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/>"
        "</Relationships>");
}

// The main document's relationships: the three fixed parts and one per media item, whose ids are
// those the drawings embed.
QByteArray documentRelsXml(const Media& media)
{
    QString images;
    for (const auto& m : media.items)
        images += QStringLiteral("<Relationship Id=\"%1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                 "Target=\"%2\"/>")
                      .arg(m.rId, m.part);
    // Targets are relative to "word/", so "media/image1.png" names "word/media/image1.png", the
    // path package() stores it under.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rIdStyles\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
               "Target=\"styles.xml\"/>"
               "<Relationship Id=\"rIdSettings\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
               "Target=\"settings.xml\"/>"
               "<Relationship Id=\"rIdFontTable\" "
               "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable\" "
               "Target=\"fontTable.xml\"/>%1"
               "</Relationships>")
        .arg(images)
        .toUtf8();
}

// The core properties part holds only the escaped title and a fixed creator.
QByteArray coreXml(const QString& title)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<cp:coreProperties "
               "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
               "<dc:title>%1</dc:title><dc:creator>zanbrod</dc:creator>"
               "</cp:coreProperties>")
        .arg(title.toHtmlEscaped())
        .toUtf8();
}

// Turns a libzip error into this module's WriteFailed error, freeing the zip_error_t before
// throwing; the last argument is the message for the user.
[[noreturn]] void zipFailed(const char* what, zip_error_t* err)
{
    const QString msg = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(zip_error_strerror(err)));
    zip_error_fini(err);
    throw Error(ErrorKind::WriteFailed, msg, {}, QStringLiteral("تعذر ضغط ملف المستند"));
}

}  // namespace

// Builds a Media of the document's own pictures so that the body's relationship ids are those
// package() would give.
QByteArray documentXml(const DocumentData& doc)
{
    return bodyXml(doc, Media(doc));
}

// Builds every part in memory, zips them into a memory buffer with libzip and returns the bytes of
// the .docx archive.
QByteArray package(const DocumentData& doc, const QString& title)
{
    const Media media(doc);
    // The parts must live until the archive is closed.
    std::list<std::pair<QByteArray, QByteArray>> parts;
    parts.emplace_back("[Content_Types].xml", contentTypesXml(media));
    parts.emplace_back("_rels/.rels", packageRelsXml());
    parts.emplace_back("docProps/core.xml", coreXml(title));
    parts.emplace_back("word/document.xml", bodyXml(doc, media));
    parts.emplace_back("word/styles.xml", stylesXml(doc));
    parts.emplace_back("word/settings.xml", settingsXml());
    parts.emplace_back("word/fontTable.xml", fontTableXml(doc));
    parts.emplace_back("word/_rels/document.xml.rels", documentRelsXml(media));
    // Media files are stored under "word/", at the same path documentRelsXml names.
    for (const auto& m : media.items)
        parts.emplace_back(QByteArrayLiteral("word/") + m.part.toUtf8(), m.data);

    zip_error_t err;
    zip_error_init(&err);
    // An empty in-memory source to write the archive into.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out)
        zipFailed("zip buffer", &err);
    // ZIP_TRUNCATE starts an empty archive in the buffer.
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(out);
        zipFailed("zip open", &err);
    }
    // Keeping a reference lets the buffer outlive zip_close, which releases the archive and its
    // source, so the written bytes can be read back afterwards.
    zip_source_keep(out);
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        // On failure a source zip_file_add did not take is still the caller's to free, and the
        // archive is thrown away, together with the buffer.
        if (!s || zip_file_add(za, name.constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s)
                zip_source_free(s);
            // The archive's error is copied into err so that zipFailed can report it after the
            // archive is gone.
            zip_error_set(&err, zip_error_code_zip(zip_get_error(za)), 0);
            zip_discard(za);
            zip_source_free(out);
            zipFailed("zip add", &err);
        }
    }
    // Closing the archive writes the compressed data into the buffer source.
    if (zip_close(za) < 0) {
        zip_error_set(&err, zip_error_code_zip(zip_get_error(za)), 0);
        zip_discard(za);
        zip_source_free(out);
        zipFailed("zip close", &err);
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    // The finished archive is opened for reading and its size taken from the source's stat.
    if (zip_source_open(out) < 0 || zip_source_stat(out, &st) < 0) {
        zip_source_free(out);
        zip_error_set(&err, ZIP_ER_READ, 0);
        zipFailed("zip read", &err);
    }
    bytes.resize(qsizetype(st.size));
    // One read of the whole size; anything less than st.size bytes counts as a failure.
    const zip_int64_t n = zip_source_read(out, bytes.data(), st.size);
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    if (n < 0 || zip_uint64_t(n) != st.size)
        throw Error(ErrorKind::WriteFailed, QStringLiteral("zip read: short read"), {},
                    QStringLiteral("تعذر ضغط ملف المستند"));
    return bytes;
}

}  // namespace zan::word::docx
