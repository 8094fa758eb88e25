// The teacher reports window (see jdwel.h).
#include "teachers/jdwel.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/output/wordsheet.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "platform/report/control.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"
#include "teachers/timetable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <optional>

namespace zan::teachers {

using db::Value;
using win::RtlMsgBox;

namespace {

// A box of the salary calculator as a whole number: a sign and at most
// nine digits (of either kind), blanks around them allowed.
std::optional<qint64> wholeNumber(const QString& text)
{
    // Examples: " -120 " gives -120; "٣٤" gives 34, since isDigit and digitValue accept any
    // decimal digit. "+" and "--5" give nothing: the first is empty after the sign, and in the
    // second the second minus is no digit. "1,000" and "1234567890" (ten digits) give nothing.
    // Nine digits keep n below 10^9, far inside qint64.
    QString t = db::vb::Trim(text);
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : t) {
        if (!c.isDigit())
            return std::nullopt;
        n = n * 10 + c.digitValue();
    }
    return negative ? -n : n;
}

// Refuses what a box of the calculator holds when it is no whole number.
void refuseNumber(const QString& box, const QString& text)
{
    // Both the box's name and the refused text are shown quoted. Nothing is changed by the
    // message; the callers return or clear after it.
    win::RtlMsgBox(QStringLiteral("لم يحسب شيء: ما كتب في خانة %1 %2 ليس عددا صحيحا، فاكتب فيها عددا صحيحا "
                                  "(تسعة ارقام على الاكثر)")
                       .arg(win::quotedPath(box), win::quotedPath(text)),
                   win::vbOKOnly + win::vbExclamation, userTitle());
}

// The same school.mdb path form9 uses, so both windows work on one school database.
QString schoolDatabase()
{
    return win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
}

void pictureButton(QPushButton* b, const QIcon& icon, const QString& tip)
{
    b->setIcon(icon);
    b->setIconSize(QSize(28, 28));
    b->setToolTip(tip);
}

// Takes the standard icon from the button's own style, then sets the same 28×28 size and tip as
// the icon overload.
void pictureButton(QPushButton* b, QStyle::StandardPixmap icon, const QString& tip)
{
    pictureButton(b, b->style()->standardIcon(icon), tip);
}

}  // namespace

QString jdwel::reportFolder()
{
    // form9 reads its report files from this same folder.
    return win::joinWin(win::programFolder(), QStringLiteral("afrade"));
}

jdwel::jdwel()
{
    setObjectName(windowName());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    f.form(QStringLiteral("تقارير المعلمين"), 9000, 6600);
    cr = new report::ReportControl(this);
    // Order matters: buildFrame2 puts Frame2 inside Frame6, so buildFrame6 must run first. Frame6
    // is created after the face widgets and covers the whole form, so it sits above them when
    // shown.
    buildFace();
    buildFrame6();
    buildFrame2();
    centreOnScreen(this);
}

jdwel::~jdwel() = default;

