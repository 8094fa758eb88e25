// Where a push button draws its caption, read from the button as it is
// drawn: the pixels that change when only the caption's colour does.  A
// style that places a caption wrongly (against an edge, over its picture)
// shows here, where measuring the text with its font would not.
#pragma once

#include <QImage>
#include <QPalette>
#include <QPushButton>

namespace zan::test {

// The button drawn with its caption in the colour given, everything else as
// it is.
inline QImage drawnWithCaption(QPushButton* button, const QColor& ink)
{
    const QPalette kept = button->palette();
    QPalette p = kept;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::ButtonText, ink);
    button->setPalette(p);
    const QImage image = button->grab().toImage();
    button->setPalette(kept);
    return image;
}

// The smallest rectangle holding every pixel of the caption (empty when the
// button shows none), in the button's own pixels.
inline QRect captionInk(QPushButton* button)
{
    const QImage red = drawnWithCaption(button, Qt::red);
    const QImage blue = drawnWithCaption(button, Qt::blue);
    QRect ink;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x)
            if (red.pixel(x, y) != blue.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace zan::test
