/*
 * Builds the main window, runs its load and lays it out whenever its size changes. The constructor
 * creates every child control but opens nothing; Form_Load must follow. Form_Load opens the nine
 * ministry bindings and points the six school bindings, then fills the application object's grade
 * names, class names and code lookups. Problems that need not stop the program go through note()
 * into m_notes, and showLoadNotes() shows them in one message at the end of the load. Positions
 * are in twips: Form_Resize re-places the toolbar, progress bar, panel and background, and Timer1
 * pulses the rebuild icon while RebuildPending. Form_Unload is guarded by m_ending, so the close
 * box, the exit icon and a failed load all end the program only once.
 */
#include "core/mune.h"

#include "core/about.h"
#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/formbuilder.h"
#include "core/gradenames.h"
#include "core/pictures.h"
#include "core/reportpanel.h"
#include "core/schoolfiles.h"
#include "core/settings.h"
#include "platform/report/control.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace zan {

using db::Value;

namespace {

// Geometry of the toolbar as designed.
constexpr int kToolbarHeight = 975;
constexpr int kIconTop = 120;
constexpr int kIconSide = 795;
constexpr int kSettingsIconWidth = 915;
constexpr int kSmallIconSide = 695;
// Timer1_Timer moves the rebuild icon by this many twips on each tick, while it swaps between the
// 795 and 695 sides.
constexpr int kPulseStep = 50;

struct IconSpec {
    // A pointer to the mune field that receives the created icon, so the constructor's one loop
    // fills all eleven named members and toolbarIcons() reads them back in the same order.
    ImageBox* mune::*member;
    const char* name;
    const char* toolTip;
    const char* caption;  // drawn under the pictogram
    pictures::Pictogram pictogram;
    QRgb tint;
    // Width in twips; only the settings icon is wider (915) than the square side.
    int width;
};

// The toolbar from right to left; k-th entry sits at Left = W - 1000 k.
const IconSpec kIcons[] = {
    {&mune::Image11, "Image11", "اعادة بناء الملفات", "اعادة بناء", pictures::Pictogram::Rebuild, 0xef6c00, kIconSide},
    {&mune::Image00, "Image00", "تقارير المعلمين", "المعلمين", pictures::Pictogram::Teacher, 0x1565c0, kIconSide},
    {&mune::Image22, "Image22", "تقارير الطلاب", "الطلاب", pictures::Pictogram::Report, 0x00897b, kIconSide},
    {&mune::Image33, "Image33", "جمعيات+لجان الاختبارات", "الجمعيات", pictures::Pictogram::Groups, 0x6a1b9a,
     kIconSide},
    {&mune::Image88, "Image88", "مهارات الصفوف الاولية", "المهارات", pictures::Pictogram::Skills, 0xf9a825, kIconSide},
    {&mune::Image44, "Image44", "غياب الطلاب", "الغياب", pictures::Pictogram::Absence, 0xc62828, kIconSide},
    {&mune::Image55, "Image55", "تجديد أرقام  هواتف الطلاب  وتواريخ انتهاء اقامة اطلاب المقيمين", "الهواتف",
     pictures::Pictogram::Phone, 0x2e7d32, kIconSide},
    {&mune::Image66, "Image66", "الضبط", "الضبط", pictures::Pictogram::Settings, 0x546e7a, kSettingsIconWidth},
    {&mune::Image77, "Image77", "حول البرنامج", "حول", pictures::Pictogram::About, 0x0277bd, kIconSide},
    {&mune::Image111, "Image111", "ورقة متابعة", "متابعة", pictures::Pictogram::FollowUp, 0x795548, kIconSide},
    {&mune::Image99, "Image99", "خروج", "خروج", pictures::Pictogram::Exit, 0xb71c1c, kIconSide},
};

// At most this many notes are listed; the rest are counted in one extra line.
constexpr int kShownNotes = 12;

}  // namespace

QString mune::ordinaryEdition()
{
    return QStringLiteral("الاصدار الخامس والخمسون ");
}

