// The program's push button drawn as a person sees it: its picture and its
// caption one group in the middle of the button, the picture first in the
// reading direction (on the right in a right-to-left window), the caption off
// the edges and wrapped when it is long.  The sizes are those of the windows'
// own buttons.
#include "core/controls.h"

#include <QPixmap>
#include <QtTest>

#include "caption_ink.h"
#include "program_main.h"

using namespace zan;

namespace {

// Where the picture is drawn: a picture of pure red, found by its colour in
// the button drawn with a blue caption.
QRect pictureInk(QPushButton* button)
{
    const QImage image = test::drawnWithCaption(button, Qt::blue);
    QRect at;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 40 && c.blue() < 40)
                at |= QRect(x, y, 1, 1);
        }
    return at;
}

}  // namespace

class TestCommandButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setProgramLook(); }

    void pictureAndCaptionOneGroupInTheMiddle_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("picture");  // its side in pixels, 0 for none
        QTest::addColumn<int>("lines");
        QTest::newRow("back, a tall button") << Qt::RightToLeft << QStringLiteral("رجوع") << QSize(113, 67) << 28 << 1;
        QTest::newRow("back, a narrow one") << Qt::RightToLeft << QStringLiteral("رجوع") << QSize(70, 37) << 28 << 1;
        QTest::newRow("print") << Qt::RightToLeft << QStringLiteral("طباعة") << QSize(93, 37) << 28 << 1;
        QTest::newRow("print, left to right") << Qt::LeftToRight << QStringLiteral("طباعة") << QSize(93, 37) << 28 << 1;
        QTest::newRow("picture only") << Qt::RightToLeft << QString() << QSize(96, 73) << 62 << 0;
        QTest::newRow("long caption, wrapped")
            << Qt::RightToLeft << QStringLiteral("ارسال ملفات الجمعيات والارشاد ولجان الاختبارات الي الديسك")
            << QSize(230, 54) << 0 << 2;
        QTest::newRow("picture bigger than the room")
            << Qt::RightToLeft << QStringLiteral("تحرير") << QSize(60, 30) << 64 << 1;
    }
    void pictureAndCaptionOneGroupInTheMiddle()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(int, picture);
        QFETCH(int, lines);

        QWidget window;
        window.setLayoutDirection(direction);
        CommandButton button(caption, &window);
        button.resize(size);
        if (picture) {
            QPixmap red(picture, picture);
            red.fill(Qt::red);
            button.setIcon(QIcon(red));
            button.setIconSize(QSize(picture, picture));
        }

        const QRect text = test::captionInk(&button);
        const QRect icon = pictureInk(&button);
        const QRect group = text | icon;
        QVERIFY(!group.isEmpty());

        // Off the edges, and as many lines as the caption needs.
        const QRect inside = button.rect().adjusted(3, 3, -3, -3);
        QVERIFY2(inside.contains(group), qPrintable(QStringLiteral("drawn at x %1..%2, y %3..%4 in a button %5x%6")
                                                        .arg(group.left())
                                                        .arg(group.right())
                                                        .arg(group.top())
                                                        .arg(group.bottom())
                                                        .arg(size.width())
                                                        .arg(size.height())));
        if (lines) {
            const QFontMetrics fm(button.font());
            QCOMPARE(qRound(double(text.height() + fm.descent()) / fm.lineSpacing()), lines);
        }

        // One group in the middle: as much room on its left as on its right.
        const int left = group.left();
        const int right = size.width() - 1 - group.right();
        QVERIFY2(qAbs(left - right) <= 3, qPrintable(QStringLiteral("%1 px on the left, %2 on the right").arg(left).arg(right)));

        // The picture first in the reading direction, beside the caption.
        if (picture && !caption.isEmpty()) {
            QVERIFY(!icon.intersects(text));
            if (direction == Qt::RightToLeft)
                QVERIFY(icon.left() > text.right());
            else
                QVERIFY(icon.right() < text.left());
        }
    }
};

ZAN_TEST_MAIN(TestCommandButton)
#include "tst_commandbutton.moc"
