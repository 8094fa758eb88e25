/*
 * Builds the printing help window, a fixed-size dialog laid out left to right. Its picture box
 * fills the client area, and a framed, word-wrapped note sits on top of the picture. The picture
 * is read from the program folder in Form_Load, not in the constructor, and the window is deleted
 * on close, so each new window reads the picture again. If the picture cannot be read, a
 * right-to-left warning names the path and the reason, and the window stays up with the note
 * alone.
 */
#include "core/form5.h"

#include "core/controls.h"
#include "core/formbuilder.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

namespace zan {

namespace {
constexpr int kWidth = 9600;   // the picture's 640 x 420 pixels
constexpr int kHeight = 6300;
}  // namespace

QString Form5::pictureFile()
{
    return QStringLiteral("nortron.jpg");
}

Form5::Form5()
{
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    FormBuilder f(this);
    // The picture covers the window; it keeps the platform's background.
    f.form(QStringLiteral("من اجل الطباعة في حالة وجود اوفس اكس بي  ونورترن انتي فايروس"), kWidth, kHeight, QColor(),
           Qt::LeftToRight);

    im = f.image(QStringLiteral("im"), 0, 0, kWidth, kHeight);
    im->setStretch(false);

    Label1 = f.label(QStringLiteral("Label1"),
                     QStringLiteral("تحتاج لازالة هذه الاشارة مؤقت حتي انتهاء الطباعه ثم اعدها للضروريات الحمايه"), 240,
                     1860, 4080, 1440);
    Label1->setLayoutDirection(Qt::RightToLeft);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(arabicFont(12, true));
    Label1->setFrameShape(QFrame::Box);
    Label1->setLineWidth(2);
    setForeColor(Label1, QColor(0xd3, 0x2f, 0x2f));
    win::setBackColor(Label1, QColor(0xff, 0xff, 0xc0));
    centreOnScreen(this);
}

void Form5::Form_Load()
{
    const QString path = win::nativePath(win::joinWin(win::programFolder(), pictureFile()));
    // The if-initializer keeps `why` scoped to this check; loadPicture fills it with the reason
    // when it returns false.
    if (QString why; !im->loadPicture(path, &why)) {
        win::RtlMsgBox(QStringLiteral("تعذر تحميل صورة المساعدة %1 من مجلد البرنامج: %2، فستظهر النافذة بدونها")
                           .arg(win::quotedPath(path), why),
                       win::vbOKOnly + win::vbExclamation + win::vbMsgBoxRight + win::vbMsgBoxRtlReading,
                       QStringLiteral("تنبيه"));
    }
}

}  // namespace zan