QString mune::adultEdition()
{
    return QStringLiteral("الاصدارالخامس والخمسون خاص لتعليم الكبار للمرحلة الابتدائية ");
}

// Creates the controls with fixed twip geometry; no database is touched here, so Form_Load must be
// called before the bindings are used.
mune::mune()
{
    setObjectName(QStringLiteral("mune"));
    setLayoutDirection(Qt::RightToLeft);
    win::setBackColor(this, Qt::white);
    // Maximized; the screen's free area stands in where no window manager
    // maximizes it.
    setWindowState(Qt::WindowMaximized);
    // With no primary screen the window falls back to 800 by 600 pixels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    else
        resize(800, 600);

    const FormBuilder f(this);
    // The background starts with no size; Form_Load and Form_Resize give it its place under the
    // toolbar.
    mm = f.image(QStringLiteral("mm"), 0, 0, 0, 0);
    mm->setStretch(true);

    // The toolbar is laid out for a 12000-twip width until Form_Resize re-places it from the real
    // width.
    Frame1 = f.panel(QStringLiteral("Frame1"), 0, 0, 12000, kToolbarHeight);
    win::setBackColor(Frame1, Qt::white);
    const FormBuilder toolbar = f.in(Frame1);

    int k = 1;
    for (const IconSpec& spec : kIcons) {
        // With k counting from 1, Image11 lands at 12000 - 1000 = 11000 and Image99, the eleventh,
        // at 1000.
        ImageBox* icon = toolbar.image(QString::fromLatin1(spec.name), 12000 - 1000 * k, kIconTop, spec.width, kIconSide);
        icon->setToolTip(QString::fromUtf8(spec.toolTip));
        icon->setCursor(Qt::PointingHandCursor);
        icon->setPicture(pictures::toolbarIcon(spec.pictogram, QString::fromUtf8(spec.caption), QColor(spec.tint),
                                               QSize(2 * win::twipsToPx(spec.width), 2 * win::twipsToPx(kIconSide))));
        // Each member pointer is only set here, so the connect calls below must stay after this
        // loop.
        this->*spec.member = icon;
        ++k;
    }
    connect(Image11, &ImageBox::Click, this, &mune::Image11_Click);
    connect(Image00, &ImageBox::Click, this, &mune::Image00_Click);
    connect(Image22, &ImageBox::Click, this, &mune::Image22_Click);
    connect(Image33, &ImageBox::Click, this, &mune::Image33_Click);
    connect(Image88, &ImageBox::Click, this, &mune::Image88_Click);
    connect(Image44, &ImageBox::Click, this, &mune::Image44_Click);
    connect(Image55, &ImageBox::Click, this, &mune::Image55_Click);
    connect(Image66, &ImageBox::Click, this, &mune::Image66_Click);
    connect(Image77, &ImageBox::Click, this, &mune::Image77_Click);
    connect(Image111, &ImageBox::Click, this, &mune::Image111_Click);
    connect(Image99, &ImageBox::Click, this, &mune::Image99_Click);

    // Zero-sized and hidden; the rebuild writes its progress into it, and its Change signal copies
    // that text into the caption.
    Label4 = toolbar.label(QStringLiteral("Label4"), QString(), 0, 0, 0, 0);
    Label4->hide();
    connect(Label4, &Label::Change, this, &mune::Label4_Change);

    // Hidden until the rebuild shows it; the rebuild host sets its maximum.
    bar = f.progress(QStringLiteral("bar"), 1000, 8200, 10000, 300);
    bar->setTextVisible(true);
    bar->setMinimum(0);
    bar->setValue(0);
    bar->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks every 300 ms, but only while enterRebuildPending() or a failed rebuild has started it.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &mune::Timer1_Timer);

    cr = new report::ReportControl(this);
    cr->setObjectName(QStringLiteral("cr"));

    // Raised so that, once shown, the panel is drawn above the background picture.
    Frame2 = app().createReportPanel(*this);
    Frame2->hide();
    Frame2->raise();
}

