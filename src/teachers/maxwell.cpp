// The courses and performance window (see maxwell.h).
#include "teachers/maxwell.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zan::teachers {

using db::Value;
using db::vb::Trim;

namespace {

const QString kRegister = QStringLiteral("سجل الموظفين");
const QString kName = QStringLiteral("اسم الموظف");
const QString kCourses = QStringLiteral("الدورات");
const QString kPerformance = QStringLiteral("الاداء الوظيفي");

}  // namespace

maxwell::maxwell()
{
    setObjectName(windowName());
    // The close box deletes the window because of WA_DeleteOnClose, while Command4_Click only
    // hides it, so List1 survives "عودة" but not the close box.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    f.form(QStringLiteral("ادخال الدورات والاداء الوظيفي"), 7800, 5400);
    // A sizable window: the form's size is its first size only.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("اسم الموظف"), 4050, 150, 3550, 360);
    Label1->setFont(arabicFont(11, true));
    List1 = f.list(QStringLiteral("List1"), 4050, 550, 3550, 4650, ListBox::Style::Standard, true);
    Frame1 = f.frame(QStringLiteral("Frame1"), QString(), 150, 100, 3750, 5100);
    auto in = f.in(Frame1);
    Label2 = in.label(QStringLiteral("Label2"), kPerformance, 150, 200, 3450, 360);
    Label2->setFont(arabicFont(11, true));
    Text1 = in.text(QStringLiteral("Text1"), 150, 580, 3450, 380);
    Label3 = in.label(QStringLiteral("Label3"), kCourses, 150, 1100, 3450, 360);
    Label3->setFont(arabicFont(11, true));
    Text2 = in.memo(QStringLiteral("Text2"), 150, 1480, 3450, 2800);
    Text2->setLayoutDirection(Qt::RightToLeft);
    setForeColor(Text2, QColor(0x00, 0x00, 0xC0));
    Command2 = in.button(QStringLiteral("Command2"), QStringLiteral("موافق"), 1950, 4450, 1650, 480);
    Command4 = in.button(QStringLiteral("Command4"), QStringLiteral("عودة"), 150, 4450, 1650, 480);

    connect(List1, &ListBox::Click, this, &maxwell::List1_Click);
    connect(Command2, &QPushButton::clicked, this, &maxwell::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &maxwell::Command4_Click);
    centreOnScreen(this);
}

maxwell::~maxwell() = default;

bool maxwell::Form_Load()
{
    // The register is read from school.mdb in the school folder. List1 is filled only here, so
    // names added to the register later appear only after the window is loaded again.
    moalm.databaseName = win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
    moalm.recordSource = kRegister;
    List1->Clear();
    try {
        moalm.refresh();
        db::Recordset& rs = moalm.recordset();
        // Names are added as stored, outer blanks included, in the recordset's order.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            List1->AddItem(rs.field(kName).toText());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة سجل الموظفين") + QLatin1Char('\n') + e.arabicText(), userTitle());
        return false;
    }
    if (List1->ListCount() > 0)
        List1->setListIndex(0);
    return true;
}

void maxwell::List1_Click()
{
    // Both sides are compared with blanks trimmed and the first matching row wins. When no row
    // matches, Text1 and Text2 keep whatever they showed before.
    const QString chosen = Trim(List1->Text());
    try {
        // The register is re-read on each click, so notes saved by Command2_Click since the load
        // are shown.
        moalm.refresh();
        db::Recordset& rs = moalm.recordset();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (Trim(rs.field(kName).toText()) == chosen) {
                Text1->setText(rs.field(kPerformance).toText());
                Text2->setPlainText(rs.field(kCourses).toText());
                return;
            }
        }
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة سجل الموظفين") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

void maxwell::Command2_Click()
{
    const QString chosen = Trim(List1->Text());
    QString courses = Trim(Text2->toPlainText());
    // Every line break becomes CRLF. CRLF is first reduced to LF so that it is not doubled:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    courses.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    int written = 0;
    try {
        moalm.refresh();
        // execute returns the number of rows changed. ?1, ?2 and ?3 take the trimmed performance,
        // the courses and the trimmed chosen name, in that order.
        written = moalm.database()->execute(
            QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2 WHERE %4 = ?3")
                .arg(db::Database::quoteId(kRegister), db::Database::quoteId(kPerformance),
                     db::Database::quoteId(kCourses), db::Database::quoteId(kName)),
            {Trim(Text1->text()), courses, chosen});
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("لم تحفظ الدورات والاداء الوظيفي") + QLatin1Char('\n') + e.arabicText(),
                         userTitle());
        return;
    }
    // No row changed: the stored name differs from the trimmed one, for example by outer blanks,
    // or the row is gone since the list was read.
    if (written == 0) {
        win::RtlMsgBox(QStringLiteral("لم تحفظ الدورات والاداء الوظيفي: الاسم %1 مكتوب في سجل الموظفين بمسافات "
                                      "زائدة او غير موجود فيه")
                           .arg(win::quotedPath(chosen)),
                       win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

void maxwell::Command4_Click()
{
    hide();
}

}  // namespace zan::teachers