void jdwel::buildFace()
{
    FormBuilder f(this);
    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("اختر التقرير"), 4200, 150, 4650, 330);
    Label1->setFont(arabicFont(12, true));
    File1 = f.list(QStringLiteral("File1"), 4200, 500, 4650, 4500);
    File1->setFont(arabicFont(14, true));
    Frame1 = f.frame(QStringLiteral("Frame1"), QString(), 4200, 5100, 4650, 750);
    auto in = f.in(Frame1);
    ps = in.option(QStringLiteral("ps"), QStringLiteral("على الشاشة"), 2500, 250, 2000, 360);
    pp = in.option(QStringLiteral("pp"), QStringLiteral("على الطابعة"), 300, 250, 2000, 360);
    ps->setChecked(true);

    // These three face buttons open, in turn, the salary and import panel (Frame6), the export
    // window, and the individual sheets window form9.
    Command8 = f.button(QStringLiteral("Command8"), QStringLiteral("جداول / رواتب /اداء وظيفي"), 300, 500, 3600, 750);
    Command6 = f.button(QStringLiteral("Command6"), QStringLiteral(" word  تصدير الى   "), 300, 1450, 3600, 750);
    Command11 = f.button(QStringLiteral("Command11"), QStringLiteral("تقارير افرادية للمعلمين"), 300, 2400, 3600, 750);
    for (QPushButton* b : {Command8, Command6, Command11})
        b->setFont(arabicFont(12, true));
    Command2 = f.button(QStringLiteral("Command2"), QStringLiteral("طباعة"), 2200, 4350, 1700, 1000);
    pictureButton(Command2, QIcon(pictures::printerIcon(56)), QStringLiteral("طباعة التقرير المختار"));
    Command3 = f.button(QStringLiteral("Command3"), QStringLiteral("رجوع"), 300, 4350, 1700, 1000);
    pictureButton(Command3, QStyle::SP_ArrowForward, QStringLiteral("رجوع الى القائمة الرئيسية"));
    // List1 is never shown. The import observer fills it with the codes and moves its current row
    // to the teacher being copied.
    List1 = f.list(QStringLiteral("List1"), 300, 3300, 1200, 600, ListBox::Style::Standard, true);
    List1->hide();

    connect(File1, &ListBox::Click, this, &jdwel::File1_Click);
    connect(Command2, &QPushButton::clicked, this, &jdwel::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &jdwel::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &jdwel::Command6_Click);
    connect(Command11, &QPushButton::clicked, this, &jdwel::Command11_Click);
    connect(Command8, &QPushButton::clicked, this, &jdwel::Command8_Click);
}