mune::~mune() = default;

QList<db::DataControl*> mune::ministryControls()
{
    // The order must match the table list in openMinistryControls(), which pairs controls[i] with
    // tables[i]; adding a binding means adding its table at the same index.
    return {&Data1, &Data3, &Data4, &bata1, &bata2, &bata3, &student, &talim, &waz};
}

QList<db::DataControl*> mune::schoolControls()
{
    return {&moalm, &master, &Data2, &Data5, &Data6, &Data7};
}

// Data1's database; openMinistryControls() gives all nine ministry bindings the same path.
std::shared_ptr<db::Database> mune::ministryDb()
{
    return Data1.database();
}

std::shared_ptr<db::Database> mune::schoolDb()
{
    return Data2.database();
}

QList<ImageBox*> mune::toolbarIcons() const
{
    QList<ImageBox*> icons;
    for (const IconSpec& spec : kIcons)
        icons << this->*spec.member;
    return icons;
}

QList<ImageBox*> mune::pendingHiddenIcons() const
{
    return {Image00, Image22, Image33, Image66, Image88};
}

void mune::note(const QString& text)
{
    // Notes collect until showLoadNotes() shows and clears them.
    m_notes << text;
}

// ---------------------------------------------------------------- load

bool mune::Form_Load()
{
    const QString folder = win::programFolder();

    // 1. The report panel's first touches.
    Frame2->clearGradeTabs();

    // 2. One running copy (the start-up window asked already, before it
    // wrote anything; asking again costs nothing).
    if (!app().singleInstanceCheck()) {
        // Form_Unload ends the program; returning false tells the caller to stop.
        Form_Unload();
        return false;
    }

    // 3. The settings as the start-up window wrote them.
    try {
        // A settings file that cannot be read is fatal: the failure is shown in Arabic and the
        // program ends.
        app().appSettings = readAppSettings(folder);
    } catch (const SettingsError& e) {
        win::showFailure(e.arabicText(), userTitle());
        Form_Unload();
        return false;
    }
    const AppSettings& settings = app().appSettings;

    // 4. The ministry database.
    if (!openMinistryControls()) {
        Form_Unload();
        return false;
    }

    // 5. The school folder's databases.
    pointSchoolControls();

    // 6. The user's report templates.
    if (!File1->setPath(win::joinWin(folder, QStringLiteral("REPORT\\")))) {
        // A missing REPORT folder costs only the group templates, so it becomes a note instead of
        // ending the load.
        note(QStringLiteral("المجلد REPORT غير موجود في مجلد البرنامج (%1)، فلن تظهر النماذج الجماعية")
                 .arg(win::quotedPath(win::nativePath(win::joinWin(folder, QStringLiteral("REPORT"))))));
    }

    // 7. Working databases never built: the rebuild is the only way on.
    const QFileInfo asc(win::nativePath(win::joinWin(schoolFolder(), QStringLiteral("asc.mdb"))));
    // Without asc.mdb in the school folder, the window enters RebuildPending and only the rebuild
    // and the windows that do not need the working databases stay available.
    if (!(asc.isFile() && asc.fileName() == QLatin1String("asc.mdb")))
        enterRebuildPending();

    // 8. The panel's subject logic for the first mode.
    m_panelMode = PanelMode::Grade1;
    // Adult-education schools take the panel's other subject logic.
    if (app().schoolSettings.isAdult())
        cheklel();
    else
        chek();

    // 9. The background picture; a blank path means none.
    const QString picture = settings.picture();
    // A blank picture path skips loading; a failed load keeps the window usable and records why.
    if (QString why; !picture.isEmpty() && !mm->loadPicture(win::nativePath(picture), &why)) {
        note(QStringLiteral("تعذر تحميل صورة الخلفية %1: %2، ويمكن اختيار صورة اخرى من نافذة الضبط")
                 .arg(win::quotedPath(win::nativePath(picture)), why));
    }
    {
        // The background starts 480 twips down and is 1000 twips shorter than the window.
        const int W = win::pxToTwips(width()), H = win::pxToTwips(height());
        twips::setGeometry(mm, 0, 480, W, H - 1000);
    }

    // 10. The edition of the school's kind.
    if (!app().schoolSettings.isAdult()) {
        m_edition = ordinaryEdition();
    } else {
        m_edition = adultEdition();
        Frame2->adaptForAdultEducation();
    }
    // The About window may not exist yet; its edition label is set only when it does.
    if (About* about = app().about())
        about->Label1->setText(m_edition);

    // 11. The caption with the school's name.
    m_schoolName.clear();
    // The school name comes from the first record of sch_school1; an empty table leaves it blank,
    // and a database error becomes a note.
    try {
        Data3.refresh();
        db::Recordset& rs = Data3.recordset();
        if (!rs.eof())
            m_schoolName = rs.field(QStringLiteral("schoolname")).toText();
    } catch (const db::Error& e) {
        note(e.arabicText());
    }
    setWindowTitle(MainCaption());

    // 12.-15. Names and codes.
    app().gradeClassNames.clear();
    app().codes = CodeLookups{};
    readGradeNames();
    // readClassNames() sets m_hasUpperGrades, which fillPanelGrades() reads, so these calls must
    // keep this order.
    readClassNames();
    fillPanelGrades();
    readCodeLookups();

    // Notes are shown before the first layout so that every problem of the load is told at once.
    showLoadNotes();
    Form_Resize();
    return true;
}

