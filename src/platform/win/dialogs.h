// The program's message boxes, input boxes and file dialogs.
//
// Every window asks the user through these functions, never through Qt's
// dialogs directly: RtlMsgBox (right-aligned, right-to-left), MsgBox (the
// plain left-to-right box), InputBox, OpenDialog and SaveDialog.  They hand a
// DialogCall to one process-wide DialogService.  The real service shows Qt
// boxes with Arabic button captions; a test installs a scripted service
// (tests/support/scripted_dialogs.h) that answers in order and records what
// was asked, so that windows can be driven without a person.
//
// Styles and results keep the values VB gave them, so that a procedure reads
// as it always did: RtlMsgBox(text, vbYesNo + vbCritical, "تحذير") == vbYes.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QInputDialog;
class QFileDialog;
class QWidget;

namespace zan::win {

// Style of a message box: one button set + one icon + one default button + flags.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,

    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,

    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,

    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxSetForeground = 0x10000,
    vbMsgBoxRight = 0x80000,
    vbMsgBoxRtlReading = 0x100000,
};

// The button that closed a message box.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

enum class DialogKind {
    Message,  // RtlMsgBox or MsgBox (rightToLeft tells which)
    Input,    // InputBox
    Open,     // OpenDialog
    Save,     // SaveDialog
};

// One question put to the user, as the program worded it.  Texts are kept
// exactly as given (line breaks "\n\r" included); only the real boxes tidy
// line breaks for display.
struct DialogCall {
    DialogKind kind = DialogKind::Message;
    QString text;         // message text, input prompt
    QString title;        // caption; empty: the program's name
    int style = vbOKOnly;  // message boxes: MsgBoxStyle flags as passed
    bool rightToLeft = true;  // false only for the plain MsgBox
    QString defaultText;  // input box default; file dialogs: proposed file name
    QString filter;       // file dialogs, in VB form "STY|*.sty|All|*.*"
    int filterIndex = 1;  // file dialogs: 1-based filter shown first
    QString initialDir;   // file dialogs: native folder, empty: current

    // Parts of a message box's style.
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return (style & 0x300) >> 8; }  // 0-based
    bool foreground() const { return (style & vbMsgBoxSetForeground) != 0; }
};

// What the user gave back: the button of a message box; the text of an input
// box ("" after Cancel, as VB gave); the chosen native path of a file dialog
// ("" after Cancel).
struct DialogAnswer {
    MsgBoxResult button = vbOK;
    QString text;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual DialogAnswer ask(const DialogCall& call) = 0;
};

// The service in use; the real one unless a test installed another.
DialogService& dialogService();
// Installs `service` (nullptr: the real one again) and returns the one it
// replaces.  The caller keeps ownership.
DialogService* setDialogService(DialogService* service);

// A left-to-right text (a path, an address, a field's Latin name) set apart
// inside an Arabic message, so that it keeps its own reading order.
QString leftToRight(const QString& text);
// A path, a file name or a name the user typed (a template, a box's text),
// inside an Arabic message: between guillemets and set apart left to right,
// «/path/to/file», so that "../x" and "name.rpt" read as they are written
// whatever the message around them.  Every message that names one names it
// through this.
QString quotedPath(const QString& path);

// ---------------------------------------------------------------- the calls

// A right-aligned, right-to-left message box.
MsgBoxResult RtlMsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
// The plain message box: left to right, as the system lays it out, unless
// the style asks for vbMsgBoxRtlReading.
MsgBoxResult MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
// Tells the user what failed (the Arabic text of a typed error): a
// right-to-left box with the critical icon and OK, titled "خطأ" by default.
void showFailure(const QString& arabicText, const QString& title = {});
// Asks for one line of text; Cancel gives "" just as an empty answer does.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The common open dialog: the chosen file's native path, or "" when cancelled.
QString OpenDialog(const QString& title, const QString& filter, const QString& initialDir = {},
                   const QString& fileName = {}, int filterIndex = 1);
// The common save dialog; it does not ask before overwriting (callers ask
// themselves) and adds no extension.
QString SaveDialog(const QString& title, const QString& filter, const QString& initialDir = {},
                   const QString& fileName = {}, int filterIndex = 1);

// ---------------------------------------------------------------- Qt's own texts

// Qt's own texts in Arabic: the file dialog's columns, views and tips, the
// standard buttons, a text box's menu.  Qt's translations (Debian's
// qt6-translations-l10n) are installed into the application once; false
// when they are not found, and the texts stay Qt's English.
bool loadQtArabic();

// ---------------------------------------------------------------- the real boxes

// The buttons of a style in the order the program names them, first = rightmost
// in a right-to-left box.
QList<MsgBoxResult> buttonsOf(int style);
// The Arabic caption of a button.
QString buttonCaption(MsgBoxResult button);
// A VB filter text as Qt name filters: "STY|*.sty" -> "STY (*.sty)".
QStringList qtNameFilters(const QString& vbFilter);

// The boxes the real service shows, built but not shown, so that a test can
// look at them.  Each button of a message box carries its result in the
// property "vbResult".
std::unique_ptr<QMessageBox> buildMessageBox(const DialogCall& call, QWidget* parent = nullptr);
std::unique_ptr<QInputDialog> buildInputBox(const DialogCall& call, QWidget* parent = nullptr);
std::unique_ptr<QFileDialog> buildFileDialog(const DialogCall& call, QWidget* parent = nullptr);

}  // namespace zan::win
