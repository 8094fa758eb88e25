/*
 * A window for entering the skills a student has not mastered in one subject, term and period, and
 * for marking them as mastered again, either for one student or for a checked group. Form_Load
 * points the data controls at the ministry database, loads the skill table, and fills the grade,
 * class, student and subject lists; comboz, fillStudentLists and fillSubjects refill them when the
 * grade or class changes. The fields t1 (student number), t2 and t3 (term and period text) and t4
 * (subject number) hold the current choice. KOK lists the saved skills for that choice again after
 * each change and each save. Saves pass the numbers typed into the 35 boxes, each first checked
 * against the skill table, to skills::saveMarks.
 */
#include "skills/Form2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "skills/followup.h"
#include "skills/skillmarks.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace zan::skills {

using zan::db::Value;
using zan::db::vb::Trim;
using zan::db::vb::Val;
using namespace zan::win;

// Shown when a typed number is not in m_mharat for the grade and subject; numberCheck then empties
// the box.
const QString Form2::NotRegisteredText =
    QStringLiteral("رقم المهاره غير صحيح او  غير مطابق للمهارات المسجلة للمادة فى برنامج معارف");
const QString Form2::NotDigitText = QStringLiteral("ادخل ارقم فقط");
const QString Form2::NoStudentText = QStringLiteral("الرجاء اختيار الطالب من القائمة قبل حفظ المهارات");
const QString Form2::NoCheckedStudentText =
    QStringLiteral("لم يتم اختيار اي طالب، الرجاء تحديد الطلاب من القائمة قبل حفظ المهارات");

namespace {

// The banner's row at the foot of the window.
constexpr int BannerTop = 8800;

const QString WarningTitle = QStringLiteral("تحذير");
const QString NoticeTitle = QStringLiteral("تنبيه");

// A number as the window writes it into its hidden fields: 12, not 12.0.
QString numberText(double v)
{
    // With 'g' and precision 15, integral values print without a decimal part, so 12.0 becomes
    // "12"; t4 holds this text and Val reads it back.
    return QString::number(v, 'g', 15);
}

}  // namespace

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);  // closing unloads; the next showing loads anew
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
}

Form2::~Form2() = default;

// ---------------------------------------------------------------- controls