namespace {

// True only when the stored path fills the whole record width, starts with the ministry folder,
// and that folder plus the school's file name would not fit. Any settings error gives false, so
// the extra hint is left out.
bool ministryDbPathWasCut(const QString& stored)
{
    const QString path = win::trimBlanks(stored);
    if (path.size() < AppSettings::MinistryDbPathWidth)
        return false;
    try {
        const QString folder = readMinistryFolder(win::programFolder());
        const QString file = Form123::databaseFileFor(app().appSettings.schoolKey());
        return path.startsWith(folder) && folder.size() + file.size() > AppSettings::MinistryDbPathWidth;
    } catch (const SettingsError&) {
        return false;
    }
}

}  // namespace

// Every binding gets the same path and non-exclusive access; Data3 is also read-only. The first
// binding that fails to refresh aborts the whole open.
bool mune::openMinistryControls()
{
    const QString path = app().appSettings.ministryDbPath;
    const QStringList tables{
        QStringLiteral("sch_start1"), QStringLiteral("sch_school1"), QStringLiteral("em_empolyee"),
        QStringLiteral("st_sofoof"),  QStringLiteral("st_fosool"),   QStringLiteral("tarmeez"),
        QStringLiteral("st_student"), QStringLiteral("em_taalemia"), QStringLiteral("em_wazefiah"),
    };
    const QList<db::DataControl*> controls = ministryControls();
    for (int i = 0; i < controls.size(); ++i) {
        controls[i]->databaseName = path;
        controls[i]->recordSource = tables[i];
        controls[i]->exclusive = false;
    }
    Data3.readOnly = true;
    try {
        for (db::DataControl* c : controls)
            c->refresh();
    } catch (const db::Error& e) {
        QString text = QStringLiteral("تعذر فتح قاعدة بيانات معارف للمدرسة، ولا يعمل البرنامج بدونها") + QLatin1Char('\n')
                       + e.arabicText();
        // The record keeps 49 characters of the path: say so when the path
        // the start-up chose (the ministry data folder and the school's file
        // name) was longer, so that the stored one is not the real path.
        if (ministryDbPathWasCut(path))
            text += QLatin1Char('\n')
                    + QStringLiteral("المسار %1 مقطوع عند 49 حرفا، فانقل مجلد معارف الى مسار اقصر").arg(win::quotedPath(path));
        // All nine are closed, not just the failed one, so no binding is left open on a database
        // the program will not use.
        for (db::DataControl* c : controls)
            c->close();
        win::showFailure(text, userTitle());
        return false;
    }
    return true;
}

