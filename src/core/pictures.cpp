/*
 * Paints the program's pictures with QPainter instead of loading image files. Each pictogram and
 * icon is drawn in a 100 x 100 coordinate box and scaled to the pixel size asked for. drawn() does
 * this scaling for the stand-alone icons, and toolbarIcon does it onto its own tile. toolbarIcon
 * builds a gradient tile, lays a white pictogram on it and adds a right-to-left caption beneath,
 * while captionTile puts text alone on a tinted tile. Every function makes its own pixmap and
 * painter and keeps no state between calls.
 */
#include "core/pictures.h"

#include "core/controls.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <functional>

namespace zan::pictures {

namespace {

// Pictograms are drawn in a 100 x 100 box, white on the tile.
void person(QPainter& p, QPointF at, qreal scale)
{
    // The head is a circle of radius 9·scale, 18·scale above `at`. The shoulders are a cubic from
    // (x-17s, y+20s) to (x+17s, y+20s) whose control points sit at y-6s, closed by a straight
    // base. The caller's current pen and brush are used, so callers set NoPen and a brush to get a
    // solid figure.
    p.drawEllipse(QPointF(at.x(), at.y() - 18 * scale), 9 * scale, 9 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 17 * scale, at.y() + 20 * scale);
    body.cubicTo(at.x() - 17 * scale, at.y() - 6 * scale, at.x() + 17 * scale, at.y() - 6 * scale,
                 at.x() + 17 * scale, at.y() + 20 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

void drawPictogram(QPainter& p, Pictogram which)
{
    const QColor white(255, 255, 255);
    // This 7-unit round-capped pen draws the outline shapes. Cases that fill switch to NoPen and a
    // white brush, and FollowUp puts this pen back afterwards to draw its tick.
    QPen pen(white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    switch (which) {
    case Pictogram::Rebuild: {
        const QRectF r(22, 22, 56, 56);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arcs cover 30°–180° and 210°–360°, leaving two 30° gaps where the arrow heads go.
        p.drawArc(r, 30 * 16, 150 * 16);
        p.drawArc(r, 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // Arrow heads at the ends of the two arcs.
        QPolygonF a;
        a << QPointF(74, 22) << QPointF(86, 40) << QPointF(64, 42);
        p.drawPolygon(a);
        QPolygonF b;
        b << QPointF(26, 78) << QPointF(14, 60) << QPointF(36, 58);
        p.drawPolygon(b);
        break;
    }
    case Pictogram::Teacher: {
        p.drawRect(QRectF(36, 18, 50, 36));
        p.drawLine(QPointF(44, 30), QPointF(70, 30));
        p.drawLine(QPointF(44, 42), QPointF(62, 42));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        person(p, QPointF(28, 66), 1.1);
        break;
    }
    case Pictogram::Report: {
        p.drawRoundedRect(QRectF(24, 14, 52, 72), 4, 4);
        p.drawLine(QPointF(34, 30), QPointF(66, 30));
        p.drawLine(QPointF(34, 42), QPointF(66, 42));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRect(QRectF(34, 62, 7, 14));
        p.drawRect(QRectF(46, 54, 7, 22));
        p.drawRect(QRectF(58, 58, 7, 18));
        break;
    }
    case Pictogram::Groups: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        person(p, QPointF(26, 60), 0.85);
        person(p, QPointF(74, 60), 0.85);
        p.setBrush(white);
        person(p, QPointF(50, 58), 1.1);
        break;
    }
    case Pictogram::Skills: {
        QPolygonF star;
        // There are ten points 36° apart, starting at -90°, which is straight up because y grows
        // downwards. Even points sit on radius 38 and odd ones on 16, around (50, 52), which gives
        // a five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2 == 0) ? 38 : 16;
            const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
            star << QPointF(50 + r * qCos(a), 52 + r * qSin(a));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPolygon(star);
        break;
    }
    case Pictogram::Absence: {
        p.drawRoundedRect(QRectF(18, 22, 64, 62), 6, 6);
        p.drawLine(QPointF(18, 38), QPointF(82, 38));
        p.drawLine(QPointF(34, 14), QPointF(34, 28));
        p.drawLine(QPointF(66, 14), QPointF(66, 28));
        p.drawLine(QPointF(38, 50), QPointF(62, 74));
        p.drawLine(QPointF(62, 50), QPointF(38, 74));
        break;
    }
    case Pictogram::Phone: {
        QPainterPath h;
        h.moveTo(30, 18);
        h.lineTo(42, 18);
        h.lineTo(48, 36);
        h.lineTo(40, 44);
        h.cubicTo(46, 56, 52, 62, 62, 68);
        h.lineTo(70, 60);
        h.lineTo(86, 66);
        h.lineTo(86, 78);
        h.cubicTo(86, 84, 80, 88, 72, 86);
        h.cubicTo(44, 80, 22, 58, 16, 30);
        h.cubicTo(16, 24, 22, 18, 30, 18);
        h.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawPath(h);
        break;
    }
    case Pictogram::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        QPainterPath gear;
        const int teeth = 8;
        // There are 32 points at 11.25° steps. Steps with i % 4 of 0 or 1 lie on radius 38 and the
        // others on 29, so each of the 8 teeth is two steps out and two steps in.
        for (int i = 0; i < teeth * 4; ++i) {
            const qreal a = qDegreesToRadians(i * 360.0 / (teeth * 4));
            const qreal r = (i % 4 == 0 || i % 4 == 1) ? 38 : 29;
            const QPointF pt(50 + r * qCos(a), 50 + r * qSin(a));
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(50, 50), 12, 12);
        // Subtracting the radius-12 circle leaves a real hole, so the tile shows through the
        // centre instead of white.
        p.drawPath(gear.subtracted(hole));
        break;
    }
    case Pictogram::About: {
        p.drawEllipse(QPointF(50, 50), 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(50, 31), 6, 6);
        p.drawRoundedRect(QRectF(44, 43, 12, 32), 3, 3);
        break;
    }
    case Pictogram::FollowUp: {
        p.drawRoundedRect(QRectF(22, 18, 56, 70), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(36, 10, 28, 14), 4, 4);
        // The clip on top is filled. The pen is restored so the tick is drawn as a stroked line.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(34, 54) << QPointF(46, 66) << QPointF(68, 40));
        break;
    }
    case Pictogram::Printer: {
        // The sheet going in, the printer's body, the sheet coming out.
        p.drawRect(QRectF(32, 14, 36, 20));
        p.drawRoundedRect(QRectF(14, 34, 72, 32), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRect(QRectF(30, 56, 40, 30));
        break;
    }
    case Pictogram::Exit: {
        p.drawPolyline(QPolygonF() << QPointF(56, 26) << QPointF(56, 14) << QPointF(20, 14) << QPointF(20, 86)
                                   << QPointF(56, 86) << QPointF(56, 74));
        p.drawLine(QPointF(38, 50), QPointF(84, 50));
        p.drawPolyline(QPolygonF() << QPointF(70, 36) << QPointF(84, 50) << QPointF(70, 64));
        break;
    }
    }
}

// A square picture of `size` pixels, transparent, drawn by `draw` in a
// 100 x 100 box.
QPixmap drawn(int size, const std::function<void(QPainter&)>& draw)
{
    // The pixmap is transparent so only the drawing shows. Scaling by size/100 maps the 100 box
    // onto the whole pixmap; at size 32 every unit becomes 0.32 pixels.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);
    draw(p);
    return pm;
}

// The program's Arabic face at a size in pixels, bold.
QFont captionFont(qreal pixelSize)
{
    QFont f = zan::arabicFont(1, true);
    // The pixel size replaces whatever size the face came with. qMax keeps it at 1 or more for
    // tiny icons, where qRound could give 0.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    return f;
}

}  // namespace

QPixmap toolbarIcon(Pictogram pictogram, const QString& caption, const QColor& tint, QSize pixels)
{
    // Only the height sets the tile and caption sizes, and the tile is centred across the width.
    // Example: for 72 x 64 pixels, tileSide is 42.24, the tile's left is (72 - 42.24) / 2 = 14.88
    // and its top is 1.28.
    const int size = pixels.height();
    QPixmap pm(pixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The tile takes the upper two thirds, the caption the rest.
    const qreal tileSide = size * 0.66;
    const QRectF tile((pixels.width() - tileSide) / 2, size * 0.02, tileSide, tileSide);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, tint.lighter(135));
    g.setColorAt(1, tint.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The corner radius is 22% of the side, so corners stay in proportion at any icon size.
    p.drawRoundedRect(tile, tileSide * 0.22, tileSide * 0.22);

    // save/restore keeps the tile transforms off the caption drawn later. After mapping the 100
    // box onto the tile, the translate of 10 and the scale of 0.8 shrink the pictogram to units 10
    // to 90 of the tile, leaving a margin of 10 on each side.
    p.save();
    p.translate(tile.topLeft());
    p.scale(tileSide / 100.0, tileSide / 100.0);
    p.translate(10, 10);
    p.scale(0.8, 0.8);
    drawPictogram(p, pictogram);
    p.restore();

    // The caption starts at 20% of the height (13 px for a height of 64). The loop then drops it a
    // pixel at a time while it is wider than the pixmap, but stops at 6 px even if the caption is
    // still too wide. The text box runs from just below the tile to the bottom.
    QFont f = captionFont(size * 0.2);
    const QRectF textBox(0, tile.bottom() + size * 0.01, pixels.width(), size - tile.bottom() - size * 0.01);
    // Shrink a long caption until it fits the width.
    while (f.pixelSize() > 6 && QFontMetricsF(f).horizontalAdvance(caption) > pixels.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(tint.darker(170));
    QTextOption opt(Qt::AlignHCenter | Qt::AlignVCenter);
    // The right-to-left direction keeps Arabic captions and any mixed Latin text in reading order.
    opt.setTextDirection(Qt::RightToLeft);
    p.drawText(textBox, caption, opt);
    return pm;
}

QPixmap captionTile(const QString& text, const QColor& tint, QSize size)
{
    // The picture is drawn at twice the logical size with a device pixel ratio of 2, so it takes
    // up `size` on screen with double the detail. The rounded rectangle is inset 2 pixels on each
    // side.
    QPixmap picture(2 * size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(2, 2, picture.width() - 4, picture.height() - 4), 10, 10);
    p.setPen(Qt::white);
    QFont font = arabicFont(10, true);
    // The largest size at which the text fits inside the tile.
    for (int px = picture.height() * 6 / 10; px > 10; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= picture.width() - 14)
            break;
    }
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, text);
    p.end();
    picture.setDevicePixelRatio(2);
    return picture;
}

QPixmap logo(int size)
{
    return drawn(size, [](QPainter& p) {
        // The gradient's centre is offset up and left at (40, 35) with radius 60, so the disc is
        // lighter towards that side. The rim is drawn with the gold pen.
        QRadialGradient g(QPointF(40, 35), 60);
        g.setColorAt(0, QColor(0x4c, 0xaf, 0x50));
        g.setColorAt(1, QColor(0x1b, 0x5e, 0x20));
        p.setPen(QPen(QColor(0xff, 0xd5, 0x4f), 3));
        p.setBrush(g);
        p.drawEllipse(QPointF(50, 50), 46, 46);

        // Crescent.
        QPainterPath moon;
        // The crescent is a radius-12 circle at (50, 30) minus a radius-10 circle moved to (55,
        // 27). The part left over is the rim on the lower-left side.
        moon.addEllipse(QPointF(50, 30), 12, 12);
        QPainterPath cut;
        cut.addEllipse(QPointF(55, 27), 10, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd5, 0x4f));
        p.drawPath(moon.subtracted(cut));

        // Open book: the left page and its mirror image.
        p.setBrush(QColor(255, 255, 255));
        QPainterPath page;
        page.moveTo(50, 58);
        page.cubicTo(40, 50, 28, 50, 20, 54);
        page.lineTo(20, 76);
        page.cubicTo(28, 72, 40, 72, 50, 80);
        page.closeSubpath();
        p.drawPath(page);
        // QTransform(-1, 0, 0, 1, 100, 0) maps x to 100 - x, mirroring the left page about x = 50.
        // The spine line is drawn after both pages so it sits on top of them.
        p.drawPath(QTransform(-1, 0, 0, 1, 100, 0).map(page));
        p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1.5));
        p.drawLine(QPointF(50, 58), QPointF(50, 80));
    });
}

QPixmap saveIcon(int size)
{
    return drawn(size, [](QPainter& p) {
        // The body with its cut corner.
        QPainterPath body;
        // The edge from (76, 10) to (90, 24) cuts the top-right corner off the square body.
        body.moveTo(10, 10);
        body.lineTo(76, 10);
        body.lineTo(90, 24);
        body.lineTo(90, 90);
        body.lineTo(10, 90);
        body.closeSubpath();
        QLinearGradient g(QPointF(10, 10), QPointF(90, 90));
        g.setColorAt(0, QColor(0x42, 0x8b, 0xdb));
        g.setColorAt(1, QColor(0x15, 0x4a, 0x8f));
        p.setPen(QPen(QColor(0x0d, 0x2f, 0x5c), 3));
        p.setBrush(g);
        p.drawPath(body);
        // The shutter, and the label below it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xcf, 0xd8, 0xdc));
        // The light shutter is drawn first and the dark slot over it. The white label with its two
        // grey lines is then painted over the lower half of the body.
        p.drawRect(QRectF(26, 12, 44, 26));
        p.setBrush(QColor(0x15, 0x4a, 0x8f));
        p.drawRect(QRectF(54, 16, 10, 18));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(22, 52, 56, 34), 4, 4);
        p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 3));
        p.drawLine(QPointF(30, 63), QPointF(70, 63));
        p.drawLine(QPointF(30, 75), QPointF(70, 75));
    });
}

