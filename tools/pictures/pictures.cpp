// Draws the large pictures the program ships in its folder:
//   mulan_02_800.jpg  the main window's background (a star pattern on green)
//   nortron.jpg       the printing help: how to pause the antivirus shield
//                     of the task bar while reports print
// Usage: zan_pictures <folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextOption>
#include <QtMath>

#include <cstdio>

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
        || !printingHelp().save(out.filePath(QStringLiteral("nortron.jpg")), "JPG", 90)) {
        std::fprintf(stderr, "zan_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