void jdwel::buildFrame6()
{
    FormBuilder f(this);
    Frame6 = f.panel(QStringLiteral("Frame6"), 0, 0, 9000, 6600);
    // The background fill is needed for the back colour to paint and hide the face beneath the
    // panel.
    Frame6->setAutoFillBackground(true);
    win::setBackColor(Frame6, formGreen());
    auto in = f.in(Frame6);

    Frame4 = in.frame(QStringLiteral("Frame4"), QStringLiteral("سلم الرواتب التعلمية"), 150, 100, 8700, 3050);
    Frame4->setFont(arabicFont(12, true));
    auto s = in.in(Frame4);
    Image1 = s.image(QStringLiteral("Image1"), 300, 280, 700, 700);
    Image1->loadPicture(output::LogoFile());
    Label2 = s.label(QStringLiteral("Label2"), QStringLiteral("المستوي"), 7600, 420, 950, 360);
    cmb1 = s.combo(QStringLiteral("cmb1"), 4900, 420, 2600, 360, true);
    cmb1->setFont(arabicFont(12, true));
    setForeColor(cmb1, QColor(0x80, 0x00, 0x80));
    Label3 = s.label(QStringLiteral("Label3"), QStringLiteral("الدرجة"), 3750, 420, 950, 360);
    cmb2 = s.combo(QStringLiteral("cmb2"), 2500, 420, 1150, 360, true);

    static const char* const headings[6] = {"الراتب الاساسي", "النقل", "المجموع", "العلاوة", "التقاعد", "الصافي"};
    // Pointers to the members let the loop assign Text4 to Text9 in heading order.
    TextBox** boxes[6] = {&Text4, &Text5, &Text6, &Text7, &Text8, &Text9};
    for (int i = 0; i < 6; ++i) {
        // Pairs are laid out from right to left, 1400 units apart. For i = 0, left = 8550 − 1400 +
        // 20 = 7170; for i = 5, left = 170. The boxes are read-only, and ratepchek fills them.
        const int left = 8550 - 1400 * (i + 1) + 20;
        Label5[i] = s.label(QStringLiteral("Label5_%1").arg(i), QString::fromUtf8(headings[i]), left, 1080, 1360, 330);
        Label5[i]->setAlignment(Qt::AlignCenter);
        *boxes[i] = s.text(QStringLiteral("Text%1").arg(4 + i), left, 1420, 1360, 380);
        (*boxes[i])->setAlignment(Qt::AlignCenter);
        (*boxes[i])->setReadOnly(true);
    }
    Text10 = s.text(QStringLiteral("Text10"), 150, 1920, 8400, 380);
    Text10->setReadOnly(true);
    Text10->setAlignment(Qt::AlignCenter);
    {
        QPalette pal = Text10->palette();
        pal.setColor(QPalette::Base, QColor(0x00, 0x00, 0x80));
        pal.setColor(QPalette::Text, Qt::white);
        Text10->setPalette(pal);
    }
    Label6 = s.label(QStringLiteral("Label6"), QStringLiteral("سنوات الخدمة"), 7150, 2480, 1400, 360);
    Combo2 = s.combo(QStringLiteral("Combo2"), 6200, 2480, 900, 360, true);
    Label7 = s.label(QStringLiteral("Label7"), QStringLiteral("مكافأة نهاية الخدمة"), 4250, 2480, 1900, 360);
    Text2 = s.text(QStringLiteral("Text2"), 3050, 2480, 1150, 360);
    Label8 = s.label(QStringLiteral("Label8"), QStringLiteral("راتب التقاعد"), 1800, 2480, 1200, 360);
    Text3 = s.text(QStringLiteral("Text3"), 150, 2480, 1600, 360);
    for (TextBox* t : {Text2, Text3}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignCenter);
    }

    Command1 = in.button(QStringLiteral("Command1"), QStringLiteral("تحميل جداول المعلمين من الجدول المدرسي"), 4800,
                         3300, 4050, 750);
    pictureButton(Command1, QStyle::SP_ArrowDown, Command1->text());
    Command4 = in.button(QStringLiteral("Command4"), QStringLiteral("تعديل اسماء المعلمين فى الجدول المدرسي"), 4800,
                         4150, 4050, 750);
    pictureButton(Command4, QStyle::SP_FileDialogContentsView, Command4->text());
    Command5 = in.button(QStringLiteral("Command5"), QStringLiteral("ادخال الدورات والاداء الوظيفي"), 4800, 5000,
                         4050, 750);
    pictureButton(Command5, QStyle::SP_FileDialogInfoView, Command5->text());
    Command7 = in.button(QStringLiteral("Command7"), QStringLiteral("رجوع"), 4800, 5900, 4050, 550);
    pictureButton(Command7, QStyle::SP_ArrowForward, QStringLiteral("رجوع الى نافذة تقارير المعلمين"));
    Frame6->hide();

    connect(cmb1, &ComboBox::Click, this, &jdwel::cmb1_Click);
    connect(cmb2, &ComboBox::Click, this, &jdwel::cmb2_Click);
    connect(Combo2, &ComboBox::Click, this, &jdwel::Combo2_Click);
    // The filter goes on a combo's line edit only if it has one. A double click there recomputes
    // the pay.
    for (ComboBox* c : {cmb1, cmb2})
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &jdwel::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &jdwel::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &jdwel::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &jdwel::Command7_Click);
}