// Only names are set and nothing is opened, because asc.mdb may not exist before the first
// rebuild; the rebuild host calls this again after replacing the files.
void mune::pointSchoolControls()
{
    const QString school = schoolFolder();
    const QString schoolDb = win::joinWin(school, QStringLiteral("school.mdb"));
    moalm.databaseName = schoolDb;
    moalm.recordSource = QStringLiteral("سجل الموظفين");
    master.databaseName = win::joinWin(school, QStringLiteral("asc.mdb"));
    master.recordSource = QStringLiteral("name");
    Data2.databaseName = schoolDb;
    Data2.recordSource = QStringLiteral("تنسيق");
    Data5.databaseName = schoolDb;
    Data5.recordSource = QStringLiteral("تقارير مختلفة");
    Data6.databaseName = schoolDb;
    Data6.recordSource = QStringLiteral("FOSEL");
    Data7.databaseName = schoolDb;
    Data7.recordSource = QStringLiteral("مرتبات");
}

void mune::readGradeNames()
{
    try {
        // The callback lets the reader add its own notes on bad rows without stopping.
        zan::readGradeNames(bata1.recordset(), app().gradeClassNames, [this](const QString& t) { note(t); });
    } catch (const db::Error& e) {
        note(e.arabicText());
    }
}

void mune::readClassNames()
{
    // Reset first so that a database error leaves the school treated as having no upper grades.
    m_hasUpperGrades = false;
    try {
        m_hasUpperGrades = zan::readClassNames(bata2.recordset(), app().gradeClassNames, [this](const QString& t) { note(t); });
    } catch (const db::Error& e) {
        note(e.arabicText());
    }
}

void mune::fillPanelGrades()
{
    const GradeClassNames& names = app().gradeClassNames;
    // With upper grades the panel lists every grade name and then fills its combos.
    if (m_hasUpperGrades) {
        const QStringList grades = names.gradeNames();
        for (const QString& grade : grades)
            Frame2->addGrade(grade);
        if (!grades.isEmpty())
            Frame2->showGradeName(grades.first());
        comboz();
        return;
    }
    // Starts at MaxGrade so any named grade lowers it; if no grade has a name it stays MaxGrade,
    // as firstGrade() documents.
    m_firstGrade = GradeClassNames::MaxGrade;
    bool anyNamed = false;
    for (int g = 1; g <= GradeClassNames::MaxGrade; ++g) {
        if (names.grade(g).isEmpty())
            continue;
        anyNamed = true;
        Frame2->addGrade(names.grade(g));
        // Only grades up to GradeTabs have a tab to show; higher grades are added by name only.
        if (g <= ReportPanel::GradeTabs)
            Frame2->showGradeTab(g);
        if (g < m_firstGrade)
            m_firstGrade = g;
    }
    // This runs even when no grade is named, so the panel then shows MaxGrade's empty name.
    Frame2->showGradeName(names.grade(m_firstGrade));
    if (!anyNamed) {
        note(QStringLiteral("لا يوجد في جدول الصفوف (st_sofoof) صف له اسم وفصول، فلن تظهر الصفوف في التقارير حتى تصلح في معارف"));
        return;
    }
    // Only the six tabs of grades 1 to 6 exist; a lowest grade above them
    // selects none.
    Frame2->selectGradeTab(m_firstGrade);
}