void Form2::buildControls()
{
    FormBuilder f(this);
    f.form(QStringLiteral("ادخال المهارات غير المتقنه"), 14100, 9350);

    // The selection column on the right: term, period, grade, class, subject.
    Label2 = f.label(QStringLiteral("Label2"), QStringLiteral("الفصل الدراسي"), 12700, 120, 1250);
    Combo3 = f.combo(QStringLiteral("Combo3"), 11900, 120, 750, 315, false);
    Label3 = f.label(QStringLiteral("Label3"), QStringLiteral("الفترة"), 11000, 120, 850);
    Combo4 = f.combo(QStringLiteral("Combo4"), 10200, 120, 750, 315, false);
    // Term and period each offer only "1" and "2" and start on "1", which are the only values
    // termAndPeriod accepts.
    for (ComboBox* c : {Combo3, Combo4}) {
        c->AddItem(QStringLiteral("1"));
        c->AddItem(QStringLiteral("2"));
        c->setCurrentIndex(0);
    }
    Label4 = f.label(QStringLiteral("Label4"), QStringLiteral("الصف"), 12300, 560, 1650);
    Combo1 = f.combo(QStringLiteral("Combo1"), 10000, 560, 2250);
    Label5 = f.label(QStringLiteral("Label5"), QStringLiteral("الفصل"), 12300, 980, 1650);
    Combo2 = f.combo(QStringLiteral("Combo2"), 10000, 980, 2250);
    Label6 = f.label(QStringLiteral("Label6"), QStringLiteral("المادة"), 12300, 1400, 1650);
    Combo5 = f.combo(QStringLiteral("Combo5"), 10000, 1400, 2250, 315, false);

    Check1 = f.check(QStringLiteral("Check1"), QStringLiteral("تفعيل الرصد الجماعي للمهارات"), 10000, 1820, 3950);
    List1 = f.list(QStringLiteral("List1"), 10000, 2220, 3950, 4700, ListBox::Style::Standard, true);
    // List3 sits exactly over List1 and holds the same names; Check1_Click shows one or the other,
    // and List3 is the checkbox list that group saves read.
    List3 = f.list(QStringLiteral("List3"), 10000, 2220, 3950, 4700, ListBox::Style::CheckBox, true);
    List3->hide();
    Command4 = f.button(QStringLiteral("Command4"), QStringLiteral("اختيار الكل"), 12000, 7000, 1950, 380);
    Command5 = f.button(QStringLiteral("Command5"), QStringLiteral("الغاء اختيار الكل"), 10000, 7000, 1950, 380);
    Command8 = f.button(QStringLiteral("Command8"), QStringLiteral("افراغ قائمة الادخال"), 10000, 7420, 3950, 380);

    // The entry column in the middle: the student, the skills not mastered,
    // the description, the 35 skill boxes and the saves.
    Label8 = f.label(QStringLiteral("Label8"), QStringLiteral("اسم الطالب /"), 8600, 120, 1200);
    Label7 = f.label(QStringLiteral("Label7"), QString(), 5400, 120, 3150);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);

    Label10 = f.label(QStringLiteral("Label10"), QStringLiteral(" أرقام المهارات الغير متقنه لدي الطالب"), 5400, 500, 4400);
    List2 = f.list(QStringLiteral("List2"), 5400, 840, 4400, 1450, ListBox::Style::Standard, true);
    QFont large = List2->font();
    large.setBold(true);
    large.setPointSize(12);
    List2->setFont(large);
    // The skill numbers are short, so ten columns let many of them show without scrolling.
    List2->setColumns(10);

    Label9 = f.label(QStringLiteral("Label9"), QStringLiteral("معلومات عن المهارة الغير متقنه"), 5400, 2360, 4400);
    Text2 = f.memo(QStringLiteral("Text2"), 5400, 2700, 4400, 900);
    Label11 = f.label(QStringLiteral("Label11"), QStringLiteral("مهارة اساسية"), 8300, 3620, 1500);
    QPalette red = Label11->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label11->setPalette(red);
    Label11->setFont(bold);
    Label11->hide();

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("ادخل ارقام المهارات "), 5400, 3950, 4400);
    // Seven rows of five, numbered from the top right, row by row.
    for (int i = 0; i < SkillBoxes; ++i) {
        const int row = i / 5, col = i % 5;
        // Example: box 7 is row 1, column 2, so its left is 5400 + 2*900 = 7200 and its top is
        // 4300 + 380 = 4680; column 0 is the rightmost.
        auto* box = f.text(QStringLiteral("Text1_%1").arg(i), 5400 + (4 - col) * 900, 4300 + row * 380, 800, 330);
        box->setAlignment(Qt::AlignCenter);
        Text1[size_t(i)] = box;
        // The index is captured so that all 35 boxes share one pair of handlers.
        connect(box, &TextBox::KeyPress, this, [this, i](int& keyAscii) { Text1_KeyPress(i, keyAscii); });
        connect(box, &TextBox::LostFocus, this, [this, i] { Text1_LostFocus(i); });
    }

    Command2[1] = f.button(QStringLiteral("Command2_1"), QStringLiteral("حفظ المهارات الغير متقنه"), 5400, 7000, 4400, 380);
    Command2[0] = f.button(QStringLiteral("Command2_0"), QStringLiteral("تعديل المهارات الي متقنه"), 5400, 7420, 4400, 380);
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("حفظ المهارت غير المتقنه للطلاب المختارين"), 5400, 7840, 4400, 380);
    Command14 = f.button(QStringLiteral("Command14"), QStringLiteral("تعديل المهارت للطلاب المختارين الي متقنه"), 5400, 8260, 4400, 380);
    // Group saves stay disabled until Check1 turns group entry on; Check1_Click swaps them with
    // Command2.
    Command3->setEnabled(false);
    Command14->setEnabled(false);

    // The left column: the Word forms and the statistics.
    Command7 = f.button(QStringLiteral("Command7"), QStringLiteral("تصدير استمارة متابعة مهارات طالب لـ Word"), 120, 120, 5100, 450);
    Command11 = f.button(QStringLiteral("Command11"), QStringLiteral("تصدير استمارة متابعة مهارات فصل لـ Word النموذج الكامل"), 120,
                       650, 5100, 450);
    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral("تصدير استمارة متابعة مهارات فصل لـ Word النموذج المختصر"), 120,
                      1180, 5100, 450);

    Frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("الرجاء اختيار المواد"), 120, 1750, 5100, 3700);
    List4 = f.in(Frame2).list(QStringLiteral("List4"), 120, 300, 4850, 2300, ListBox::Style::CheckBox);
    Command10 = f.in(Frame2).button(QStringLiteral("Command10"), QStringLiteral("اختيار الكل"), 2600, 2680, 2370, 375);
    Command12 = f.in(Frame2).button(QStringLiteral("Command12"), QStringLiteral("عدم الاختيار"), 120, 2680, 2370, 375);
    Command9 = f.in(Frame2).button(QStringLiteral("Command9"), QStringLiteral("نفذ"), 2600, 3150, 2370, 375);
    Command15 = f.in(Frame2).button(QStringLiteral("Command15"), QStringLiteral("الغاء"), 120, 3150, 2370, 375);
    Frame2->hide();

    Text18 = f.text(QStringLiteral("Text18"), 120, 5500, 600, 315, QStringLiteral("38"));
    Text18->hide();

    Option1 = f.option(QStringLiteral("Option1"), QStringLiteral("على الشاشة"), 2700, 5550, 2500);
    Option2 = f.option(QStringLiteral("Option2"), QStringLiteral("على الطابعة"), 120, 5550, 2500);
    Option1->setChecked(true);
    Command1 = f.button(QStringLiteral("Command1"), QStringLiteral(" احصائية عامة عن المهارات"), 120, 5950, 5100, 450);
    Command13 = f.button(QStringLiteral("Command13"), QStringLiteral("استمارة الطرق العلاجية للمهارات"), 120, 6480, 5100, 450);
    Pb1 = f.progress(QStringLiteral("Pb1"), 120, 7050, 5100, 250);

    // The banner slides in from the left.
    Text3 = f.text(QStringLiteral("Text3"), m_bannerLeft, BannerTop, 8895, 450,
                   QStringLiteral("يجب ان تسند المهارات للفترة المحدده من داخل معارف قبل او بعد ادخال "
                                  "المهارات من برنامج dovoreva"));
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::NoFocus);
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setStyleSheet(QStringLiteral("QLineEdit { background: #008000; color: white; font-weight: bold; border: 0; }"));
    // The whole warning must show on the banner.
    QFont bannerFont = Text3->font();
    bannerFont.setBold(true);
    // The bold font shrinks by half a point until the text fits within the box's width less 12
    // pixels, but never below 6 points, so a very long text cannot make it vanish.
    while (bannerFont.pointSizeF() > 6 &&
           QFontMetrics(bannerFont).horizontalAdvance(Text3->text()) > Text3->width() - 12)
        bannerFont.setPointSizeF(bannerFont.pointSizeF() - 0.5);
    Text3->setFont(bannerFont);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires every 10 ms; each tick moves the banner 100 to the right until its left edge is no
    // longer negative.
    Timer1->setInterval(10);

    // The events.
    connect(Combo1, &ComboBox::Click, this, &Form2::Combo1_Click);
    connect(Combo1, &ComboBox::Change, this, &Form2::Combo1_Change);
    connect(Combo2, &ComboBox::Click, this, &Form2::Combo2_Click);
    connect(Combo3, &ComboBox::Click, this, &Form2::Combo3_Click);
    connect(Combo4, &ComboBox::Click, this, &Form2::Combo4_Click);
    connect(Combo5, &ComboBox::Click, this, &Form2::Combo5_Click);
    connect(List1, &ListBox::Click, this, &Form2::List1_Click);
    connect(List1, &ListBox::DblClick, this, &Form2::List1_DblClick);
    connect(List3, &ListBox::Click, this, &Form2::List3_Click);
    connect(List3, &ListBox::KeyPress, this, &Form2::List3_KeyPress);
    connect(List2, &ListBox::Click, this, &Form2::List2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(Check1, &QCheckBox::toggled, this, &Form2::Check1_Click);
    connect(Command2[0], &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { Command2_Click(1); });
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command14, &QPushButton::clicked, this, &Form2::Command14_Click);
    connect(Command8, &QPushButton::clicked, this, &Form2::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &Form2::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);
    connect(Command11, &QPushButton::clicked, this, &Form2::Command11_Click);
    connect(Command9, &QPushButton::clicked, this, &Form2::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form2::Command10_Click);
    connect(Command12, &QPushButton::clicked, this, &Form2::Command12_Click);
    connect(Command15, &QPushButton::clicked, this, &Form2::Command15_Click);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command13, &QPushButton::clicked, this, &Form2::Command13_Click);
    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
}

