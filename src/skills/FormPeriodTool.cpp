/*
 * Builds and runs the period tool window. The constructor lays out the controls and wires the box
 * and button events. Form_Load binds Data1 and Data2 to st_mrk_mharat at the ministry path from
 * the settings, then runs asd. asd works out, from the two boxes, the next period
 * (skills::nextPeriod) that both buttons act on, and keeps it in m_nextTerm, m_nextPeriod and
 * m_nextName. Command1 counts that period's marks, asks, and clears them; Command2 pre-fills it
 * while moving the bar. Both buttons work through ministry(), so Form_Load must have succeeded
 * first.
 */
#include "skills/FormPeriodTool.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/dialogs.h"
#include "skills/periodtool.h"
#include "skills/skillmarks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace zan::skills {

using zan::db::vb::Val;
using namespace zan::win;

const QString FormPeriodTool::Caption =
    QStringLiteral("برنامج تعديل فترات معارف لمنع نقل المهارات الغير متقنة بين الفترات");
const QString FormPeriodTool::MessageTitle = QStringLiteral("تنبيه");

namespace {

// Every notice of this window is an OK-only box under MessageTitle.
void tell(const QString& text)
{
    RtlMsgBox(text, vbOKOnly, FormPeriodTool::MessageTitle);
}

}  // namespace

FormPeriodTool::FormPeriodTool(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormPeriodTool"));
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next showing starts anew
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
}

FormPeriodTool::~FormPeriodTool() = default;

void FormPeriodTool::buildControls()
{
    FormBuilder f(this);
    f.form(Caption, 8040, 2980, formGreen(), Qt::LeftToRight);

    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("اختر آخر فترة تم رصدها بشرط عدم إسناده الفترة التالية"),
                     120, 120, 7800, 420);
    Label3->setAlignment(Qt::AlignCenter);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);

    // Read from the right: the term, then the period, each label just
    // before its box.
    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("الفصل الدراسي"), 5020, 690, 1400);
    Combo1 = f.combo(QStringLiteral("Combo1"), 4120, 690, 840);
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("الفترة"), 2720, 690, 800);
    Combo2 = f.combo(QStringLiteral("Combo2"), 1820, 690, 840);
    for (Label* l : {Label1, Label2})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each box offers only "1" and "2" and starts at "1", so the first asd at load sees term 1,
    // period 1.
    for (ComboBox* c : {Combo1, Combo2}) {
        c->AddItem(QStringLiteral("1"));
        c->AddItem(QStringLiteral("2"));
        c->setText(QStringLiteral("1"));
        c->setLayoutDirection(Qt::LeftToRight);
    }

    Command2 = f.button(QStringLiteral("Command2"), QString(), 120, 1230, 7800, 495);
    Command1 = f.button(QStringLiteral("Command1"), QString(), 120, 1830, 7800, 495);
    bar = f.progress(QStringLiteral("bar"), 120, 2490, 7800, 300);
    bar->setTextVisible(false);

    connect(Combo1, &ComboBox::Click, this, &FormPeriodTool::Combo1_Click);
    connect(Combo1, &ComboBox::Change, this, &FormPeriodTool::Combo1_Change);
    connect(Combo2, &ComboBox::Click, this, &FormPeriodTool::Combo2_Click);
    connect(Combo2, &ComboBox::Change, this, &FormPeriodTool::Combo2_Change);
    connect(Command1, &QPushButton::clicked, this, &FormPeriodTool::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormPeriodTool::Command2_Click);
}

// Every query of the two button handlers goes through Data1's database.
std::shared_ptr<zan::db::Database> FormPeriodTool::ministry()
{
    return Data1.database();
}

bool FormPeriodTool::Form_Load()
{
    const QString path = app().appSettings.ministryDbPath;
    Data1.databaseName = path;
    Data2.databaseName = path;
    Data1.recordSource = QStringLiteral("st_mrk_mharat");
    Data2.recordSource = QStringLiteral("st_mrk_mharat");
    // database() is called on both bindings here, so a path that cannot be opened is reported
    // before the window shows; on false the caller does not open it.
    try {
        Data1.database();
        Data2.database();
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        return false;
    }
    // asd runs only after both bindings opened, so the buttons start enabled or disabled to match
    // the boxes.
    asd();

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // availableGeometry leaves out the taskbar, and frameGeometry includes the title bar, so
        // the whole frame is centred.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    return true;
}

// ---------------------------------------------------------------- the next-period rule

