/*
 * A settings window that works on the ministry database, the program's settings, the student
 * records and the group files on a floppy disk. Compaction takes two steps: Command8 writes a
 * compacted copy to the scratch file and records a stamp of the source, and Command9 puts that
 * copy in the source's place only if the stamp still matches. Both steps unbind the main window's
 * ministry data controls first and bind them again afterwards. Form_Load fills the fields from the
 * settings files. The window ignores close requests until Command4 sets m_unloading.
 */
#include "core/form1.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"
#include "core/pictures.h"
#include "core/schoolfiles.h"
#include "core/settings.h"
#include "platform/db/db.h"
#include "platform/win/dialogs.h"
#include "platform/win/files.h"
#include "platform/win/fileset.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

namespace zan {

using db::Value;
using win::RtlMsgBox;

namespace {

// The window's size in twips. At 15 twips to a pixel, 10800 by 8700 is 720 by 580 pixels, and the
// help panel Frame3 covers exactly this area.
constexpr int kWidth = 10800;
constexpr int kHeight = 8700;
constexpr int kFrameLine = 10;  // pixels of the dark frame around the window

// The wait pointer while the window works; the normal one again when the
// work ends, however it ends.
class Hourglass {
public:
    // The override cursor is pushed here and popped in the destructor, so an exception thrown out
    // of the work still restores the pointer.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden so that each push is matched by exactly one restore.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Every settings text goes through db::vb::Trim before it is shown or saved.
QString trimmed(const QString& s)
{
    return db::vb::Trim(s);
}

// A field that holds nothing: Null, or the empty text.
bool isEmptyField(const Value& v)
{
    // A number, zero included, counts as a value; only Null and a Text value of length 0 count as
    // empty.
    return v.isNull() || (v.type() == Value::Type::Text && v.toText().isEmpty());
}

void tell(const QString& text)
{
    // Every warning of the window uses this form: an exclamation icon, one OK button and the user
    // title.
    RtlMsgBox(text, win::vbOKOnly + win::vbExclamation, userTitle());
}

}  // namespace

// ---------------------------------------------------------------- texts

QString Form1::sizeText(qint64 bytes)
{
    // Whole hundredths of a megabyte, written as a number is: no trailing
    // zeros, a zero before the point, a blank where a sign would stand.
    const qint64 hundredths = qMax<qint64>(0, bytes) / 10000;
    // A megabyte here is 1,000,000 bytes, that is 10,000 bytes a hundredth. For example, 1,234,567
    // bytes give 123 hundredths, shown as " 1.23 MB", and 4,999 bytes give " 0 MB".
    QString number = QString::number(hundredths / 100);
    if (const qint64 cents = hundredths % 100; cents != 0) {
        // The fraction is padded to two digits, so 5 hundredths read ".05" and not ".5".
        QString fraction = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        // Since cents is not zero, at most one trailing zero can occur: 150 hundredths give "50",
        // cut to " 1.5 MB".
        if (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        number += QLatin1Char('.') + fraction;
    }
    return QLatin1Char(' ') + number + QStringLiteral(" MB");
}

QString Form1::scratchFile()
{
    // A fixed Windows path. Callers turn it into a native path before touching the file, and
    // Command8 refuses to compact when the ministry database is this very file.
    return QStringLiteral("C:\\MAAR95\\MAR.MDB");
}

QStringList Form1::floppyFiles()
{
    // The three group files, always copied together as one set between the school folder and the
    // floppy.
    return {QStringLiteral("gma.mdb"), QStringLiteral("gma1.mdb"), QStringLiteral("gma2.mdb")};
}

// ---------------------------------------------------------------- the window

Form1::Form1()
{
    setObjectName(QStringLiteral("Form1"));
    // Together with closeEvent, the window is destroyed only through Command4, so each showing
    // builds it again from scratch.
    setAttribute(Qt::WA_DeleteOnClose);
    // No caption bar, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(arabicFont(10));

    // FormBuilder takes every position and size in twips; f.form sets the caption and the window
    // size.
    FormBuilder f(this);
    f.form(QStringLiteral("الضبط"), kWidth, kHeight);
    auto button = [](const FormBuilder& in, const char* name, const QString& caption, int left, int top, int width,
                     int height) {
        return in.button(QString::fromLatin1(name), caption, left, top, width, height);
    };
    auto heading = [](const FormBuilder& in, const char* name, const QString& caption, int left, int width) {
        // Headings share one row (top 300, height 300) inside their frame, in bold.
        Label* l = in.label(QString::fromLatin1(name), caption, left, 300, width, 300);
        l->setFont(arabicFont(10, true));
        return l;
    };
    auto value = [](const FormBuilder& in, const char* name, int left, int width, int height) {
        // Values sit below the headings, from top 660. AlignAbsolute keeps them on the right even
        // though the window is laid out right to left.
        Label* l = in.label(QString::fromLatin1(name), QString(), left, 660, width, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        l->setWordWrap(true);
        // Paths and sizes are Latin text, so they use a Latin face rather than arabicFont.
        l->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        return l;
    };

    // Compaction.
    Frame1 = f.frame(QStringLiteral("Frame1"), QStringLiteral("ازالة الفراغات من قاعدة المعلومات"), 300, 240, 10200, 2640);
    // f.in gives a builder whose coordinates are relative to the frame.
    const FormBuilder compaction = f.in(Frame1);
    // The source frame stands on the right and the target frame on the left, following the
    // right-to-left reading order.
    Frame4 = compaction.frame(QStringLiteral("Frame4"), QStringLiteral("الملف المصدر"), 5160, 300, 4920, 1440);
    Frame5 = compaction.frame(QStringLiteral("Frame5"), QStringLiteral("الملف الهدف"), 120, 300, 4920, 1440);
    const FormBuilder source = f.in(Frame4);
    Label3 = heading(source, "Label3", QStringLiteral("اسم الملف"), 1560, 3240);
    Label4 = heading(source, "Label4", QStringLiteral("الحجم"), 120, 1320);
    // L2 shows the ministry database path, which ministryNative reads, and l4 its size. Label2 and
    // Label1 show the same for the compacted copy.
    L2 = value(source, "L2", 1560, 3240, 660);
    l4 = value(source, "l4", 120, 1320, 300);
    const FormBuilder target = f.in(Frame5);
    Label5 = heading(target, "Label5", QStringLiteral("اسم الملف"), 1560, 3240);
    Label6 = heading(target, "Label6", QStringLiteral("الحجم"), 120, 1320);
    Label2 = value(target, "Label2", 1560, 3240, 660);
    Label1 = value(target, "Label1", 120, 1320, 300);
    Command8 = button(compaction, "Command8", QStringLiteral("ازالة الفراغات من قاعدة المعلومات"), 5160, 1860, 4920, 600);
    Command9 = button(compaction, "Command9", QStringLiteral("استبدل القاعدة بعد ازالة الفراغ"), 120, 1860, 4920, 600);
    // Replacing is offered only after a successful compaction enables this button.
    Command9->setEnabled(false);

    // Settings.
    Frame2 = f.frame(QStringLiteral("Frame2"), QStringLiteral("اعدادات البرنامج"), 300, 3000, 10200, 3780);
    const FormBuilder settings = f.in(Frame2);
    Text1 = settings.text(QStringLiteral("Text1"), 4200, 360, 5880, 375);
    Command2 = button(settings, "Command2", QStringLiteral("تعديل خلفية البرنامج"), 2160, 360, 1920, 375);
    Command3 = button(settings, "Command3", QStringLiteral("حفظ  تعديل الخلفية"), 120, 360, 1920, 375);
    // Saving is enabled only once Command2 has shown a valid new picture.
    Command3->setEnabled(false);
    Text2 = settings.text(QStringLiteral("Text2"), 4200, 900, 5880, 375);
    Command12 = button(settings, "Command12", QStringLiteral("ربط جدول العرف بالبرنامج"), 120, 900, 3960, 375);
    Command1 = button(settings, "Command1", QStringLiteral("الاعداد قبل ادخال نتيجة اخر العام للصفوف الاولية"), 5160, 1500,
                      4920, 720);
    Command10 = button(settings, "Command10", QStringLiteral("التعبئة التلقائية لبيانات هوية الطالب في معارف "), 840, 1500,
                       4200, 720);
    Command11 = button(settings, "Command11", QStringLiteral("؟"), 120, 1500, 600, 720);
    Command11->setFont(arabicFont(14, true));
    // The runs of blanks in this caption make CommandButton wrap it onto separate lines.
    Command5 = button(settings, "Command5",
                      QStringLiteral("                 اعادة تشغيل البرنامج  لتعـــديل                  نوع التقويم  "
                                     "لتعليم كبار او عام"),
                      5160, 2400, 4920, 1080);
    Label7 = settings.label(QStringLiteral("Label7"), QStringLiteral("اكتب اسم المرشد الطلابي"), 840, 2400, 4200, 300);
    Label7->setFont(arabicFont(10, true));
    Text3 = settings.text(QStringLiteral("Text3"), 840, 2760, 4200, 375);
    // Image2 acts as the save button for the counsellor name typed into Text3; the icon is drawn
    // at its own size.
    Image2 = settings.image(QStringLiteral("Image2"), 180, 2700, 540, 480);
    Image2->setStretch(false);
    Image2->setPicture(pictures::saveIcon(32));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("حفظ اسم المرشد الطلابي"));
    for (TextBox* t : {Text1, Text2})
        t->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    // Floppy copies.
    Frame6 = f.frame(QStringLiteral("Frame6"), QStringLiteral("ملفات المجموعات على الديسك"), 300, 6900, 10200, 1560);
    const FormBuilder floppy = f.in(Frame6);
    Command6 = button(floppy, "Command6", QStringLiteral("تحميل ملفات الجمعيات والارشاد ولجان الاختبارات من الديسك"), 5160,
                      420, 4920, 840);
    Command7 = button(floppy, "Command7", QStringLiteral("ارسال ملفات الجمعيات والارشاد ولجان الاختبارات الي الديسك"), 1560,
                      420, 3480, 840);
    Command4 = button(floppy, "Command4", QStringLiteral("خروج"), 120, 420, 1320, 840);
    Command4->setFont(arabicFont(11, true));

    // The help picture, hidden, over everything.
    Frame3 = f.panel(QStringLiteral("Frame3"), 0, 0, kWidth, kHeight);
    win::setBackColor(Frame3, Qt::white);
    Image1 = f.in(Frame3).image(QStringLiteral("Image1"), 0, 0, kWidth, kHeight);
    Image1->setStretch(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Frame3->hide();

    // Each button's clicked signal goes to the handler with the matching name.
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Form1::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &Form1::Command12_Click);
    connect(Image1, &ImageBox::Click, this, &Form1::Image1_Click);
    connect(Image2, &ImageBox::Click, this, &Form1::Image2_Click);

    // Centring happens after the form has its size, so the window's full area is known.
    centreOnScreen(this);
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // A pen is centred on its path, so the rectangle is inset by half the pen width to keep the
    // whole 10-pixel line inside the window. On a 720 by 580 window the rectangle is (5,5,710,570)
    // and the stroke covers pixels 0 to 719.
    const int half = kFrameLine / 2;
    // Square caps and a miter join give the frame sharp corners.
    p.setPen(QPen(win::vbColor(0x00004000), kFrameLine, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(half, half, width() - kFrameLine, height() - kFrameLine));
}

// Every close request is refused unless Command4_Click set m_unloading just before calling
// close().
void Form1::closeEvent(QCloseEvent* event)
{
    // Only "خروج" closes the window.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

QString Form1::ministryNative() const
{
    // The path comes from L2, the path Form_Load showed, not from the settings held in memory.
    return win::nativePath(L2->text());
}

// ---------------------------------------------------------------- load

void Form1::Form_Load()
{
    const QString folder = win::programFolder();
    // What zan.ini holds now, not only what is in memory.
    try {
        // If the file cannot be read, the settings already in memory stay as they were; the error
        // is shown and the window goes on loading.
        app().appSettings = readAppSettings(folder);
    } catch (const SettingsError& e) {
        tell(e.arabicText());
    }
    const AppSettings& settings = app().appSettings;
    Text1->setText(trimmed(settings.picturePath));
    Text2->setText(trimmed(settings.timetableDbPath));
    L2->setText(trimmed(settings.ministryDbPath));
    const QFileInfo ministry(ministryNative());
    // Only a regular file gets a size. Otherwise the size field is left empty and a warning is
    // shown, but the window still opens.
    if (ministry.isFile()) {
        l4->setText(sizeText(ministry.size()));
    } else {
        l4->setText(QString());
        tell(QStringLiteral("قاعدة بيانات معارف للمدرسة غير موجودة:") + QLatin1Char('\n') + win::quotedPath(ministry.filePath()));
    }
    // This leaves the compaction part in its starting state, the same state offerCompaction sets.
    Label2->setText(QString());
    Label1->setText(QString());
    Command9->setEnabled(false);
    Command8->setEnabled(true);
    // The counsellor name comes from the school settings already in memory; they are not read
    // again here.
    Text3->setText(trimmed(app().schoolSettings.counsellorName));
}

// ---------------------------------------------------------------- settings

bool Form1::settingsSave()
{
    // The settings in memory are the base, and only the two path fields are replaced.
    const QString folder = win::programFolder();
    AppSettings s = app().appSettings;
    s.picturePath = trimmed(Text1->text());
    s.timetableDbPath = trimmed(Text2->text());
    // A path cut to its field would name another file.
    const struct {
        const QString& value;
        int width;
        const char* what;
    } fields[] = {
        {s.picturePath, AppSettings::PicturePathWidth, "مسار صورة الخلفية"},
        {s.timetableDbPath, AppSettings::TimetableDbPathWidth, "مسار قاعدة بيانات برنامج العرف"},
    };
    for (const auto& field : fields) {
        if (field.value.size() > field.width) {
            tell(QStringLiteral("لم تحفظ الاعدادات: %1 اطول من %2 حرفا، فانقل الملف الى مسار اقصر:")
                     .arg(QString::fromUtf8(field.what))
                     .arg(field.width)
                 + QLatin1Char('\n') + win::quotedPath(field.value));
            return false;
        }
    }
    try {
        // The file is read back after writing so that memory holds what the file holds. If the
        // write succeeds but the read throws, app().appSettings keeps its earlier value and false
        // is returned.
        writeAppSettings(folder, s);
        app().appSettings = readAppSettings(folder);
    } catch (const SettingsError& e) {
        tell(QStringLiteral("لم تحفظ الاعدادات") + QLatin1Char('\n') + e.arabicText());
        return false;
    }
    return true;
}

void Form1::Command2_Click()
{
    // An empty result means the dialog was cancelled.
    const QString chosen = win::OpenDialog(QStringLiteral("اختر صورة  خلفية لبرنامج dovoreva"),
                                           QStringLiteral("*.jpg;*.bmp|*.jpg;*.bmp"));
    if (chosen.isEmpty())
        return;
    QPixmap picture;
    // The picture is checked before anything changes, so Text1 and the main window only ever
    // receive a picture that can be shown.
    if (QString why; !readPicture(chosen, &picture, &why)) {
        tell(QStringLiteral("تعذر عرض الصورة:") + QLatin1Char('\n') + win::quotedPath(chosen) + QLatin1Char('\n') + why);
        return;
    }
    Text1->setText(chosen);
    // The main window shows the new background at once, placed 480 twips from the top and 1000
    // twips shorter than the window. It is only saved when Command3 is pressed.
    if (mune* main = app().mainWindow()) {
        main->mm->setPicture(picture);
        twips::setGeometry(main->mm, 0, 480, win::pxToTwips(main->width()), win::pxToTwips(main->height()) - 1000);
    }
    Command3->setEnabled(true);
}

void Form1::Command3_Click()
{
    // Any failure is reported inside settingsSave, so its result is not needed here.
    settingsSave();
}

void Form1::Command12_Click()
{
    const QString chosen = win::OpenDialog(QStringLiteral("اختر ملف قاعدة البيانات لبرنامج العرف"),
                                           QStringLiteral("vbwintbl.mdb|vbwintbl.mdb"));
    if (chosen.isEmpty())
        return;
    // The chosen path is saved at once. If saving fails, Text2 still shows the path that was not
    // stored.
    Text2->setText(chosen);
    settingsSave();
}

void Form1::Image2_Click()
{
    const QString folder = win::programFolder();
    // <key>.ini is named with the key in lower case, whatever zan.ini holds.
    const QString key = app().appSettings.schoolKey().toLower();
    try {
        // The school settings are read from disk first, so all fields except the name are written
        // back as the file holds them. Memory is updated before the write, so a failed write still
        // leaves memory matching the disk.
        SchoolSettings s = readSchoolSettings(folder, key);
        app().schoolSettings = s;
        // A name that is too long is cut to its field width rather than refused, unlike the paths
        // in settingsSave.
        s.counsellorName = trimmed(Text3->text()).left(SchoolSettings::CounsellorNameWidth);
        writeSchoolSettings(folder, key, s);
        app().schoolSettings = readSchoolSettings(folder, key);
    } catch (const SettingsError& e) {
        tell(QStringLiteral("لم يحفظ اسم المرشد الطلابي") + QLatin1Char('\n') + e.arabicText());
        return;
    }
    // The name shown is the one read back, so a cut name appears cut.
    Text3->setText(trimmed(app().schoolSettings.counsellorName));
    RtlMsgBox(QStringLiteral("تحتاج لاعادة بناء الملفات"), win::vbOKOnly, userTitle());
}

void Form1::Command5_Click()
{
    // The file is named with the school key in lower case, as in Image2_Click.
    const QString path = schoolSettingsPath(win::programFolder(), app().appSettings.schoolKey().toLower());
    // A file that is already missing only earns a warning, and the program still ends. When
    // removal fails, the program keeps running and nothing changes.
    if (!QFileInfo(path).isFile()) {
        tell(QStringLiteral("ملف اعدادات المدرسة غير موجود (حذف من قبل)، وستطرح اسئلة المدرسة عند التشغيل القادم:")
             + QLatin1Char('\n') + win::quotedPath(path));
    } else if (QString reason; !win::removeFile(path, &reason)) {
        tell(QStringLiteral("تعذر حذف ملف اعدادات المدرسة، فلم يتغير شيء:") + QLatin1Char('\n') + reason);
        return;
    }
    RtlMsgBox(QStringLiteral(" سوف اقوم بغلق البرنامج حتي لاتحصل اي مشاكل ارجو من المستخدم الكريم اعادة تشغيله مرة اخري"),
              win::vbOKOnly + win::vbCritical, QStringLiteral("انتبـــه"));
    app().endProgram();
}

void Form1::Command11_Click()
{
    // The help picture TT.gif is read from the program folder. If it cannot be read, the panel
    // stays hidden.
    const QString path = win::nativePath(win::joinWin(win::programFolder(), QStringLiteral("TT.gif")));
    QPixmap picture;
    if (QString why; !readPicture(path, &picture, &why)) {
        tell(QStringLiteral("تعذر عرض صورة شرح التعبئة التلقائية من مجلد البرنامج:") + QLatin1Char('\n')
             + win::quotedPath(path) + QLatin1Char('\n') + why);
        return;
    }
    Image1->setPicture(picture);
    // raise() puts the panel above the frames, which were created before it.
    Frame3->show();
    Frame3->raise();
}

void Form1::Image1_Click()
{
    Frame3->hide();
}

void Form1::Command4_Click()
{
    // Closed, the window is destroyed: its next showing loads it anew.
    m_unloading = true;
    close();
}

// ---------------------------------------------------------------- compaction

void Form1::detachMinistry()
{
    // Each ministry data control loses its database name and is refreshed, so none of them names
    // the ministry file while it is compacted or replaced.
    if (mune* main = app().mainWindow()) {
        for (db::DataControl* c : main->ministryControls()) {
            c->databaseName.clear();
            c->refresh();
        }
    }
}

void Form1::attachMinistry()
{
    try {
        // The settings are read again so that the path bound below is the one zan.ini holds now.
        // On failure, the path in memory is used.
        app().appSettings = readAppSettings(win::programFolder());
    } catch (const SettingsError& e) {
        tell(e.arabicText());
    }
    mune* main = app().mainWindow();
    if (!main)
        return;
    // Every binding is named first: one that cannot open now opens at its
    // next use.
    for (db::DataControl* c : main->ministryControls())
        c->databaseName = app().appSettings.ministryDbPath;
    try {
        // The first refresh that throws stops the loop, and its error is shown.
        for (db::DataControl* c : main->ministryControls())
            c->refresh();
    } catch (const db::Error& e) {
        tell(QStringLiteral("تعذر فتح قاعدة بيانات معارف من جديد") + QLatin1Char('\n') + e.arabicText());
    }
}

Form1::Stamp Form1::stampOf(const QString& nativePath)
{
    // A missing file gives a default Stamp. Two missing files therefore compare equal in Command9.
    Stamp s;
    const QFileInfo fi(nativePath);
    if (!fi.isFile())
        return s;
    s.size = fi.size();
    s.modified = fi.lastModified().toMSecsSinceEpoch();
    QFile f(nativePath);
    if (f.open(QIODevice::ReadOnly))
        s.header = f.read(100);  // the engine's change counter lies in it
    return s;
}

void Form1::offerCompaction()
{
    Label2->setText(QString());
    Label1->setText(QString());
    Command9->setEnabled(false);
    Command8->setEnabled(true);
}

void Form1::Command8_Click()
{
    // Every check below returns before any binding is touched or any file is written.
    const QString source = ministryNative();
    if (!QFileInfo(source).isFile()) {
        tell(QStringLiteral("قاعدة بيانات معارف للمدرسة غير موجودة، فلا يمكن ازالة الفراغات منها:") + QLatin1Char('\n')
             + win::quotedPath(source));
        return;
    }
    const QString scratch = win::nativePath(scratchFile());
    // The scratch file's folder must already exist; it is never created here.
    const QString scratchFolder = QFileInfo(scratch).absolutePath();
    if (!QFileInfo(scratchFolder).isDir()) {
        tell(QStringLiteral("المجلد C:\\MAAR95 غير موجود، وفيه تكتب النسخة بعد ازالة الفراغات:") + QLatin1Char('\n')
             + win::quotedPath(scratchFolder));
        return;
    }
    // canonicalFilePath is empty for a file that does not exist, so this matches only when the
    // scratch file exists and is the ministry database itself.
    if (QFileInfo(scratch).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        tell(QStringLiteral("قاعدة بيانات معارف هي نفسها الملف %1، فلا تكتب النسخة فوقها").arg(scratchFile()));
        return;
    }
    // Label2 names the copy early because Command9 reads the copy's path from it. Every failure
    // below clears it again.
    Label2->setText(scratchFile());
    if (QFileInfo::exists(scratch)) {
        // The database engine's hold on the old copy is released first, so it can be deleted.
        db::Database::release(scratch);
        if (QString reason; !win::removeFile(scratch, &reason)) {
            tell(QStringLiteral("تعذر حذف النسخة السابقة بعد ازالة الفراغات:") + QLatin1Char('\n') + reason);
            Label2->setText(QString());
            return;
        }
    }

    // Unbinding happens before compaction; on both the failure path and the success path,
    // attachMinistry binds again.
    detachMinistry();
    QString failure;
    {
        // The scope ends the hourglass before any message box appears.
        Hourglass wait;
        try {
            // The stamp is taken just before compacting, so Command9 can tell whether the source
            // was written to after the copy was made.
            m_compactedFrom = stampOf(source);
            db::Database::compactDatabase(source, scratch);
        } catch (const db::Error& e) {
            failure = QStringLiteral("لم تتم ازالة الفراغات من قاعدة بيانات معارف، وبقيت كما كانت") + QLatin1Char('\n')
                      + e.arabicText();
        }
    }
    // On failure Command8 stays enabled and Command9 disabled, so the user can try again.
    if (!failure.isEmpty()) {
        Label2->setText(QString());
        tell(failure);
        attachMinistry();
        return;
    }
    Label1->setText(sizeText(QFileInfo(scratch).size()));
    attachMinistry();
    // The buttons swap: the next step is replacing the database.
    Command8->setEnabled(false);
    Command9->setEnabled(true);
}

void Form1::Command9_Click()
{
    // An empty Label2 means no copy exists; the message then names the scratch path instead.
    const QString copy = Label2->text().isEmpty() ? QString() : win::nativePath(Label2->text());
    if (copy.isEmpty() || !QFileInfo(copy).isFile()) {
        tell(QStringLiteral("النسخة بعد ازالة الفراغات غير موجودة، فأزل الفراغات من جديد:") + QLatin1Char('\n')
             + win::quotedPath(copy.isEmpty() ? win::nativePath(scratchFile()) : copy));
        offerCompaction();
        return;
    }
    const QString ministry = ministryNative();

    // The copy must hold every table the ministry database holds now.
    QStringList tables;
    if (mune* main = app().mainWindow()) {
        for (db::DataControl* c : main->ministryControls())
            tables << c->recordSource;
        try {
            tables << main->ministryDb()->tableNames();
        } catch (const db::Error&) {
            // The nine tables at least.
        }
    }

    // Unbinding comes before the stamp is compared, so the comparison looks at the file once no
    // control names it.
    detachMinistry();
    // Any difference in size, modification time or the first 100 bytes counts as a change. In that
    // case the copy is thrown away and the user has to compact again.
    if (!(stampOf(ministry) == m_compactedFrom)) {
        // Whatever was written since would be lost with the older copy.
        db::Database::release(copy);
        QFile::remove(copy);
        offerCompaction();
        tell(QStringLiteral("تغيرت قاعدة بيانات معارف بعد ازالة الفراغات منها، فلم تستبدل حتى لا يضيع ما كتب فيها بعد ذلك. "
                            "ازل الفراغات مرة اخرى ثم استبدل القاعدة."));
        attachMinistry();
        return;
    }
    QString failure;
    {
        Hourglass wait;
        try {
            // The copy takes the place of the ministry database, and all collected tables are
            // passed along.
            db::Database::replaceDatabase(copy, ministry, tables);
        } catch (const db::Error& e) {
            failure = QStringLiteral("لم تستبدل قاعدة بيانات معارف، وبقيت كما كانت:") + QLatin1Char('\n') + win::quotedPath(ministry)
                      + QLatin1Char('\n') + e.arabicText();
        }
    }
    // On failure Label2 and the buttons stay as they were, so replacing can be tried again with
    // the same copy.
    if (!failure.isEmpty()) {
        tell(failure);
        attachMinistry();
        return;
    }
    // The copy took the ministry database's place: it is gone from C:\MAAR95.
    l4->setText(sizeText(QFileInfo(ministry).size()));
    Label2->setText(QString());
    Label1->setText(QString());
    attachMinistry();
    Command9->setEnabled(false);
    Command8->setEnabled(true);
}

// ---------------------------------------------------------------- st_student

bool Form1::updateStudents(const QString& failed, const std::function<void()>& prepare, const RowFills& fillsOf)
{
    // Without the main window nothing runs and false is returned; no message is shown.
    mune* main = app().mainWindow();
    if (!main)
        return false;
    QString failure;
    {
        Hourglass wait;
        try {
            // prepare runs inside the same try block and under the hourglass, so its database
            // errors are reported with the same message.
            if (prepare)
                prepare();
            db::Recordset& students = main->student.recordset();
            // All edits go through one transaction, which is committed only after the last row.
            db::Transaction t(students.database());
            for (students.moveFirst(); !students.eof(); students.moveNext()) {
                const QList<QPair<QString, Value>> fills = fillsOf(students);
                // A row that gets no fills is not put into edit mode.
                if (fills.isEmpty())
                    continue;
                students.edit();
                for (const auto& [name, v] : fills)
                    students.setField(name, v);
                students.update();
            }
            t.commit();
        } catch (const db::Error& e) {
            failure = failed + QLatin1Char('\n') + e.arabicText();
        }
    }
    if (!failure.isEmpty())
        tell(failure);
    return failure.isEmpty();
}

int Form1::testKindOf(const Value& grade) const
{
    // Only grades 0..70 are kept; others are no early grades.
    const qint64 g = grade.toInt();
    // A grade of 3 with gradeTestKind[3] equal to 2 gives 2. Null, negative or too large grades
    // give 0, and no row is ever changed for 0.
    return !grade.isNull() && g >= 0 && g < qint64(gradeTestKind.size()) ? gradeTestKind[size_t(g)] : 0;
}

void Form1::Command1_Click()
{
    const auto answer = RtlMsgBox(
        QStringLiteral("سوف يقوم البرنامج الان بكتابة ينتقل امام كل طالب من طلاب الصفوف الاولية وعلى المستخدم تغير النتيجة "
                       "للطالب المخفق "),
        win::vbOKCancel + win::vbExclamation, QStringLiteral("الاعداد لادخال نتيجة اخر العام للصفوف الاولية"));
    if (answer == win::vbOK) {
        auto readTestKinds = [this] {
            // The table is cleared and then filled from bata1: each row's alsaf is the index and
            // its testnow the value. Rows out of range are skipped, and a later row with the same
            // grade overwrites an earlier one.
            gradeTestKind.fill(0);
            // updateStudents calls prepare only after it has found the main window.
            db::Recordset& grades = app().mainWindow()->bata1.recordset();
            for (grades.moveFirst(); !grades.eof(); grades.moveNext()) {
                const Value grade = grades.field(QStringLiteral("alsaf"));
                const qint64 g = grade.toInt();
                if (!grade.isNull() && g >= 0 && g < qint64(gradeTestKind.size()))
                    gradeTestKind[size_t(g)] = int(grades.field(QStringLiteral("testnow")).toInt());
            }
        };
        // Promoted, and the results of the year cleared: the user marks the
        // students who failed afterwards.
        auto prepared = [this](const db::Recordset& row) {
            QList<QPair<QString, Value>> fills;
            const Value all1 = row.field(QStringLiteral("all1"));
            // Only rows whose grade has test kind 2 and whose all1 is exactly 1000 are changed.
            // Such a row gets sum100 set to 1 and the eight listed fields set to 0; a row with
            // all1 of 999 stays as it is.
            if (testKindOf(row.field(QStringLiteral("alsaf"))) != 2 || all1.isNull() || all1.toInt() != 1000)
                return fills;
            fills.append({QStringLiteral("sum100"), Value(1)});
            for (const char* field : {"rsoobnum", "natigah", "mrg1", "mrg2", "tdg1", "tdg2", "trtib_saf", "trtib_fasel"})
                fills.append({QString::fromLatin1(field), Value(0)});
            return fills;
        };
        updateStudents(QStringLiteral("لم يتم الاعداد لنتيجة اخر العام، ولم يتغير شيء في قاعدة بيانات معارف"), readTestKinds,
                       prepared);
    }
    // The beep sounds whether the user confirmed or cancelled.
    win::beep();
}

void Form1::Command10_Click()
{
    const auto answer = RtlMsgBox(
        QStringLiteral("تقوم التعبئة التلقائية بنقل بيانات الطالب و ولي امره ودمجها معاً لتكون بيانات الطالب ويمكن معرفة مزيد "
                       "عن ذلك بالظغط على زر الاستفهام   "),
        win::vbOKCancel + win::vbExclamation, QStringLiteral("تحذير"));
    if (answer != win::vbOK)
        return;
    // target <- source, each field on its own; a target that holds a value
    // keeps it, and a source that holds none fills nothing.
    auto filled = [](const db::Recordset& row) {
        // Each pair is {target, source}. For example, a row with hawihnum empty and numberh
        // holding a number gets that number in hawihnum, while a hawihnum that already holds a
        // value keeps it.
        static const char* const copies[][2] = {
            {"hawihnum", "numberh"}, {"masdar", "masdar1"}, {"date1_d", "date3_d"}, {"date1_m", "date3_m"},
            {"date1_y", "date3_y"},  {"date2_d", "date4_d"}, {"date2_m", "date4_m"}, {"date2_y", "date4_y"},
        };
        QList<QPair<QString, Value>> fills;
        for (const auto& [target, from] : copies) {
            const QString name = QString::fromLatin1(target);
            const Value source = row.field(QString::fromLatin1(from));
            if (isEmptyField(row.field(name)) && !isEmptyField(source))
                fills.append({name, source});
        }
        // The kind of identity: 1 a Saudi civil card, 5 a residence permit.
        if (isEmptyField(row.field(QStringLiteral("hawihnow")))) {
            const Value nationality = row.field(QStringLiteral("gnsiyah"));
            // A gnsiyah of 1 gives kind 1; any other value, Null included, gives 5. The field is
            // only filled when it is empty.
            const bool saudi = !nationality.isNull() && nationality.toInt() == 1;
            fills.append({QStringLiteral("hawihnow"), Value(saudi ? 1 : 5)});
        }
        return fills;
    };
    // Without the main window, nothing is filled and there is no beep.
    if (app().mainWindow()) {
        updateStudents(QStringLiteral("لم تتم التعبئة التلقائية، ولم يتغير شيء في قاعدة بيانات معارف"), {}, filled);
        win::beep();
    }
}

// ---------------------------------------------------------------- floppy

win::FileSetResult Form1::copyGroupSet(const QString& schoolFolder, const QString& floppyFolder, bool fromFloppy)
{
    // The engine's hold on a file is released before the file set touches it.
    const auto letGo = [](const QString& file) { db::Database::release(file); };
    // Unfinished earlier copies in either folder are dealt with first. The first folder that fails
    // stops everything before a new copy starts.
    for (const QString& folder : {schoolFolder, floppyFolder}) {
        const win::FileSetResult pending = win::recoverFileSets(folder, letGo);
        if (!pending.ok())
            return pending;
    }
    QList<win::FileCopy> set;
    for (const QString& name : floppyFiles()) {
        const QString onDisk = win::nativePath(win::joinWin(floppyFolder, name));
        const QString here = win::nativePath(win::joinWin(schoolFolder, name));
        // fromFloppy copies from the disk to the school folder; otherwise the copy goes from the
        // school folder to the disk.
        set.append(fromFloppy ? win::FileCopy{onDisk, here} : win::FileCopy{here, onDisk});
    }
    // All three files are handed over as one set, and the result names any failing file and its
    // cause.
    return win::copyFileSet(set, letGo);
}

void Form1::copyGroupFiles(bool fromFloppy)
{
    const QString drive = win::driveFolder(QLatin1Char('a'));
    // A missing drive folder means no disk is inserted, and nothing is attempted.
    if (!QFileInfo(drive).isDir()) {
        tell(QStringLiteral("لا يوجد قرص في المحرك a:، فضع القرص ثم حاول مرة اخرى:") + QLatin1Char('\n') + win::quotedPath(drive));
        return;
    }
    const win::FileSetResult r = copyGroupSet(win::nativePath(schoolFolder()), drive, fromFloppy);
    // The cause goes on its own line, and only when there is one. SourceMissing does not show it.
    const QString reason = r.reason.isEmpty() ? QString() : QLatin1Char('\n') + r.reason;
    switch (r.failure) {
    // A successful copy shows no message.
    case win::FileSetResult::None:
        return;
    case win::FileSetResult::SourceMissing:
        tell(QStringLiteral("الملف غير موجود، فلم ينسخ اي ملف من ملفات المجموعات:") + QLatin1Char('\n') + win::quotedPath(r.file));
        return;
    case win::FileSetResult::CannotWrite:
        tell(QStringLiteral("تعذرت كتابة الملف، فلم ينسخ اي ملف من ملفات المجموعات:") + QLatin1Char('\n')
             + win::quotedPath(r.file) + reason);
        return;
    case win::FileSetResult::CannotReplace:
        tell(QStringLiteral("تعذر وضع الملف الجديد مكان القديم، فبقيت ملفات المجموعات كما كانت:") + QLatin1Char('\n')
             + win::quotedPath(r.file) + reason);
        return;
    case win::FileSetResult::Unfinished:
        tell(QStringLiteral("نسخ سابق لملفات المجموعات توقف قبل ان يكتمل وتعذر اكماله، فلم ينسخ اي ملف:") + QLatin1Char('\n')
             + win::quotedPath(r.file) + reason);
        return;
    }
}

void Form1::Command6_Click()
{
    // Loads the group files from the disk into the school folder.
    copyGroupFiles(true);
}

void Form1::Command7_Click()
{
    // Sends the school folder's group files to the disk.
    copyGroupFiles(false);
}

}  // namespace zan
