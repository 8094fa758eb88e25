/*
 * Builds the progress window of the Word exports and the Form44Progress object that drives it.
 * start() resets the bar to 0, sets its maximum to the row count, shows the window and paints
 * once. step() advances the value, capped at the maximum, and repaints only when no paint has
 * happened yet or PaintInterval has passed. finish() turns bar updates back on and hides the
 * window. paint() allows the bar to redraw only during one processEvents pass, so between paints
 * the value changes without being drawn. wordProgress() hands out one function-static instance
 * that all exports share.
 */
#include "core/form44.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/shell.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace zan {

form44::form44()
{
    setObjectName(QStringLiteral("form44"));
    // No border, no caption bar, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    FormBuilder f(this);
    f.form(QString(), 6885, 1230, formGreen(), Qt::LeftToRight);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral(" word الرجاء الانتظار حتى اكتمال عملية التحويل الى "), 120, 120,
                     6645, 480);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(arabicFont(12, true));

    ProgressBar1 = f.progress(QStringLiteral("ProgressBar1"), 240, 660, 6405, 360);
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    centreOnScreen(this);
}

void form44::Form_Load()
{
    win::setTopMost(this, true);
}

void form44::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The frame line, 5 pixels wide.
    QPainter p(this);
    QPen pen(QColor(0x1b, 0x5e, 0x20), 5);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    // The pen is centred on the rectangle, so moving each edge in by half its width (2.5) keeps
    // all 5 pixels inside the window; MiterJoin gives square corners.
    p.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
}

void Form44Progress::start(int rows)
{
    form44* w = app().progressWindow();
    if (!w)
        return;
    w->ProgressBar1->setValue(0);
    // A negative row count becomes 0, so minimum and maximum are both 0, which Qt shows as a busy
    // bar.
    w->ProgressBar1->setMaximum(qMax(0, rows));
    w->show();
    paint(w);
}

void Form44Progress::paint(form44* w)
{
    // The bar paints only here: a bar that repaints itself at every value
    // costs an export more than its rows.
    w->ProgressBar1->setUpdatesEnabled(true);
    w->update();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Updates are turned off again before returning, so setValue in step() only stores the value
    // until the next paint.
    w->ProgressBar1->setUpdatesEnabled(false);
    m_sincePaint.start();
}

void Form44Progress::step()
{
    form44* w = app().progressWindow();
    if (!w)
        return;
    QProgressBar* bar = w->ProgressBar1;
    // With 10 rows announced, the eleventh step leaves the value at 10.
    bar->setValue(qMin(bar->value() + 1, bar->maximum()));
    if (!m_sincePaint.isValid() || m_sincePaint.hasExpired(PaintInterval))
        paint(w);
}

void Form44Progress::finish()
{
    if (form44* w = app().progressWindow()) {
        w->ProgressBar1->setUpdatesEnabled(true);
        w->hide();
    }
    m_sincePaint.invalidate();
}

word::WordProgress& wordProgress()
{
    static Form44Progress progress;
    return progress;
}

}  // namespace zan
