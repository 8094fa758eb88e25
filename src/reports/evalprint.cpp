// A press of the report panel's print button: destination once, then the
// sheets the decision tables name or the group forms, each run through the
// panel's own run or staged here class by class.
#include "reports/evaltable.h"

#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"  // control.h needs it complete
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QFileInfo>
#include <QSet>

namespace zan::studentreports {

ReportPanelPort::~ReportPanelPort() = default;

namespace evaltexts {
QString tahfeezOnlyText()
{
    return QStringLiteral("مادة التجويد فى الصف الرابع تدرس فقط فى مدارس التحفيظ\r\n");
}
QString tahfeezOnlyTitle()
{
    return QStringLiteral("تنبية");
}
QString noTemplateText()
{
    return QStringLiteral("لم تختر نموذجا من القائمة، فضلا اختر النموذج المطلوب ثم اضغط طباعة");
}
QString missingSheetText(const QString& nativePath)
{
    return QStringLiteral("ملف التقرير غير موجود:\n%1").arg(win::quotedPath(nativePath));
}
QString noticeTitle()
{
    return QStringLiteral("تنبيه");
}
}  // namespace evaltexts

namespace {

// Destination, once per press: screen with the preview's two placement
// values, or printer alone.
void writeDestination(const PanelState& s, report::ReportControl& cr)
{
    if (!s.toPrinter) {
        cr.setDestination(report::ReportControl::ToWindow);
        cr.setWindowLeft(0);
        cr.setWindowTop(-5);
    } else {
        cr.setDestination(report::ReportControl::ToPrinter);
    }
}

// The Windows text of a report file of the program folder, and whether the
// file is there (found without regard to case).
struct ReportFile {
    QString text;
    QString native;
    bool exists() const { return QFileInfo(native).isFile(); }
};

ReportFile reportFile(const QString& relativeWithoutExtension)
{
    ReportFile f;
    f.text = win::joinWin(win::programFolder(), relativeWithoutExtension + QStringLiteral(".rpt"));
    f.native = win::nativePath(f.text);
    return f;
}

void notice(const QString& text)
{
    win::RtlMsgBox(text, win::vbOKOnly + win::vbExclamation, evaltexts::noticeTitle());
}

void printSheets(const Decision& decision, ReportPanelPort& panel, const report::ReportPress& press)
{
    if (decision.tahfeezOnly) {
        win::RtlMsgBox(evaltexts::tahfeezOnlyText(), win::vbOKOnly, evaltexts::tahfeezOnlyTitle());
        return;
    }
    QSet<QString> reported;
    for (const SheetName& sheet : decision.sheets) {
        const ReportFile file = reportFile(sheet.relative());
        if (!file.exists()) {
            // A damaged installation: say so once per file and print the
            // sheets that are there.
            if (!reported.contains(file.native)) {
                reported.insert(file.native);
                notice(evaltexts::missingSheetText(file.native));
            }
            continue;
        }
        panel.reportControl().setReportFileName(file.text);
        panel.PRN();
        if (press.stopped())
            return;
    }
}

// The group forms: the template chosen in the list, for the whole school at
// once, for every class of every grade, or through the panel's run.
void printGroupForms(const PanelState& s, ReportPanelPort& panel)
{
    const QString entry = s.chosenTemplate;
    if (db::vb::Trim(entry).isEmpty()) {
        notice(evaltexts::noTemplateText());
        return;
    }
    const ReportFile file = reportFile(QStringLiteral("REPORT\\") + entry);
    if (!file.exists()) {
        notice(evaltexts::missingSheetText(file.native));
        return;
    }
    report::ReportControl& cr = panel.reportControl();
    cr.setReportFileName(file.text);

    switch (s.scope) {
    case GroupScope::WholeSchool:
        if (panel.StageClassData(QStringLiteral("all.mdb")))
            runStaged(cr, panel.schoolFolder());
        return;
    case GroupScope::EveryClass:
        // One run per class; the copies box is not read.  Each run reads its
        // data before it returns, so the next staging needs no pause.
        for (const QString& grade : panel.gradeRows()) {
            panel.showGrade(grade);
            for (const QString& cls : panel.classRows()) {
                const QString list = classListFile(grade, cls);
                if (!panel.StageClassData(list) || !runStaged(cr, panel.schoolFolder()))
                    return;
            }
        }
        return;
    case GroupScope::GradeOrClass:
        panel.PRN();
        return;
    }
}

void press(SchoolKind kind, const PanelState& state, ReportPanelPort& panel)
{
    const report::ReportPress running(panel.reportControl());
    PanelState s = state;
    s.school = kind;
    writeDestination(s, panel.reportControl());
    if (s.panelMode == PanelMode::GroupForms)
        printGroupForms(s, panel);
    else
        printSheets(decide(s), panel, running);
}

}  // namespace

bool runStaged(report::ReportControl& cr, const QString& schoolFolder)
{
    cr.setDataFiles(1, win::joinWin(schoolFolder, QStringLiteral("asc.mdb")));
    cr.setDataFiles(0, win::joinWin(schoolFolder, QStringLiteral("school.mdb")));
    cr.setWindowState(report::ReportControl::Maximized);
    const quint64 before = cr.runCount();
    cr.setAction(1);
    // A run that did not happen (its press stopped earlier) counts as failed.
    return cr.runCount() > before && cr.lastRunOk();
}

void print_rport(const PanelState& state, ReportPanelPort& panel)
{
    press(SchoolKind::Ordinary, state, panel);
}

void print_report_lel(const PanelState& state, ReportPanelPort& panel)
{
    press(SchoolKind::Adult, state, panel);
}

}  // namespace zan::studentreports
