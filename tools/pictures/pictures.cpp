// Draws the large pictures the program ships in its folder:
//   mulan_02_800.jpg  the main window's background (a star pattern on green)
//   nortron.jpg       the printing help: how to pause the antivirus shield
//                     of the task bar while reports print
//   TT.gif            the help of the settings window's identity auto-fill:
//                     which field of a student is filled from which
// Qt reads GIF files but does not write them, so the tool writes its own:
// the picture reduced to 256 colours (median cut) and LZW-coded.
// Usage: zan_pictures <folder>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>
#include <QtMath>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

QPolygonF star8(QPointF c, qreal outer, qreal inner)
{
    QPolygonF s;
    for (int i = 0; i < 16; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(i * 22.5 - 90);
        s << QPointF(c.x() + r * qCos(a), c.y() + r * qSin(a));
    }
    return s;
}

QFont naskh(int px, bool bold = false)
{
    QFont f(QStringLiteral("Noto Naskh Arabic"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QImage background()
{
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, QColor(0xe8, 0xf5, 0xe9));
    g.setColorAt(1, QColor(0xb5, 0xe3, 0xb5));
    p.fillRect(img.rect(), g);

    // A lattice of eight-pointed stars, faint, lighter towards the middle.
    const qreal step = 80;
    for (int row = -1; row <= 8; ++row) {
        for (int col = -1; col <= 11; ++col) {
            const QPointF c(col * step + (row % 2 ? step / 2 : 0), row * step * 0.87);
            const qreal d = QLineF(c, QPointF(400, 300)).length() / 500.0;
            QColor line(0x2e, 0x7d, 0x32);
            line.setAlphaF(qBound(0.05, 0.10 + 0.25 * d, 0.35));
            p.setPen(QPen(line, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(star8(c, 30, 21));
            p.drawEllipse(c, 9, 9);
        }
    }

    // A soft seal in the middle with the school's greeting.
    QRadialGradient glow(QPointF(400, 300), 230);
    glow.setColorAt(0, QColor(255, 255, 255, 215));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(400, 300), 230, 230);

    QTextOption centre(Qt::AlignCenter);
    centre.setTextDirection(Qt::RightToLeft);
    p.setPen(QColor(0x1b, 0x5e, 0x20));
    p.setFont(naskh(54, true));
    p.drawText(QRectF(0, 220, 800, 90), QStringLiteral("مدرستي"), centre);
    p.setFont(naskh(24));
    p.setPen(QColor(0x33, 0x69, 0x1e));
    p.drawText(QRectF(0, 310, 800, 60), QStringLiteral("معاً نتعلم ونرتقي"), centre);
    return img;
}

QImage printingHelp()
{
    QImage img(640, 420, QImage::Format_RGB32);
    img.fill(QColor(0xf4, 0xf6, 0xf8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The task bar with its notification area.
    p.fillRect(QRectF(0, 350, 640, 70), QColor(0x26, 0x3d, 0x5a));
    p.fillRect(QRectF(380, 358, 252, 54), QColor(0x1c, 0x2e, 0x44));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    p.drawText(QRectF(560, 358, 68, 54), Qt::AlignCenter, QStringLiteral("10:30"));
    // Tray icons; the shield is the antivirus.
    const QColor trayColours[] = {QColor(0x90, 0xa4, 0xae), QColor(0x81, 0xc7, 0x84), QColor(0x64, 0xb5, 0xf6)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(trayColours[i]);
        p.drawRoundedRect(QRectF(400 + i * 34, 374, 22, 22), 4, 4);
    }
    QPainterPath shield;
    shield.moveTo(516, 370);
    shield.lineTo(536, 376);
    shield.cubicTo(536, 392, 530, 400, 516, 406);
    shield.cubicTo(502, 400, 496, 392, 496, 376);
    shield.closeSubpath();
    p.setBrush(QColor(0xff, 0xc1, 0x07));
    p.drawPath(shield);
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(516, 388), 28, 28);

    // Arrow from the explanation to the shield.
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(470, 250), QPointF(505, 350));
    p.setBrush(QColor(0xd3, 0x2f, 0x2f));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF() << QPointF(510, 362) << QPointF(492, 340) << QPointF(516, 336));

    // The menu that the right button opens on the shield.
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(Qt::white);
    const QRectF menu(300, 120, 200, 110);
    p.drawRect(menu);
    p.setFont(naskh(17));
    QTextOption rtl(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    rtl.setTextDirection(Qt::RightToLeft);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(menu.adjusted(10, 4, -12, -74), QStringLiteral("فتح البرنامج"), rtl);
    p.fillRect(menu.adjusted(2, 38, -2, -38), QColor(0xbb, 0xde, 0xfb));
    p.setFont(naskh(17, true));
    p.drawText(menu.adjusted(10, 38, -12, -38), QStringLiteral("تعطيل الحماية مؤقتاً"), rtl);
    p.setFont(naskh(17));
    p.drawText(menu.adjusted(10, 74, -12, -4), QStringLiteral("خروج"), rtl);

    // Steps, right to left.
    p.setPen(QColor(0x1a, 0x23, 0x7e));
    p.setFont(naskh(22, true));
    p.drawText(QRectF(20, 14, 600, 40), QStringLiteral("قبل الطباعة"), rtl);
    p.setFont(naskh(18));
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRectF(20, 56, 600, 30), QStringLiteral("١- انقر بالزر الأيمن على رمز الحماية بجانب الساعة"), rtl);
    p.drawText(QRectF(20, 84, 600, 30), QStringLiteral("٢- اختر تعطيل الحماية مؤقتاً ثم اطبع التقارير"), rtl);
    p.drawText(QRectF(20, 250, 440, 30), QStringLiteral("٣- بعد الطباعة أعد تشغيل الحماية"), rtl);
    return img;
}


// ---------------------------------------------------------------- the GIF file

// At most 256 colours that stand for the picture's colours: the colour
// cube is cut at the median of its longest side, box by box, until there
// are enough boxes; each box gives its weighted mean colour.
QList<QRgb> medianCut(const QImage& img)
{
    struct Colour {
        int c[3];
        int count;
    };
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<Colour> colours;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colours.push_back({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    struct Box {
        size_t begin, end;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    auto spread = [&](const Box& b, int& channel) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, colours[i].c[ch]);
                hi = std::max(hi, colours[i].c[ch]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                channel = ch;
            }
        }
        return best;
    };
    while (boxes.size() < 256) {
        // The box whose colours lie furthest apart, weighted by how many
        // pixels it holds, is cut next.
        size_t pick = boxes.size();
        double pickScore = 0;
        int pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int channel = 0;
            const int range = spread(boxes[i], channel);
            long pixels = 0;
            for (size_t k = boxes[i].begin; k < boxes[i].end; ++k)
                pixels += colours[k].count;
            const double score = double(range) * std::sqrt(double(pixels));
            if (range > 0 && score > pickScore) {
                pickScore = score;
                pick = i;
                pickChannel = channel;
            }
        }
        if (pick == boxes.size())
            break;
        Box b = boxes[pick];
        std::sort(colours.begin() + long(b.begin), colours.begin() + long(b.end),
                  [&](const Colour& x, const Colour& y) { return x.c[pickChannel] < y.c[pickChannel]; });
        long total = 0;
        for (size_t k = b.begin; k < b.end; ++k)
            total += colours[k].count;
        long seen = 0;
        size_t cut = b.begin + 1;
        for (size_t k = b.begin; k < b.end - 1; ++k) {
            seen += colours[k].count;
            cut = k + 1;
            if (seen * 2 >= total)
                break;
        }
        boxes[pick] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    QList<QRgb> palette;
    for (const Box& b : boxes) {
        double sum[3] = {0, 0, 0};
        double n = 0;
        for (size_t k = b.begin; k < b.end; ++k) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += double(colours[k].c[ch]) * colours[k].count;
            n += colours[k].count;
        }
        palette << qRgb(qRound(sum[0] / n), qRound(sum[1] / n), qRound(sum[2] / n));
    }
    return palette;
}

// The picture as indices into `palette`, each pixel its nearest colour.
std::vector<quint8> indexed(const QImage& img, const QList<QRgb>& palette)
{
    std::unordered_map<QRgb, quint8> nearest;
    std::vector<quint8> out;
    out.reserve(size_t(img.width()) * size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            auto it = nearest.find(c);
            if (it == nearest.end()) {
                int best = 0;
                long bestDistance = -1;
                for (int i = 0; i < palette.size(); ++i) {
                    const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                               db = qBlue(c) - qBlue(palette[i]);
                    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                it = nearest.emplace(c, quint8(best)).first;
            }
            out.push_back(it->second);
        }
    }
    return out;
}

// Codes of a growing width, packed from the lowest bit up.
class BitWriter {
public:
    void put(int code, int width)
    {
        m_acc |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_acc & 0xff));
        m_acc = 0;
        m_bits = 0;
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_bits = 0;
};

