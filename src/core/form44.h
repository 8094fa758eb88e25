// The progress window of the Word exports, and the protocol every export
// follows with it (WordProgress).
//
// form44 stands above every other window while a Word document is built and
// shows how many rows have been written.  It is loaded at its first use,
// made topmost by its load, hidden between exports and never unloaded; it
// keeps the last Value and Max of its bar while hidden.
//
// The exports drive it through the protocol of platform/word/progress.h,
// which wordProgress() implements with this window:
//   progress.start(rows);   // Value 0, Max rows, form44 shown
//   ... after each row:     progress.step();
//   progress.finish();      // form44 hidden
// The exports of the skill entry, the absence register and the contact-data
// windows hide their own window after start() and show it again after
// finish(); the two list exports stay visible.  An export that writes more
// rows than it announced keeps the bar at its end instead of failing.
//
// An export runs from its button to its end without returning to the event
// loop; the protocol lets the loop paint the window when it is shown and
// then a few times a second (PaintInterval), not for every row: the bar
// keeps its exact value meanwhile, and the user's input waits for the end.
#pragma once

#include "platform/word/progress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zan {

class form44 : public QWidget {
    Q_OBJECT
public:
    form44();

    void Form_Load();

    QLabel* Label1;
    QProgressBar* ProgressBar1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The protocol with form44, loaded at its first use.
class Form44Progress final : public word::WordProgress {
public:
    static constexpr int PaintInterval = 250;  // milliseconds between paints

    // Before the first row: Value 0, Max `rows`, form44 shown modeless.
    void start(int rows) override;
    // After each row: Value + 1, held at Max.
    void step() override;
    // After the last row: form44 hidden.
    void finish() override;

private:
    void paint(form44* w);
    QElapsedTimer m_sincePaint;
};

// The progress of the Word exports, for every subsystem.
word::WordProgress& wordProgress();

}  // namespace zan
