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
#pragma once

#include "platform/word/progress.h"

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
    // Before the first row: Value 0, Max `rows`, form44 shown modeless.
    void start(int rows) override;
    // After each row: Value + 1, held at Max.
    void step() override;
    // After the last row: form44 hidden.
    void finish() override;
};

// The progress of the Word exports, for every subsystem.
word::WordProgress& wordProgress();

}  // namespace zan