// ---------------------------------------------------------------- load

std::shared_ptr<zan::db::Database> Form2::ministry()
{
    // Saves write through Data3's database, the same one KOK reads the saved skills from.
    return Data3.database();
}

bool Form2::Form_Load()
{
    // All three ministry data controls use one file and differ only in their record sources.
    const AppSettings& settings = app().appSettings;
    Data3.databaseName = settings.ministryDbPath;
    Data2.databaseName = settings.ministryDbPath;
    Data4.databaseName = settings.ministryDbPath;
    Data2.recordSource = QStringLiteral("mw_mawaddata");
    Data4.recordSource = QStringLiteral("mad_mhar");
    Data3.recordSource = QStringLiteral("st_mrk_mharat");
    // The statistics open their work tables when they print; nothing here
    // needs them, so a missing file does not keep the window from opening.
    tsgel.databaseName = joinWin(programFolder(), QStringLiteral("irshad\\tolvik.mdb"));

    try {
        // The open and the skill-table load sit in one try: if either fails, the message is shown
        // and false is returned before any list is filled.
        Data3.database();
        Data4.refresh();
        // m_mharat keeps the skill table for the whole showing, so numberCheck and List2_Click
        // look numbers up without querying the database.
        m_mharat.load(Data4.recordset());
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        return false;
    }

    Combo1->Clear();
    Combo2->Clear();
    for (const QString& grade : app().gradeClassNames.gradeNames())
        Combo1->AddItem(grade);
    // The first grade is shown without a click, so comboz is called here to fill its classes,
    // students and subjects.
    Combo1->setText(Combo1->List(0));
    comboz();
    Combo5->setListIndex(0);
    // The grade's first subject becomes current; subjectNumbers(1) gives 0 when the grade has no
    // subjects.
    t4 = numberText(subjectNumbers(1));
    // No student is chosen yet, so KOK only empties List2 and Text2.
    t1 = skills::NoStudent;
    KOK();
    Timer1->start();
    return true;
}