void mune::readCodeLookups()
{
    CodeLookups& codes = app().codes;
    struct Row {
        qint64 group;
        qint64 code;
        QString text;
    };
    QList<Row> rows;
    try {
        db::Recordset& rs = bata3.recordset();
        // Rows with a Null no2 have no code and are skipped; no1 is the group and name1 the text.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const Value no2 = rs.field(QStringLiteral("no2"));
            if (no2.isNull())
                continue;
            rows.append({rs.field(QStringLiteral("no1")).toInt(), no2.toInt(), rs.field(QStringLiteral("name1")).toText()});
        }
    } catch (const db::Error& e) {
        note(e.arabicText());
    }

    // Groups 17 and 27 each fill two lookups, for students and staff or for main and minor
    // specialisations.
    const struct {
        int group;
        CodeLookup* lookup;
        const char* meaning;
    } walks[] = {
        {17, &codes.nationalityNames, "جنسيات الطلاب"},
        {27, &codes.staff.specialisation, "التخصصات"},
        {16, &codes.staff.qualification, "المؤهلات"},
        {91, &codes.skillSectionNames, "مجالات المهارات"},
        {44, &codes.staff.job, "الوظائف"},
        {17, &codes.staff.nationality, "جنسيات الموظفين"},
        {46, &codes.staff.countryOfQualification, "دول المؤهل"},
        {27, &codes.staff.minorSpecialisation, "التخصصات الفرعية"},
        {9, &codes.staff.district, "الاحياء"},
        {2, &codes.staff.city, "المدن"},
        {15, &codes.staff.maritalStatus, "الحالة الاجتماعية"},
    };
    for (const auto& walk : walks) {
        for (const Row& row : rows) {
            if (row.group != walk.group)
                continue;
            // set() refuses a code beyond the lookup's bound; the row is then noted and dropped,
            // and the rest still load.
            if (!walk.lookup->set(row.code, row.text)) {
                note(QStringLiteral("الرمز %1 (%2) من المجموعة %3 في جدول الرموز (tarmeez) خارج الحدود 0 الى %4 لـ%5، فلم يؤخذ")
                         .arg(row.code)
                         .arg(row.text)
                         .arg(walk.group)
                         .arg(walk.lookup->bound())
                         .arg(QString::fromUtf8(walk.meaning)));
            }
        }
    }
    // These two entries are fixed here, not read from tarmeez.
    codes.staff.educational.set(1, QStringLiteral("نعم"));
    codes.staff.educational.set(2, QStringLiteral(" لا "));
}

void mune::showLoadNotes()
{
    if (m_notes.isEmpty())
        return;
    // For example, 15 notes show 12 lines plus "و 3 ملاحظات اخرى من النوع نفسه".
    QStringList shown = m_notes.mid(0, kShownNotes);
    if (m_notes.size() > kShownNotes)
        shown << QStringLiteral("و %1 ملاحظات اخرى من النوع نفسه").arg(m_notes.size() - kShownNotes);
    const QString text = QStringLiteral("يعمل البرنامج مع الملاحظات التالية:") + QLatin1Char('\n')
                         + QStringLiteral("- ") + shown.join(QStringLiteral("\n- "));
    // Cleared before the dialog so a later call shows nothing again.
    m_notes.clear();
    win::RtlMsgBox(text, win::vbOKOnly + win::vbExclamation, userTitle());
}

// ---------------------------------------------------------------- caption

QString mune::MainCaption() const
{
    // Title, one blank, edition, six blanks, then the school name.
    return About::productTitle() + QLatin1Char(' ') + m_edition + QString(6, QLatin1Char(' ')) + m_schoolName;
}

void mune::Label4_Change()
{
    // Twelve blanks separate the rebuild's progress text from the normal caption.
    setWindowTitle(MainCaption() + QString(12, QLatin1Char(' ')) + Label4->text());
}

// ---------------------------------------------------------------- layout

