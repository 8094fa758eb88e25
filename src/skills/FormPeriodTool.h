// The evaluation-period tool: the user names the last period in which the
// school recorded skill marks (term and period), and the tool prepares the
// period that follows it in the ministry database before the ministry
// system opens it, so that the skills not mastered are not carried into it:
// it removes every mark of that next period (Command1), or fills it, while
// it is still empty, with the last period's non-mastered skills set to
// mastered (Command2).
//
// It has no toolbar entry: the skill entry window shows it when "593" is
// typed as the whole text of its grade box.  The window is laid out left to
// right; closing it unloads it, and the next showing starts again with term
// 1, period 1.
//
// Promises beyond what a person sees:
//  - Clearing asks first, naming the period and the number of its marks;
//    with no mark in it, it says so and asks nothing.
//  - A clearing or a pre-fill is all or nothing (skills/periodtool.h); a
//    failure is told in Arabic and leaves the period as it was.
//  - A box whose text is not a period of the year (a letter, an empty box
//    while typing, "3") leaves both buttons disabled.
#pragma once

#include "platform/db/db.h"

#include <QString>
#include <QWidget>

class QProgressBar;
class QPushButton;

namespace zan {
class ComboBox;
class Label;
}  // namespace zan

namespace zan::skills {

class FormPeriodTool : public QWidget {
    Q_OBJECT
public:
    explicit FormPeriodTool(QWidget* parent = nullptr);
    ~FormPeriodTool() override;

    // Points both bindings at the ministry database and runs the next-period
    // rule.  False (the user told what failed) when the database cannot be
    // opened: the window does not open.
    bool Form_Load();

    // The next-period rule: the buttons' captions and whether they can be
    // pressed, from the two boxes.
    void asd();

    // ---- events
    void Combo1_Click();
    void Combo1_Change();
    void Combo2_Click();
    void Combo2_Change();
    void Command1_Click();  // clear the next period
    void Command2_Click();  // pre-fill the next period

    // ---- window state: the period after the boxes' one (kept from the last
    // pair that had one)
    int nextTerm() const { return m_nextTerm; }
    int nextPeriod() const { return m_nextPeriod; }
    const QString& nextName() const { return m_nextName; }

    // ---- data bindings on st_mrk_mharat of the ministry database
    zan::db::DataControl Data1;  // the next period
    zan::db::DataControl Data2;  // the chosen period

    // ---- controls
    Label* Label3 = nullptr;  // what to choose, in red
    Label* Label1 = nullptr;  // "الفصل الدراسي"
    Label* Label2 = nullptr;  // "الفترة"
    ComboBox* Combo1 = nullptr;  // term of the last recorded period
    ComboBox* Combo2 = nullptr;  // period of the last recorded period
    QPushButton* Command2 = nullptr;  // pre-fill
    QPushButton* Command1 = nullptr;  // clear
    QProgressBar* bar = nullptr;

    // The window's title and the titles of its messages.
    static const QString Caption;
    static const QString MessageTitle;

private:
    void buildControls();
    std::shared_ptr<zan::db::Database> ministry();

    int m_nextTerm = 0;
    int m_nextPeriod = 0;
    QString m_nextName;
};

}  // namespace zan::skills