// ---------------------------------------------------------------- grade, class, lists

int Form2::gradeNumber()
{
    // If no grade name matches the text, m_grade keeps the value it had before; because the loop
    // does not stop at a match, a name shared by two grades gives the higher number.
    const QString text = Trim(Combo1->Text());
    const GradeClassNames& names = app().gradeClassNames;
    for (int g = 1; g <= GradeClassNames::MaxGrade; ++g) {
        if (!names.grade(g).isEmpty() && names.grade(g) == text)
            m_grade = g;  // the last grade of that name
    }
    return m_grade;
}

QString Form2::classNumber()
{
    const QString text = Trim(Combo2->Text());
    const int grade = gradeNumber();
    const GradeClassNames& names = app().gradeClassNames;
    for (int c = 1; c <= GradeClassNames::MaxClass; ++c) {
        // Unlike gradeNumber this stops at the first match, and m_class keeps its earlier value
        // when nothing matches.
        if (!names.get(grade, c).isEmpty() && names.get(grade, c) == text) {
            m_class = QString::number(c);
            break;
        }
    }
    return m_class;
}

double Form2::subjectNumbers(int entry) const
{
    // Entries are 1-based; an entry out of range gives 0. For example, Combo5 with no selection
    // (ListIndex -1) asks for entry 0 and so gets 0.
    return entry >= 1 && entry <= m_subjectNumbers.size() ? m_subjectNumbers[entry - 1] : 0;
}