void mune::Form_Resize()
{
    // For a 12000-twip width, the bar is 10000 twips wide and icon k again sits at 12000 - 1000 k.
    const int W = win::pxToTwips(width());
    const int H = win::pxToTwips(height());
    twips::setGeometry(Frame1, 0, 0, W, kToolbarHeight);
    twips::setTop(bar, H - 800);
    // A window narrower than the bar's margins gives it no width at all.
    twips::setWidth(bar, qMax(0, W - 2000));
    int k = 1;
    for (ImageBox* icon : toolbarIcons())
        twips::setLeft(icon, W - 1000 * k++);
    const QRect panel = twips::geometry(Frame2);
    // The panel keeps its size and is centred in the window.
    twips::setGeometry(Frame2, (W - panel.width()) / 2, (H - panel.height()) / 2, panel.width(), panel.height());
    const QRect back = twips::geometry(mm);
    // At heights of 1001 twips or less, H - 1000 would leave no room, so the background keeps its
    // old height.
    twips::setGeometry(mm, 0, 480, W, H > 1001 ? H - 1000 : back.height());
    const int statusHeight = StatusBar1->sizeHint().height();
    // The status bar is placed in pixels along the bottom edge.
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void mune::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Layout follows every resize, including the one from the maximized state.
    Form_Resize();
}

// ---------------------------------------------------------------- rebuild state

void mune::enterRebuildPending()
{
    // Hides the five icons whose windows need the working databases and starts the pulse.
    m_rebuildPending = true;
    for (ImageBox* icon : pendingHiddenIcons())
        icon->hide();
    Timer1->start();
}

void mune::leaveRebuildPending()
{
    m_rebuildPending = false;
    Timer1->stop();
    // The pulse may have left the icon small or moved, so it is put back at full size in the
    // rightmost slot.
    twips::setGeometry(Image11, win::pxToTwips(width()) - 1000, kIconTop, kIconSide, kIconSide);
    for (ImageBox* icon : pendingHiddenIcons())
        icon->show();
}

void mune::Timer1_Timer()
{
    // The icon swells and shrinks about one centre line; the small one sits
    // 50 twips left of the big one's place.
    const QRect g = twips::geometry(Image11);
    // From the start at (x, 120, 795), ticks give (x-50, 170, 695), then (x, 70, 795), then (x-50,
    // 120, 695), and so on. After the first tick both sizes share a vertical centre of 467.5
    // twips.
    if (g.width() != kIconSide) {
        twips::setGeometry(Image11, g.x() + kPulseStep, kIconTop - kPulseStep, kIconSide, kIconSide);
    } else {
        twips::setGeometry(Image11, g.x() - kPulseStep, g.y() + kPulseStep, kSmallIconSide, kSmallIconSide);
    }
}

// ---------------------------------------------------------------- toolbar

void mune::Image00_Click()
{
    // Opens by name through the application's registry; an unregistered name opens nothing.
    app().showWindow(QStringLiteral("jdwel"));
}

void mune::Image22_Click()
{
    // The student reports are in the report panel, not in a separate window.
    Frame2->Image22_Click();
}

void mune::Image33_Click()
{
    app().showWindow(QStringLiteral("Form6"));
}

void mune::Image88_Click()
{
    app().showWindow(QStringLiteral("Form2"));
}

void mune::Image44_Click()
{
    app().showWindow(QStringLiteral("geab"));
}

void mune::Image55_Click()
{
    app().showWindow(QStringLiteral("kdmat"));
}

void mune::Image66_Click()
{
    app().showWindow(QStringLiteral("Form1"));
}

void mune::Image77_Click()
{
    app().showWindow(QStringLiteral("About"));
}

void mune::Image111_Click()
{
    app().showWindow(QStringLiteral("Form111"));
}

void mune::Image99_Click()
{
    // The exit icon ends the program the same way closing the window does.
    Form_Unload();
}

void mune::chek()
{
    Frame2->chek();
}

void mune::cheklel()
{
    Frame2->cheklel();
}

void mune::comboz()
{
    Frame2->comboz();
}

// ---------------------------------------------------------------- end

void mune::Form_Unload()
{
    // The close box, the exit icon, a failed load and the rebuild can all get here; m_ending makes
    // only the first call end the program and stop the pulse.
    if (m_ending)
        return;
    m_ending = true;
    Timer1->stop();
    app().endProgram();
}

void mune::closeEvent(QCloseEvent* event)
{
    // The close is accepted at once; ending the program closes every other window with it.
    event->accept();
    Form_Unload();
}

}  // namespace zan