void jdwel::buildFrame2()
{
    // Frame2 is built inside Frame6, so it shows only while the salary panel is shown.
    auto in = FormBuilder(Frame6);
    Frame2 = in.panel(QStringLiteral("Frame2"), 150, 3250, 4500, 3200);
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setAutoFillBackground(true);
    win::setBackColor(Frame2, win::vbColor(0x00E0F0E0));
    auto f = in.in(Frame2);
    Image2 = f.image(QStringLiteral("Image2"), 3550, 150, 850, 850);
    Image2->setPicture(style()->standardPixmap(QStyle::SP_DriveHDIcon));
    Image2->setStretch(false);
    Label4 = f.label(QStringLiteral("Label4"),
                     QStringLiteral("سيقوم البرنامج بسحب  جداول المعلمين من برنامج جداول العرف يجب اولاُ ان يقوم "
                                    "المستخدم بتعديل اسماء المعلمين فى الجدول كما هي في برنامج معارف وذلك لمرة واحده "
                                    "فقط"),
                     150, 80, 3350, 1500);
    Label4->setWordWrap(true);
    setForeColor(Label4, QColor(0x80, 0x00, 0x00));
    text1 = f.label(QStringLiteral("text1"), QStringLiteral(" "), 150, 1600, 4200, 330);
    Label9 = f.label(QStringLiteral("Label9"), QStringLiteral("اختر الجدول"), 2950, 1960, 1400, 380);
    Combo1 = f.combo(QStringLiteral("Combo1"), 650, 1960, 2200, 380, true);
    PB = f.progress(QStringLiteral("PB"), 150, 2390, 4200, 240);
    Command9 = f.button(QStringLiteral("Command9"), QStringLiteral("موافق"), 2350, 2700, 1400, 440);
    Command10 = f.button(QStringLiteral("Command10"), QStringLiteral("الغاء"), 750, 2700, 1400, 440);

    // Frame3 has Frame2's full size at its origin, so when shown it covers the table picker with
    // the list of names that were not found.
    Frame3 = f.panel(QStringLiteral("Frame3"), 0, 0, 4500, 3200);
    Frame3->setFrameShape(QFrame::Box);
    Frame3->setAutoFillBackground(true);
    win::setBackColor(Frame3, win::vbColor(0x00E0F0E0));
    auto g = f.in(Frame3);
    Label10 = g.label(QStringLiteral("Label10"), QStringLiteral("اسماء المعلمين الذين لم تنقل جداولهم"), 150, 80,
                      4200, 360);
    Label10->setFont(arabicFont(12, true));
    List2 = g.list(QStringLiteral("List2"), 150, 480, 4200, 1800);
    Label11 = g.label(QStringLiteral("Label11"), QStringLiteral("قد تحتاج الى تعديل اسماهم كما هي فى معارف"), 150,
                      2320, 4200, 360);
    setForeColor(Label11, QColor(0x80, 0x00, 0x00));
    Command12 = g.button(QStringLiteral("Command12"), QStringLiteral("خروج"), 150, 2720, 1400, 420);
    Frame3->hide();
    Frame2->hide();

    connect(Command9, &QPushButton::clicked, this, &jdwel::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &jdwel::Command10_Click);
    connect(Command12, &QPushButton::clicked, this, &jdwel::Command12_Click);
}

bool jdwel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (cmb1->lineEdit() && watched == cmb1->lineEdit())
            cmb1_DblClick();
        else if (cmb2->lineEdit() && watched == cmb2->lineEdit())
            cmb2_DblClick();
    }
    // The filter never consumes an event. After the recompute, the double click still reaches the
    // combo.
    return QWidget::eventFilter(watched, event);
}