QString Form2::studentListPath() const
{
    const QString cls = Trim(Combo2->Text());
    // The WholeGrade entry opens the whole grade's list file instead of one class's file.
    return joinWin(schoolFolder(), cls == WholeGrade ? gradeListFile(Combo1->Text()) : classListFile(Combo1->Text(), cls));
}

void Form2::comboz()
{
    Combo2->Clear();
    const int grade = gradeNumber();
    for (const QString& cls : app().gradeClassNames.classNames(grade))
        Combo2->AddItem(cls);
    // WholeGrade is added after the first class has been shown, so it is always the last entry and
    // never the starting choice.
    Combo2->setText(Combo2->List(0));
    Combo2->AddItem(WholeGrade);

    fillStudentLists();
    fillSubjects(grade);
    Label11->hide();
}

void Form2::full_list()
{
    fillStudentLists();
    fillSubjects(m_grade);
    Label11->hide();
}

void Form2::fillStudentLists()
{
    List1->Clear();
    List3->Clear();
    Data1.close();
    // Data1 is closed before it is pointed at the new file. On failure it is closed again, so
    // studentNumberOf and studentNumbersOf find it closed and answer NoStudent.
    Data1.databaseName = studentListPath();
    Data1.recordSource = QStringLiteral("NAME");
    try {
        Data1.refresh();
        zan::db::Recordset& rs = Data1.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Field 3 is the name; studentNumberOf reads the student number from field 2 of the
            // same row.
            const QString name = rs.field(3).toText();
            List1->AddItem(name);
            List3->AddItem(name);
        }
    } catch (const zan::db::Error& e) {
        Data1.close();
        List1->Clear();
        List3->Clear();
        showFailure(e.arabicText());
    }
}

void Form2::fillSubjects(int grade)
{
    Combo5->Clear();
    List4->Clear();
    m_subjectNumbers.clear();
    try {
        Data2.refresh();
        zan::db::Recordset& rs = Data2.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // All rows are read and filtered here by grade. Each kept subject's number goes into
            // m_subjectNumbers in the same order as Combo5 and List4, so a list index plus one is
            // its entry.
            if (Val(rs.field(0)) != grade)
                continue;
            m_subjectNumbers.append(Val(rs.field(1)));
            const QString name = rs.field(2).toText();
            Combo5->AddItem(name);
            List4->AddItem(name);
        }
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
    }
}

QString Form2::studentNumberOf(const QString& name)
{
    QString number = skills::NoStudent;
    if (!Data1.isOpen())
        return number;
    const QString wanted = Trim(name);
    try {
        zan::db::Recordset& rs = Data1.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (Trim(rs.field(3).toText()) == wanted) {
                number = rs.field(2).toText();
                break;  // names are unique within one list
            }
        }
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        return skills::NoStudent;
    }
    return number;
}

QStringList Form2::studentNumbersOf(const QStringList& names)
{
    QStringList numbers(names.size(), skills::NoStudent);
    if (!Data1.isOpen() || names.isEmpty())
        return numbers;
    // Reads the recordset only once for all the names, instead of once per name as studentNumberOf
    // would. A repeated name keeps its first row, which is the same row studentNumberOf stops at.
    QHash<QString, QString> byName;  // the first row of each name
    try {
        zan::db::Recordset& rs = Data1.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString name = Trim(rs.field(3).toText());
            if (!byName.contains(name))
                byName.insert(name, rs.field(2).toText());
        }
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        return numbers;
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        numbers[i] = byName.value(Trim(names[i]), skills::NoStudent);
    return numbers;
}

void Form2::chooseStudent(const ListBox* list)
{
    const int index = list->ListIndex();
    Label7->setText(list->Text());
    // With no selection t1 goes back to NoStudent, which blocks single saves and makes KOK list
    // nothing.
    t1 = index >= 0 ? studentNumberOf(list->List(index)) : skills::NoStudent;
}