// LZW of 8-bit pixels as GIF codes them: clear code 256, end code 257,
// codes of 9 to 12 bits, the table begun anew when it is full.
QByteArray lzw(const std::vector<quint8>& pixels)
{
    constexpr int clearCode = 256, endCode = 257, firstWidth = 9;
    BitWriter out;
    std::unordered_map<quint32, int> table;
    int width = firstWidth;
    int maxCode = endCode;
    out.put(clearCode, width);
    int prefix = -1;
    for (const quint8 k : pixels) {
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | k;
        if (const auto it = table.find(key); it != table.end()) {
            prefix = it->second;
            continue;
        }
        out.put(prefix, width);
        table.emplace(key, ++maxCode);
        if (maxCode >= (1 << width))
            ++width;
        if (maxCode == 4095) {
            out.put(clearCode, width);
            table.clear();
            width = firstWidth;
            maxCode = endCode;
        }
        prefix = k;
    }
    if (prefix >= 0)
        out.put(prefix, width);
    out.put(endCode, width);
    return out.finish();
}

void putWord(QByteArray& b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

// The picture as a GIF89a file of one image with a global table of 256
// colours; `shown` gets the picture as the file gives it back.
QByteArray gifOf(const QImage& picture, QImage& shown)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette = medianCut(img);
    const std::vector<quint8> pixels = indexed(img, palette);
    shown = QImage(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            shown.setPixel(x, y, palette[pixels[size_t(y) * size_t(img.width()) + size_t(x)]]);
    while (palette.size() < 256)
        palette << qRgb(0, 0, 0);

    QByteArray gif("GIF89a");
    putWord(gif, img.width());
    putWord(gif, img.height());
    gif.append(char(0xF7));  // a global table of 2^(7+1) colours, 8 bits each
    gif.append(char(0));     // background colour
    gif.append(char(0));     // square pixels
    for (const QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(char(0x2C));  // the image
    putWord(gif, 0);
    putWord(gif, 0);
    putWord(gif, img.width());
    putWord(gif, img.height());
    gif.append(char(0));  // no table of its own, not interlaced
    gif.append(char(8));  // LZW minimum code size
    const QByteArray data = lzw(pixels);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(char(0x3B));
    return gif;
}

// Writes the picture as a GIF file and reads it back: the file must give
// the very colours the palette chose for every pixel.
bool saveGif(const QImage& picture, const QString& path)
{
    QImage shown;
    const QByteArray bytes = gifOf(picture, shown);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    f.close();
    QImage back;
    if (!back.load(path, "GIF") || back.convertToFormat(QImage::Format_RGB32) != shown) {
        std::fprintf(stderr, "zan_pictures: %s does not read back\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TT.gif

QImage autoFillHelp()
{
    const int W = 720, H = 580;
    QImage img(W, H, QImage::Format_RGB32);
    const QColor paper(0xf6, 0xfb, 0xf6), green(0x1b, 0x5e, 0x20), light(0xe8, 0xf5, 0xe9), ink(0x21, 0x21, 0x21),
        line(0xa5, 0xd6, 0xa7), arrow(0xe6, 0x51, 0x00), note(0x4e, 0x34, 0x2e);
    img.fill(paper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QTextOption right(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    right.setTextDirection(Qt::RightToLeft);
    QTextOption centre(Qt::AlignCenter);
    centre.setTextDirection(Qt::RightToLeft);

    // Title band.
    p.fillRect(QRectF(0, 0, W, 74), green);
    p.setPen(Qt::white);
    p.setFont(naskh(30, true));
    p.drawText(QRectF(20, 4, W - 40, 66), QStringLiteral("التعبئة التلقائية لبيانات هوية الطالب"), centre);

    p.setPen(ink);
    p.setFont(naskh(17));
    p.drawText(QRectF(24, 84, W - 48, 32),
               QStringLiteral("تملأ حقول هوية الطالب الفارغة في معارف من بيانات الطالب وولي أمره في السجل نفسه:"), right);

    // The table: what is filled (right) and where it comes from (left).
    const qreal top = 126, rowH = 50, xs[] = {24, 318, 402, W - 24};
    const struct {
        const char* target;
        const char* source;
    } rows[] = {
        {"رقم هوية الطالب", "رقم السجل المدني للطالب"},
        {"مكان إصدار هوية الطالب", "مكان إصدار هوية ولي الأمر"},
        {"تاريخ إصدار هوية الطالب", "تاريخ هوية ولي الأمر أو إصدار الإقامة"},
        {"تاريخ انتهاء هوية الطالب", "تاريخ انتهاء الإقامة"},
        {"نوع هوية الطالب", "سعودي: بطاقة الأحوال، غير سعودي: الإقامة"},
    };
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRect(QRectF(xs[0], top, xs[3] - xs[0], 40));
    p.setPen(Qt::white);
    p.setFont(naskh(18, true));
    p.drawText(QRectF(xs[2], top, xs[3] - xs[2], 40), QStringLiteral("الحقل الذي يملأ"), centre);
    p.drawText(QRectF(xs[0], top, xs[1] - xs[0], 40), QStringLiteral("يؤخذ من"), centre);
    qreal y = top + 40;
    int i = 0;
    for (const auto& row : rows) {
        const QRectF band(xs[0], y, xs[3] - xs[0], rowH);
        p.setPen(Qt::NoPen);
        p.setBrush(i++ % 2 ? light : QColor(Qt::white));
        p.drawRect(band);
        p.setPen(ink);
        p.setFont(naskh(18, true));
        p.drawText(QRectF(xs[2] + 10, y, xs[3] - xs[2] - 20, rowH), QString::fromUtf8(row.target), right);
        p.setFont(naskh(16));
        p.drawText(QRectF(xs[0] + 10, y, xs[1] - xs[0] - 20, rowH), QString::fromUtf8(row.source), right);
        // The arrow points at the field that is filled.
        const qreal cy = y + rowH / 2;
        p.setPen(QPen(arrow, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(xs[1] + 10, cy), QPointF(xs[2] - 18, cy));
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPolygon(QPolygonF() << QPointF(xs[2] - 6, cy) << QPointF(xs[2] - 22, cy - 10) << QPointF(xs[2] - 22, cy + 10));
        y += rowH;
    }
    p.setPen(QPen(line, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(xs[0], top, xs[3] - xs[0], y - top));
    p.drawLine(QPointF(xs[1], top + 40), QPointF(xs[1], y));
    p.drawLine(QPointF(xs[2], top + 40), QPointF(xs[2], y));

    // What the user should know.
    p.setPen(note);
    p.setFont(naskh(16));
    const char* notes[] = {
        "• الحقل الذي فيه قيمة لا يتغير أبداً، ولا يملأ إلا الفارغ.",
        "• كل حقل يفحص وحده: راجع بعد التعبئة التواريخ التي كانت ناقصة.",
        "• تجري التعبئة على جميع طلاب المدرسة مرة واحدة، فإن تعذرت لم يتغير أي طالب.",
    };
    qreal ny = y + 16;
    for (const char* n : notes) {
        p.drawText(QRectF(30, ny, W - 60, 34), QString::fromUtf8(n), right);
        ny += 36;
    }

    // How to leave the help.
    p.fillRect(QRectF(0, H - 44, W, 44), light);
    p.setPen(green);
    p.setFont(naskh(17, true));
    p.drawText(QRectF(0, H - 44, W, 44), QStringLiteral("انقر على الصورة للعودة الى نافذة الضبط"), centre);
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zan_pictures <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!background().save(out.filePath(QStringLiteral("mulan_02_800.jpg")), "JPG", 88)
        || !printingHelp().save(out.filePath(QStringLiteral("nortron.jpg")), "JPG", 90)
        || !saveGif(autoFillHelp(), out.filePath(QStringLiteral("TT.gif")))) {
        std::fprintf(stderr, "zan_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