QPixmap printerIcon(int size)
{
    return drawn(size, [](QPainter& p) {
        // The sheet waiting at the back.
        p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 3));
        p.setBrush(Qt::white);
        // Drawing order gives the depth: the waiting sheet first, the body over its lower edge,
        // then the printed sheet over the body.
        p.drawRect(QRectF(28, 8, 44, 30));
        // The body.
        QLinearGradient g(QPointF(0, 34), QPointF(0, 76));
        g.setColorAt(0, QColor(0x90, 0xa4, 0xae));
        g.setColorAt(1, QColor(0x45, 0x5a, 0x64));
        p.setPen(QPen(QColor(0x26, 0x32, 0x38), 3));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(8, 34, 84, 40), 8, 8);
        // Its light.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x66, 0xbb, 0x6a));
        // The green light sits near the right end of the body, clear of the sheet drawn over the
        // body's middle afterwards.
        p.drawEllipse(QPointF(78, 46), 4, 4);
        // The printed sheet coming out, with its lines.
        p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(24, 58, 52, 34));
        p.setPen(QPen(QColor(0x1e, 0x88, 0xe5), 3));
        p.drawLine(QPointF(32, 68), QPointF(68, 68));
        p.drawLine(QPointF(32, 78), QPointF(60, 78));
    });
}

}  // namespace zan::pictures