// ---------------------------------------------------------------- relisting

void Form2::KOK()
{
    List2->Clear();
    Text2->clear();
    t2 = Combo3->Text();
    t3 = Combo4->Text();
    const int term = skills::termOrPeriod(t2), period = skills::termOrPeriod(t3);
    // Nothing is queried without a student and with a term or period other than 1 or 2, but List2
    // and Text2 have already been cleared.
    if (Trim(t1) == skills::NoStudent || term == 0 || period == 0)
        return;
    try {
        Data3.recordSource = skills::notMasteredSql();
        // The query is bound to the student number, the subject number read from t4, the term and
        // the period.
        Data3.params = skills::notMasteredParams({t1, Val(t4), term, period});
        Data3.refresh();
        zan::db::Recordset& rs = Data3.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            List2->AddItem(rs.field(QStringLiteral("mhnum")).toText());
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
    }
}

// ---------------------------------------------------------------- events: boxes

void Form2::Combo1_Click()
{
    comboz();
    Combo5->setListIndex(0);
    t4 = numberText(subjectNumbers(1));
    t1 = skills::NoStudent;
    KOK();
}

void Form2::Combo1_Change()
{
    // The period tool rewrites whole evaluation periods of the school; it is
    // reached only through this code in the grade box.  The code is no
    // grade: the box gives it up at once and names again the grade whose
    // lists the window shows, so that no form or list made afterwards
    // reads the code as a grade.
    if (Combo1->Text() == PeriodToolCode) {
        Combo1->setText(app().gradeClassNames.grade(m_grade));
        app().showWindow(QStringLiteral("FormPeriodTool"));
    }
}

void Form2::Combo2_Click()
{
    fillStudentLists();
    t1 = skills::NoStudent;
    KOK();
}

void Form2::Combo3_Click()
{
    KOK();
}

void Form2::Combo4_Click()
{
    KOK();
}

void Form2::Combo5_Click()
{
    // With no subject selected ListIndex is -1, so entry 0 is asked for and t4 becomes "0".
    t4 = numberText(subjectNumbers(Combo5->ListIndex() + 1));
    KOK();
}

// ---------------------------------------------------------------- events: students

void Form2::List1_Click()
{
    chooseStudent(List1);
    // m_saving is set while groupSave steps through the list; a click then only updates t1 and
    // Label7, so it neither relists nor clears the boxes the save still needs.
    if (!m_saving) {
        KOK();
        emptyBoxes();
    }
    Label11->hide();
}

void Form2::List1_DblClick()
{
    // A double click starts a fresh entry for the student: focus goes to the first box and all
    // boxes are emptied.
    focusBox(0);
    emptyBoxes();
}

void Form2::List3_Click()
{
    chooseStudent(List3);
    if (!m_saving) {
        KOK();
        emptyBoxes();
    }
}

void Form2::List3_KeyPress(int& keyAscii)
{
    // Only Enter (13) is handled: it toggles the check of the current entry, and setting keyAscii
    // to 0 stops the list from handling the key further.
    if (keyAscii != 13)
        return;
    const int i = List3->ListIndex();
    if (i >= 0)
        List3->setSelected(i, !List3->Selected(i));
    keyAscii = 0;
}

void Form2::Command4_Click()
{
    for (int i = 0; i < List3->ListCount(); ++i)
        List3->setSelected(i, true);
    // Moves the current entry to the top, or to no entry when the list is empty.
    List3->setListIndex(List3->ListCount() > 0 ? 0 : -1);
}

void Form2::Command5_Click()
{
    for (int i = 0; i < List3->ListCount(); ++i)
        List3->setSelected(i, false);
    List3->setListIndex(List3->ListCount() > 0 ? 0 : -1);
}

