#include "Form1.h"

#include "rtlmsgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace zanlaunch {

namespace {

// Sizes are laid out in twips, 15 to the pixel.
constexpr int px(int twips) { return twips / 15; }

constexpr int formWidth = 5880;
// The girls' edition and the report engine's files each get a row of their
// own, so that both buttons can be seen and pressed: the report engine's
// button and the exit button stand one row lower, and the window is one row
// taller.
constexpr int rowPitch = 720;
constexpr int formHeight = 4695 + rowPitch;
constexpr int buttonLeft = 600;
constexpr int buttonWidth = 4695;
constexpr int buttonHeight = 735;

const QString kTitle = QStringLiteral("تنبيه");

// A path on a line of its own in a right-to-left message: the line keeps the
// message's direction and alignment, the path its left-to-right order.
QString pathLine(const QString& path)
{
    const QChar rlm(0x200F), lrm(0x200E);
    return QString(rlm) + lrm + QDir::toNativeSeparators(path) + lrm;
}

// The installers come from Windows media, where the case of a file name did
// not matter: the exact name first, else an entry that differs only in case.
QString installerPath(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (!dir.exists(fileName)) {
        const QStringList hits = dir.entryList({fileName}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
        if (!hits.isEmpty())
            return dir.filePath(hits.first());
    }
    return dir.filePath(fileName);
}

}  // namespace

Form1::Form1(const QString& launcherFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      folder_(launcherFolder),
      background_(QStringLiteral(":/zanlaunch/background.png"))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("dovoreva 2011  "));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(px(formWidth), px(formHeight));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Command1 = makeButton("Command1", 1560, QStringLiteral("تركيب ملفات النظام للزنبرود لاول مرة"));
    Command2 = makeButton("Command2", 2280, QStringLiteral("تركيب برنامج dovoreva 2011  بنين"));
    Command3 = makeButton("Command3", 3000, QStringLiteral("تركيب برنامج dovoreva 2007  بنات"));
    Command5 = makeButton("Command5", 3000 + rowPitch, QStringLiteral("تركيب ملفات كريستال ريبورت"));
    Command4 = makeButton("Command4", 3720 + rowPitch, QStringLiteral("خروج من البرنامج"));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

QPushButton* Form1::makeButton(const char* name, int topTwips, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // The left offset counts from the right edge, as the window reads right to left.
    b->setGeometry(QStyle::visualRect(Qt::RightToLeft, rect(),
                                      QRect(px(buttonLeft), px(topTwips), px(buttonWidth), px(buttonHeight))));
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, Qt::white);
    b->setPalette(pal);
    return b;
}

void Form1::Command1_Click() { startProgram(QStringLiteral("setup.exe")); }
void Form1::Command2_Click() { startProgram(QStringLiteral("a.exe")); }
void Form1::Command3_Click() { startProgram(QStringLiteral("b.exe")); }
void Form1::Command5_Click() { startProgram(QStringLiteral("CRYSTL32.EXE")); }

void Form1::Command4_Click()
{
    close();
}

// Starts the installer as a process of its own, without arguments and without
// a shell, in the launcher's folder, and returns at once.  A missing or
// unstartable file is reported and the launcher stays open.
void Form1::startProgram(const QString& fileName)
{
    const QString path = installerPath(folder_, fileName);
    const QString shown = pathLine(path);
    if (!QFileInfo::exists(path)) {
        rtlMsgBox(this, QStringLiteral("لم يتم العثور على الملف %1 في مجلد البرنامج:\n%2").arg(fileName, shown), kTitle);
        return;
    }
    if (!QProcess::startDetached(path, {}, folder_))
        rtlMsgBox(this, QStringLiteral("تعذر تشغيل الملف %1:\n%2").arg(fileName, shown), kTitle);
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawPixmap(rect(), background_);
}

}  // namespace zanlaunch