void FormPeriodTool::asd()
{
    // Both buttons start disabled and are enabled only when nextPeriod yields a period. Otherwise
    // m_next* keep the last pair's values, so the captions still name that period, or nothing
    // before the first valid pair.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    if (const std::optional<NextPeriod> next = skills::nextPeriod(Val(Combo1->Text()), Val(Combo2->Text()))) {
        m_nextTerm = next->term;
        m_nextPeriod = next->period;
        m_nextName = next->name;
        Command1->setEnabled(true);
        Command2->setEnabled(true);
    }
    // The captions are rebuilt on every call, even while the buttons are disabled.
    Command2->setText(QStringLiteral(" إصلاح ") + m_nextName + QStringLiteral(" إلى متقنين "));
    Command1->setText(QStringLiteral(" إزالة جميع المهارات المسجلة في معارف في ") + m_nextName);
}

void FormPeriodTool::Combo1_Click()
{
    asd();
}

void FormPeriodTool::Combo1_Change()
{
    asd();
}

void FormPeriodTool::Combo2_Click()
{
    asd();
}

void FormPeriodTool::Combo2_Change()
{
    asd();
}

// ---------------------------------------------------------------- clearing

void FormPeriodTool::Command1_Click()
{
    // The boxes are checked again rather than trusting the enabled state. Each Change runs asd, so
    // m_next* were stored from this same text.
    if (!skills::nextPeriod(Val(Combo1->Text()), Val(Combo2->Text())))
        return;
    const QString name = m_nextName;
    try {
        auto db = ministry();
        // No status is passed, so mastered and non-mastered marks are counted alike. Zero ends
        // with a notice and no question.
        const int marks = periodMarkCount(*db, m_nextTerm, m_nextPeriod);
        if (marks == 0) {
            tell(QStringLiteral(" لا توجد مهارات مسجلة في معارف في ") + name);
            return;
        }
        const QString question =
            QStringLiteral("سيتم حذف جميع المهارات المسجلة في معارف في %1 لجميع طلاب المدرسة، وعددها %2 مهارة، "
                           "المتقنة منها وغير المتقنة.\nهل تريد المتابعة؟")
                .arg(name)
                .arg(marks);
        // vbDefaultButton2 makes "No" the default, so pressing Enter does not delete.
        if (RtlMsgBox(question, vbYesNo | vbExclamation | vbDefaultButton2, MessageTitle) != vbYes)
            return;
        clearPeriod(*db, m_nextTerm, m_nextPeriod);
    } catch (const zan::db::Error& e) {
        showFailure(QStringLiteral("لم يتم مسح المهارات في %1، ولم يتغير شيء في معارف").arg(name) + u'\n' +
                    e.arabicText());
        return;
    }
    tell(QStringLiteral(" تم مسح جميع المهارات في ") + name);
}

// ---------------------------------------------------------------- pre-filling

void FormPeriodTool::Command2_Click()
{
    const double term = Val(Combo1->Text()), period = Val(Combo2->Text());
    const std::optional<NextPeriod> next = skills::nextPeriod(term, period);
    if (!next)
        return;
    const QString name = next->name;
    PrefillResult result;
    try {
        bar->setValue(0);
        // The maximum is set on every step. Events are let through only every 200 rows and at the
        // end, without user input. With a total of 1000, the window repaints at 200, 400, 600, 800
        // and 1000.
        result = prefillPeriod(*ministry(), int(term), int(period), *next, [this](int done, int total) {
            bar->setMaximum(total);
            bar->setValue(done);
            if (done % 200 == 0 || done == total)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const zan::db::Error& e) {
        // The bar is reset only on failure; after a successful run it stays at its last value.
        bar->setValue(0);
        showFailure(QStringLiteral("لم يتم إصلاح %1، ولم يتغير شيء في معارف").arg(name) + u'\n' + e.arabicText());
        return;
    }
    // NextNotEmpty means the following period already holds marks, so nothing was written to it.
    switch (result.outcome) {
    case PrefillResult::NothingToCopy:
        tell(QStringLiteral(" لايوجد مهارات ") + name);
        break;
    case PrefillResult::NextNotEmpty:
        tell(QStringLiteral(" يستخدم البرنامج قبل إسناد ") + name + QStringLiteral(" في معارف "));
        break;
    case PrefillResult::Written:
        tell(QStringLiteral(" تم إصلاح المهارات إلى متقنين في ") + name + QStringLiteral(" في معارف ويلزم إسنادها "));
        break;
    }
}

}  // namespace zan::skills