void Form2::Check1_Click()
{
    emptyBoxes();
    focusBox(0);
    const bool group = Check1->isChecked();
    List3->setVisible(group);
    List1->setVisible(!group);
    Command2[0]->setEnabled(!group);
    Command2[1]->setEnabled(!group);
    Command3->setEnabled(group);
    Command14->setEnabled(group);
    // Both lists hold the same names in the same order, so the current student carries over from
    // one list to the other.
    if (group)
        List3->setListIndex(List1->ListIndex());
    else
        List1->setListIndex(List3->ListIndex());
}

// ---------------------------------------------------------------- events: skills

void Form2::List2_Click()
{
    const QString number = List2->Text();
    // The clicked number goes into the first box and is checked there, as if it had been typed.
    Text1[0]->setText(number);
    numberCheck(0);
    const int grade = gradeNumber();
    // Looked up by grade, subject number and skill number; the description fills Text2 and the
    // basic flag shows or hides Label11.
    const skills::MharatTable::Skill skill = m_mharat.lookup(grade, Val(t4), Val(number));
    Text2->setPlainText(skill.description);
    Label11->setVisible(skill.basic);
}

bool Form2::numberCheck(int index)
{
    TextBox* box = Text1[size_t(index)];
    const QString text = box->text();
    // An empty box counts as valid, so untouched boxes never raise the warning.
    if (text.isEmpty())
        return true;
    if (m_mharat.registered(gradeNumber(), Val(t4), Val(text)))
        return true;
    RtlMsgBox(NotRegisteredText, vbCritical | vbMsgBoxSetForeground, WarningTitle);
    box->clear();
    return false;
}

void Form2::Text1_KeyPress(int index, int& keyAscii)
{
    // Called to bring m_grade up to date with the grade box before any number is checked.
    gradeNumber();
    // Digits and Backspace (8) go through unchanged; any key other than Enter is refused with a
    // message.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8)
        return;
    if (keyAscii != 13) {
        MsgBox(NotDigitText);
        keyAscii = 0;
        return;
    }
    keyAscii = 0;
    const bool group = Check1->isChecked();
    const bool typed = !Text1[size_t(index)]->text().isEmpty();
    // In single entry, Enter on an empty box saves. In group entry it only moves on, because group
    // saves are made with the buttons.
    if (!typed && !group) {
        Command2_Click(1);  // Enter on an empty box saves
        return;
    }
    if (typed && !numberCheck(index))
        return;  // stays in the box for a new number
    // Example: Enter in box 34, the last box, goes back to box 0 in group entry and saves in
    // single entry.
    if (index + 1 < SkillBoxes)
        focusBox(index + 1);
    else if (group)
        focusBox(0);
    else
        Command2_Click(1);  // every box used: the entry is complete
}

void Form2::Text1_LostFocus(int index)
{
    // Leaving a box checks its number; a wrong number is reported and the box is emptied.
    numberCheck(index);
}

void Form2::Command8_Click()
{
    emptyBoxes();
    focusBox(0);
}

void Form2::emptyBoxes()
{
    for (TextBox* box : Text1)
        box->clear();
}

void Form2::focusBox(int index)
{
    TextBox* box = Text1[size_t(index)];
    box->setFocus(Qt::OtherFocusReason);
    box->deselect();
}

QList<qint64> Form2::typedSkills()
{
    QList<qint64> skills;
    for (int i = 0; i < SkillBoxes; ++i) {
        // Each box is checked again. A wrong number is reported, emptied and skipped, so one bad
        // box does not stop the other boxes from being saved.
        if (!numberCheck(i))
            continue;
        const QString text = Trim(Text1[size_t(i)]->text());
        if (!text.isEmpty())
            skills << qint64(Val(text));
    }
    return skills;
}

bool Form2::termAndPeriod(int* term, int* period)
{
    t2 = Combo3->Text();
    t3 = Combo4->Text();
    *term = skills::termOrPeriod(t2);
    *period = skills::termOrPeriod(t3);
    // termOrPeriod gives 0 for anything but 1 or 2; a 0 in either box stops the save with this
    // notice.
    if (*term != 0 && *period != 0)
        return true;
    RtlMsgBox(QStringLiteral("الفصل الدراسي والفترة لا تكون الا 1 او 2"), vbExclamation, NoticeTitle);
    return false;
}