void jdwel::closeEvent(QCloseEvent* event)
{
    // An import under way finishes before the window can go.
    if (m_importing) {
        // The import calls processEvents for each teacher, so a close can arrive mid-import.
        // Ignoring it keeps the form, which is deleted on close, alive while importTimetable still
        // uses its widgets.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- load

void jdwel::Form_Load()
{
    Data5.databaseName = schoolDatabase();
    Data5.recordSource = QStringLiteral("jdwel");
    // The four timetable bindings stay disabled and read-only until openTimetable points them at
    // the timetable file.
    for (db::DataControl* d : {&Data1, &Data2, &Data3, &Data4}) {
        d->enabled = false;
        d->readOnly = true;
    }

    FileListBox files;
    files.setPattern(reportPattern());
    files.setPath(reportFolder());
    File1->Clear();
    for (const QString& name : files.files())
        File1->AddItem(name);
    if (File1->ListCount() > 0)
        File1->setListIndex(0);

    // The salary section.
    cmb1->Clear();
    cmb2->Clear();
    // Grades 1 to 25 are the starting list. cmb1_Click later refills it to the chosen level's step
    // count.
    for (int g = 1; g <= 25; ++g)
        cmb2->AddItem(QString::number(g));
    cmb2->setListIndex(0);
    for (const core::TeacherLevel& level : core::teacherLevels())
        cmb1->AddItem(level.entry);
    cmb1->setListIndex(0);
    Combo2->Clear();
    for (int y = 1; y <= 40; ++y)
        Combo2->AddItem(QString::number(y));
    Combo2->setText(QStringLiteral("1"));
    text1->setText(QStringLiteral(" "));
    // The last step: the salary boxes and the service-end boxes are computed for the starting
    // level, grade "1" and one year.
    ratepchek();
}

// ---------------------------------------------------------------- reports

void jdwel::File1_Click()
{
    cr->setReportFileName(win::joinWin(reportFolder(), File1->Text()));
}

void jdwel::Command2_Click()
{
    // Same settings as form9::PRN, but with no table staged. The report reads school.mdb as it
    // stands.
    if (ps->isChecked()) {
        cr->setDestination(report::ReportControl::ToWindow);
        cr->setWindowLeft(0);
        cr->setWindowTop(-5);
    } else if (pp->isChecked()) {
        cr->setDestination(report::ReportControl::ToPrinter);
    }
    cr->setDataFiles(0, schoolDatabase());
    cr->setWindowState(report::ReportControl::Maximized);
    cr->setAction(1);
}

void jdwel::Command3_Click()
{
    // Only hides: the window stays loaded, and form9 centres on it while it is visible.
    hide();
}

void jdwel::Command6_Click()
{
    app().showWindow(QStringLiteral("export2"));
}

void jdwel::Command11_Click()
{
    app().showWindow(QStringLiteral("form9"));
}

void jdwel::Command8_Click()
{
    // raise() keeps Frame6 above the face widgets even after other stacking changes.
    Frame6->show();
    Frame6->raise();
}

void jdwel::Command7_Click()
{
    // Frame2 is hidden too, so the next show of Frame6 does not bring back a half-finished import
    // panel.
    Frame2->hide();
    Frame6->hide();
}

void jdwel::Command4_Click()
{
    // The import panel is hidden before the other window opens.
    Frame2->hide();
    app().showWindow(QStringLiteral("TASHEH"));
}

void jdwel::Command5_Click()
{
    Frame2->hide();
    app().showWindow(QStringLiteral("maxwell"));
}

// ---------------------------------------------------------------- import

bool jdwel::openTimetable()
{
    const QString path = app().appSettings.timetableDb();
    const QString native = win::nativePath(path);
    // An empty path, or a path that is not an existing file, stops here with the path quoted in
    // the message. No binding is touched.
    if (path.isEmpty() || !QFileInfo(native).isFile()) {
        RtlMsgBox(QStringLiteral("لم يوجد ملف قاعدة بيانات الجدول المدرسي %1\nاختر الملف الصحيح من نافذة الضبط "
                                 "(ربط جدول العرف بالبرنامج) ثم حاول مرة اخرى")
                      .arg(win::quotedPath(path)),
                  win::vbOKOnly + win::vbExclamation, userTitle());
        return false;
    }
    const QString tables[4] = {QStringLiteral("TECH"), QStringLiteral("SDBSBBDD"), QStringLiteral("SQD"),
                               QStringLiteral("SDBMNTBC")};
    db::DataControl* bindings[4] = {&Data1, &Data2, &Data3, &Data4};
    try {
        // Data1 to Data4 are bound to TECH, SDBSBBDD, SQD and SDBMNTBC in that order. If any
        // refresh throws, all four are closed, so none is left open on the file.
        for (int i = 0; i < 4; ++i) {
            bindings[i]->databaseName = path;
            bindings[i]->recordSource = tables[i];
            bindings[i]->enabled = true;
            bindings[i]->refresh();
        }
    } catch (const db::Error& e) {
        closeTimetable();
        win::showFailure(QStringLiteral("تعذرت قراءة قاعدة بيانات الجدول المدرسي") + QLatin1Char('\n') + e.arabicText(),
                         userTitle());
        return false;
    }
    return true;
}

void jdwel::closeTimetable()
{
    // The name correction changes the same file; nothing is held open on it.
    for (db::DataControl* d : {&Data1, &Data2, &Data3, &Data4})
        d->close();
}

void jdwel::Command1_Click()
{
    // Cleared first, so a failure leaves the picker empty rather than holding an older list.
    Combo1->Clear();
    if (!openTimetable())
        return;
    QStringList tables;
    try {
        tables = timetableList(*Data4.database());
    } catch (const db::Error& e) {
        closeTimetable();
        win::showFailure(QStringLiteral("تعذرت قراءة قاعدة بيانات الجدول المدرسي") + QLatin1Char('\n') + e.arabicText(),
                         userTitle());
        return;
    }
    // Closed right after the list is read, so nothing holds the timetable file while the panel
    // waits for a choice.
    closeTimetable();
    for (const QString& t : tables)
        Combo1->AddItem(t);
    // Frame3 is hidden so that the picker, not the last import's results, is what shows.
    Frame3->hide();
    Frame2->show();
    Frame2->raise();
    if (Combo1->ListCount() > 0)
        Combo1->setText(Combo1->List(0));
}

void jdwel::setImporting(bool on)
{
    m_importing = on;
    // While importing, this disables every control that could start another import, hide the
    // panels, open another window or change the salary boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command4, Command5, Command7, Command9, Command10,
                                                      Combo1, Frame4})
        w->setEnabled(!on);
    // The override cursor is stacked. Command9_Click turns importing on once, and turns it off
    // once on either path, so each wait cursor is restored exactly once.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void jdwel::Command9_Click()
{
    // This guard stops a second import started from within processEvents during the first.
    if (m_importing)
        return;
    List2->Clear();
    text1->show();
    PB->setValue(0);
    // The timetable is opened before setImporting, so a failure here leaves nothing to undo.
    if (!openTimetable())
        return;
    setImporting(true);
    ImportResult result;
    bool ok = true;
    try {
        Data5.databaseName = schoolDatabase();
        Data5.recordSource = QStringLiteral("jdwel");
        // Data5 is refreshed before and after importTimetable, so it shows the rows the import
        // writes.
        Data5.refresh();
        ImportObserver observer;
        observer.started = [this](const QStringList& codes) {
            List1->Clear();
            for (const QString& c : codes)
                List1->AddItem(c);
            // Example: 12 codes give a maximum of 12, and teacher index 11 sets the value to 12.
            // With no codes the maximum is 1 and the bar stays at 0.
            PB->setMaximum(qMax(1, int(codes.size())));  // an empty TECH has nothing to count
            PB->setValue(0);
        };
        observer.teacher = [this](int index, const QString& name) {
            text1->setText(QStringLiteral("يقوم البرنامج بنقل جدول المعلم") + QStringLiteral("/") + name);
            List1->setCurrentRow(index);
            PB->setValue(qMin(PB->maximum(), index + 1));
            QCoreApplication::processEvents();
        };
        result = importTimetable(*Data1.database(), *Data5.database(), Combo1->Text(), observer);
        Data5.refresh();
    } catch (const db::Error& e) {
        // The catch undoes the importing state, the bindings and the progress display itself. ok
        // then skips the success path below.
        ok = false;
        setImporting(false);
        closeTimetable();
        text1->hide();
        PB->setValue(0);
        win::showFailure(QStringLiteral("تعذر نقل جداول المعلمين، وبقيت الجداول المنقولة سابقا كما هي")
                             + QLatin1Char('\n') + e.arabicText(),
                         userTitle());
    }
    if (!ok)
        return;
    setImporting(false);
    closeTimetable();
    win::beep();
    text1->hide();
    PB->setValue(0);
    // List2 holds the names importTimetable reports in notFound.
    for (const QString& name : result.notFound)
        List2->AddItem(name);
    if (result.skippedLessons > 0) {
        RtlMsgBox(QStringLiteral("لم تنقل %1 من حصص الجدول لان رقم الحصة فيها ليس من 1 الى 35").arg(result.skippedLessons),
                  win::vbOKOnly + win::vbExclamation, userTitle());
    }
    // If every teacher was found, the import panel closes. Otherwise Frame3 covers it with the
    // unfound names until Command12 closes both.
    if (List2->ListCount() == 0) {
        Frame2->hide();
    } else {
        Frame3->show();
        Frame3->raise();
    }
}

void jdwel::Command10_Click()
{
    Frame2->hide();
}

void jdwel::Command12_Click()
{
    Frame3->hide();
    Frame2->hide();
}

// ---------------------------------------------------------------- salary

void jdwel::cmb1_Click()
{
    const int at = cmb1->ListIndex();
    // An index outside the level list falls back to 25 grades. Example: a level with 10 steps
    // refills grades 1 to 10. The grade is then reset to "1" and the pay recomputed.
    const int steps = at >= 0 && at < core::teacherLevels().size() ? core::teacherLevels()[at].steps : 25;
    cmb2->Clear();
    for (int g = 1; g <= steps; ++g)
        cmb2->AddItem(QString::number(g));
    cmb2->setText(QStringLiteral("1"));
    ratepchek();
}

void jdwel::cmb1_DblClick()
{
    ratepchek();
}

void jdwel::cmb2_Click()
{
    ratepchek();
}

void jdwel::cmb2_DblClick()
{
    ratepchek();
}

void jdwel::Combo2_Click()
{
    kkk();
}

void jdwel::ratepchek()
{
    // The steps are the scale's rule on any whole-number grade: the list
    // only fills the box.  A grade that is no whole number changes nothing.
    const std::optional<qint64> grade = wholeNumber(cmb2->Text());
    // On a bad grade the boxes keep their previous values, and kkk and Text10 are not updated
    // either.
    if (!grade) {
        refuseNumber(QStringLiteral("الدرجة"), cmb2->Text());
        return;
    }
    const QList<core::TeacherLevel>& levels = core::teacherLevels();
    int level = -1;
    // Matched on exact entry text, with no break, so among duplicate entries the last one wins.
    // Typed text that matches no entry leaves the six boxes unchanged, while kkk and Text10 still
    // run.
    for (int i = 0; i < levels.size(); ++i)
        if (levels[i].entry == cmb1->Text())
            level = i;
    if (level >= 0) {
        const core::TeacherPay pay = core::teacherPay(levels[level], *grade);
        Text4->setText(Value(pay.basic).toText());
        Text5->setText(Value(pay.transport).toText());
        // The total is computed here from basic plus transport. Example: basic 500 and transport
        // 50 show 550.
        Text6->setText(Value(pay.basic + pay.transport).toText());
        Text7->setText(QString::number(levels[level].increment));
        Text8->setText(Value(pay.pension).toText());
        Text9->setText(Value(pay.net).toText());
    }
    kkk();
    Text10->setText(QStringLiteral("هذا راتب معلم في ") + cmb1->Text() + QStringLiteral("  علي الدرجة   ")
                    + cmb2->Text());
}

void jdwel::kkk()
{
    // No years chosen yet (the box is filled last at load): nothing to show.
    const std::optional<qint64> years = wholeNumber(Combo2->Text());
    if (!years) {
        Text3->setText(QString());
        Text2->setText(QString());
        // An empty box clears silently. Only non-empty text that is not a whole number is refused
        // with the message.
        if (!db::vb::Trim(Combo2->Text()).isEmpty())
            refuseNumber(QStringLiteral("سنوات الخدمة"), Combo2->Text());
        return;
    }
    // The basic pay is read back from Text4. If that text is not a whole number (for example while
    // it is still empty), 0 is used.
    const qint64 basic = wholeNumber(Text4->text()).value_or(0);
    const core::ServiceEnd end = core::serviceEnd(*years, basic);
    // When serviceEnd gives no pension, Text3 is left empty; the reward is always shown.
    Text3->setText(end.pension ? Value(*end.pension).toText() : QString());
    Text2->setText(Value(end.reward).toText());
}

}  // namespace zan::teachers
