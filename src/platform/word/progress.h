// The progress window's protocol while a Word document is built (form44):
// start shows it at value 0 with the number of rows to come, step adds one
// after each row written, finish hides it.  Declared here, beside Word, so
// that the window that implements it (in the application core) and the
// exports that drive it (in every subsystem) need nothing of each other.
#pragma once

namespace zan::word {

class WordProgress {
public:
    virtual ~WordProgress() = default;
    virtual void start(int maximum) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

// For the exports that show no progress.
class NoProgress final : public WordProgress {
public:
    void start(int) override {}
    void step() override {}
    void finish() override {}
};

}  // namespace zan::word