// ---------------------------------------------------------------- saves

void Form2::Command2_Click(int index)
{
    // The button's index plus one is the mark: Command2[0] writes Mark(1) and Command2[1] writes
    // Mark(2).
    const auto mark = skills::Mark(index + 1);
    if (Trim(t1) == skills::NoStudent || Trim(t1).isEmpty()) {
        RtlMsgBox(NoStudentText, vbExclamation, NoticeTitle);
        return;
    }
    List2->Clear();
    int term = 0, period = 0;
    if (!termAndPeriod(&term, &period))
        return;
    const QList<qint64> skills = typedSkills();
    try {
        auto db = ministry();
        skills::saveMarks(*db, {t1}, Val(t4), term, period, skills, mark);
    } catch (const zan::db::Error& e) {
        showFailure(e.arabicText());
        KOK();
        return;
    } catch (const skills::InvalidMark&) {
        RtlMsgBox(NoStudentText, vbExclamation, NoticeTitle);
        KOK();
        return;
    }
    emptyBoxes();
    beep();
    KOK();
    // After a save the next student in List1 becomes current, so entry can go on down the class;
    // on the last student the choice stays.
    const int current = List1->ListIndex();
    if (current >= 0 && current < List1->ListCount() - 1)
        List1->setListIndex(current + 1);
    focusBox(0);
}

void Form2::TSG()
{
    groupSave(skills::NotMastered);
}

void Form2::TSG2()
{
    groupSave(skills::Mastered);
}

void Form2::Command3_Click()
{
    TSG();
}

void Form2::Command14_Click()
{
    TSG2();
}

void Form2::groupSave(int mark)
{
    if (List3->checkedCount() == 0) {
        RtlMsgBox(NoCheckedStudentText, vbExclamation, NoticeTitle);
        return;
    }
    int term = 0, period = 0;
    if (!termAndPeriod(&term, &period))
        return;
    const QList<qint64> skills = typedSkills();

    // Each checked student in list order, chosen in turn as the list shows
    // it; the marks of all of them are written together afterwards.
    QList<int> items;
    QStringList numbers;
    // Set while the index moves through the list; every path out of this method resets it.
    m_saving = true;
    for (int j = 0; j < List3->ListCount(); ++j) {
        // Choosing each entry lets List3_Click set t1 through chooseStudent, and the number read
        // below is that t1.
        List3->setListIndex(j);
        if (!List3->Selected(j))
            continue;
        // One checked student without a number stops the whole group before anything is written.
        if (Trim(t1) == skills::NoStudent || Trim(t1).isEmpty()) {
            m_saving = false;
            RtlMsgBox(QStringLiteral("لم يتم العثور على رقم الطالب ") + List3->List(j), vbExclamation, NoticeTitle);
            return;
        }
        items << j;
        numbers << t1;
    }
    try {
        auto db = ministry();
        // One call writes the marks of all chosen students; if it fails, every check stays in
        // place so the group can be saved again.
        skills::saveMarks(*db, numbers, Val(t4), term, period, skills, skills::Mark(mark));
    } catch (const zan::db::Error& e) {
        m_saving = false;
        showFailure(e.arabicText());
        return;
    }
    // Only after the write succeeds are the saved entries unchecked.
    for (int j : items)
        List3->setSelected(j, false);
    m_saving = false;

    beep();
    emptyBoxes();
    List3->setListIndex(List3->ListCount() > 0 ? 0 : -1);
    KOK();
    focusBox(0);
}

// ---------------------------------------------------------------- banner

void Form2::Timer1_Timer()
{
    // The banner stops once its left edge is no longer negative; the timer keeps firing but
    // changes nothing.
    if (m_bannerLeft >= 0)
        return;
    // Example: a left of -250 becomes -150, then -50, then 50, and stops there.
    m_bannerLeft += 100;
    twips::setLeft(Text3, m_bannerLeft);
}

// ---------------------------------------------------------------- Word forms and statistics

// The follow-up forms' buttons are in Form2_followup.cpp, the statistics
// buttons in Form2_statistics.cpp.

}  // namespace zan::skills
