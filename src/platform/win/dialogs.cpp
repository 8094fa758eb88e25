/*
 * Turns the program's message, input, open and save requests into DialogCall records and hands
 * each one to a single DialogService. That service is the one a test installed, or else
 * RealDialogs, which builds a Qt box for the call, runs it modally over the active window and maps
 * the outcome into a DialogAnswer. Message boxes store each button's result code in a "vbResult"
 * property, which buildMessageBox sets and ask reads back. The style integer chooses the buttons
 * from its low four bits. Captions are Arabic, and the layout runs right to left when the call
 * asks for it.
 */
#include "platform/win/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace zan::win {

namespace {

// The boxes themselves, modal, on top of the window that is active.
class RealDialogs final : public DialogService {
public:
    DialogAnswer ask(const DialogCall& call) override
    {
        // May be null when no window of the program is active; the box then has no parent.
        QWidget* parent = QApplication::activeWindow();
        DialogAnswer answer;
        switch (call.kind) {
        case DialogKind::Message: {
            auto box = buildMessageBox(call, parent);
            // Showing, raising and activating before exec brings the box in front of other
            // programs' windows, not only this program's.
            if (call.foreground()) {
                box->show();
                box->raise();
                box->activateWindow();
            }
            box->exec();
            QAbstractButton* clicked = box->clickedButton();
            // The box was closed with Esc or the close box: the escape button's result stands in,
            // and a box with no escape button answers vbCancel.
            if (!clicked)
                clicked = box->escapeButton();
            answer.button = clicked ? MsgBoxResult(clicked->property("vbResult").toInt()) : vbCancel;
            break;
        }
        case DialogKind::Input: {
            auto box = buildInputBox(call, parent);
            // Only an accepted box fills text; a cancelled one sets button to vbCancel, which
            // InputBox turns into an empty string.
            if (box->exec() == QDialog::Accepted)
                answer.text = box->textValue();
            else
                answer.button = vbCancel;
            break;
        }
        case DialogKind::Open:
        case DialogKind::Save: {
            auto box = buildFileDialog(call, parent);
            if (box->exec() == QDialog::Accepted)
                answer.text = box->selectedFiles().value(0);
            else
                answer.button = vbCancel;
            break;
        }
        }
        return answer;
    }
};

RealDialogs& realDialogs()
{
    static RealDialogs real;
    return real;
}

// A reference to the pointer, so setDialogService can overwrite it; null means the real boxes are
// used.
DialogService*& installed()
{
    static DialogService* service = nullptr;
    return service;
}

QString captionOf(const QString& title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Line breaks as the procedures wrote them ("\n\r", "\r\n", "\r") become one
// break each on screen.
QString displayText(QString text)
{
    // "\r\n" must go first: if lone "\r" were replaced earlier, "a\r\nb" would become two breaks
    // instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon qtIcon(int icon)
{
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        // Any other icon value, including none, shows no icon.
        return QMessageBox::NoIcon;
    }
}

Qt::LayoutDirection directionOf(const DialogCall& call)
{
    return call.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

DialogAnswer askMessage(const QString& text, int style, const QString& title, bool rightToLeft)
{
    DialogCall call;
    call.kind = DialogKind::Message;
    call.text = text;
    call.title = title;
    call.style = style;
    call.rightToLeft = rightToLeft;
    // Goes through dialogService() so that an installed test service sees message boxes too.
    return dialogService().ask(call);
}

QString askFile(DialogKind kind, const QString& title, const QString& filter, const QString& initialDir,
                const QString& fileName, int filterIndex)
{
    DialogCall call;
    call.kind = kind;
    call.title = title;
    call.filter = filter;
    call.initialDir = initialDir;
    // For the file boxes, defaultText carries the preselected file name.
    call.defaultText = fileName;
    call.filterIndex = filterIndex;
    return dialogService().ask(call).text;
}

}  // namespace

DialogService& dialogService()
{
    DialogService* s = installed();
    // With nothing installed, the function-local RealDialogs is used.
    return s ? *s : realDialogs();
}

DialogService* setDialogService(DialogService* service)
{
    // Returns the service that was there before, so a caller can put it back; passing null returns
    // to the real boxes.
    DialogService* previous = installed();
    installed() = service;
    return previous;
}

MsgBoxResult RtlMsgBox(const QString& text, int style, const QString& title)
{
    // Always right to left, whatever the style says.
    return askMessage(text, style, title, true).button;
}

MsgBoxResult MsgBox(const QString& text, int style, const QString& title)
{
    // Right to left only when the style carries the vbMsgBoxRtlReading flag.
    return askMessage(text, style, title, (style & vbMsgBoxRtlReading) != 0).button;
}

void showFailure(const QString& arabicText, const QString& title)
{
    // An OK-only box with the critical icon; an empty title is replaced with the Arabic word used
    // as the default caption.
    RtlMsgBox(arabicText, vbOKOnly + vbCritical, title.isEmpty() ? QStringLiteral("خطأ") : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    DialogCall call;
    call.kind = DialogKind::Input;
    call.text = prompt;
    call.title = title;
    call.defaultText = defaultText;
    const DialogAnswer answer = dialogService().ask(call);
    // A cancelled box and an accepted empty line both come back as an empty string, so callers
    // cannot tell them apart.
    return answer.button == vbCancel ? QString() : answer.text;
}

QString OpenDialog(const QString& title, const QString& filter, const QString& initialDir,
                   const QString& fileName, int filterIndex)
{
    return askFile(DialogKind::Open, title, filter, initialDir, fileName, filterIndex);
}

QString SaveDialog(const QString& title, const QString& filter, const QString& initialDir,
                   const QString& fileName, int filterIndex)
{
    return askFile(DialogKind::Save, title, filter, initialDir, fileName, filterIndex);
}

QList<MsgBoxResult> buttonsOf(int style)
{
    // Only the low four bits choose the button set; icon and other flags sit above them and are
    // ignored here. An unknown value gives OK alone.
    switch (style & 0x0F) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

QString buttonCaption(MsgBoxResult button)
{
    switch (button) {
    case vbOK:
        return QStringLiteral("موافق");
    case vbCancel:
        return QStringLiteral("الغاء");
    case vbAbort:
        return QStringLiteral("انهاء");
    case vbRetry:
        return QStringLiteral("اعادة المحاولة");
    case vbIgnore:
        return QStringLiteral("تجاهل");
    case vbYes:
        return QStringLiteral("نعم");
    case vbNo:
        return QStringLiteral("لا");
    }
    return {};
}

QStringList qtNameFilters(const QString& vbFilter)
{
    QStringList filters;
    if (vbFilter.isEmpty())
        return filters;
    // Parts alternate between description and patterns: "Text|*.txt;*.csv|All|*.*" gives "Text
    // (*.txt *.csv)" and "All (*.*)".
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A trailing description with no patterns part is used as its own pattern: "Images" alone
        // becomes "Images (Images)".
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1) : description;
        patterns = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns : description, patterns);
    }
    return filters;
}

bool loadQtArabic()
{
    // After one successful install, later calls return true without loading again.
    static bool loaded = false;
    if (loaded)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Parented to the application, which then owns the translator; on a failed load it is deleted
    // here, and the next call tries again.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Arabic, QLocale::SaudiArabia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    loaded = QCoreApplication::installTranslator(translator);
    return loaded;
}

std::unique_ptr<QMessageBox> buildMessageBox(const DialogCall& call, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setLayoutDirection(directionOf(call));
    box->setWindowTitle(captionOf(call.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(call.text));
    box->setIcon(qtIcon(call.icon()));
    if (call.rightToLeft) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }

    // Every button in one role keeps the program's order (first = rightmost
    // in a right-to-left box) whatever the style's own button layout is.
    const QList<MsgBoxResult> results = buttonsOf(call.style);
    QList<QPushButton*> buttons;
    for (MsgBoxResult r : results) {
        // Every button gets ActionRole, and the result code is stored on it for ask to read back.
        QPushButton* b = box->addButton(buttonCaption(r), QMessageBox::ActionRole);
        b->setProperty("vbResult", int(r));
        buttons << b;
    }
    // An index past the end picks the last button: default 2 on a Yes/No box picks No.
    box->setDefaultButton(buttons.at(qMin<qsizetype>(call.defaultButton(), buttons.size() - 1)));

    // Esc and the close box: Cancel where there is one, OK on a box with OK
    // alone; a box that asks Yes or No (or Abort, Retry, Ignore) must be
    // answered with a button.
    if (const qsizetype c = results.indexOf(vbCancel); c >= 0)
        box->setEscapeButton(buttons.at(c));
    else if (results.size() == 1)
        box->setEscapeButton(buttons.at(0));
    return box;
}

std::unique_ptr<QInputDialog> buildInputBox(const DialogCall& call, QWidget* parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setLayoutDirection(directionOf(call));
    box->setWindowTitle(captionOf(call.title));
    box->setInputMode(QInputDialog::TextInput);
    box->setLabelText(displayText(call.text));
    box->setTextValue(call.defaultText);
    box->setOkButtonText(buttonCaption(vbOK));
    box->setCancelButtonText(buttonCaption(vbCancel));
    // An empty line takes its side from the keyboard, not from the box: it
    // is kept to the right, where Arabic typing starts, caret and all.
    if (call.rightToLeft) {
        // Takes the first line edit inside the dialog.
        if (auto* edit = box->findChild<QLineEdit*>()) {
            edit->setLayoutDirection(Qt::RightToLeft);
            edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        }
    }
    return box;
}

std::unique_ptr<QFileDialog> buildFileDialog(const DialogCall& call, QWidget* parent)
{
    auto box = std::make_unique<QFileDialog>(parent, captionOf(call.title), call.initialDir);
    // Qt's own dialog, so that it reads right to left with Arabic captions
    // on every desktop.
    box->setOption(QFileDialog::DontUseNativeDialog, true);
    box->setLayoutDirection(directionOf(call));
    const bool save = call.kind == DialogKind::Save;
    box->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only an existing file; Save accepts any name.
    box->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        box->setOption(QFileDialog::DontConfirmOverwrite, true);

    const QStringList filters = qtNameFilters(call.filter);
    if (!filters.isEmpty()) {
        box->setNameFilters(filters);
        // filterIndex counts from 1 and is clamped: with three filters, 0 picks the first and 5
        // picks the third.
        box->selectNameFilter(filters.value(qBound(1, call.filterIndex, int(filters.size())) - 1));
    }
    if (!call.defaultText.isEmpty())
        box->selectFile(call.defaultText);

    box->setLabelText(QFileDialog::LookIn, QStringLiteral("البحث في:"));
    box->setLabelText(QFileDialog::FileName, QStringLiteral("اسم الملف:"));
    box->setLabelText(QFileDialog::FileType, QStringLiteral("نوع الملف:"));
    box->setLabelText(QFileDialog::Accept, save ? QStringLiteral("حفظ") : QStringLiteral("فتح"));
    box->setLabelText(QFileDialog::Reject, buttonCaption(vbCancel));
    return box;
}

}  // namespace zan::win
