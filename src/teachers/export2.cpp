// The teacher register export (see export2.h).
#include "teachers/export2.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"
#include "platform/word/word.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace zan::teachers {

using namespace zan::output;

namespace {

// The staff register's table in school.mdb, read through Data1.
const QString kRegister = QStringLiteral("سجل الموظفين");

}  // namespace

export2::export2()
{
    setObjectName(windowName());
    // CustomizeWindowHint with only the title and close hints leaves the window without minimize
    // and maximize buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    FormBuilder f(this);
    // The height of 240 plus FormHeight matches the layout that starts at top 240 below.
    f.form(QStringLiteral("تصدير بيانات المعلمين الى ورد"), 9900, 240 + ListExport::FormHeight, Qt::white);

    const ListExport::Form form = ListExport::layOut(f, 240, QStringLiteral("سجل بيانات المعلمين"),
                                                     QStringLiteral("ملاحظات"), teacherListKind());
    adoptSharedControls(this, form);
    // Every handler below forwards to m_list, so it is made here before any handler can run.
    m_list = std::make_unique<ListExport>(form, teacherListKind());

    centreOnScreen(this);
}

export2::~export2() = default;

bool export2::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from reaching the list itself.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        List1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void export2::Form_Load()
{
    m_list->start();
    const QString school = win::joinWin(schoolFolder(), QStringLiteral("school.mdb"));
    Data2.databaseName = school;
    Data2.recordSource = QStringLiteral("تنسيق");
    // Both bindings are read-only; this window only reads the database.
    Data2.readOnly = true;
    Data1.databaseName = school;
    Data1.recordSource = kRegister;
    Data1.readOnly = true;

    // Failures are collected rather than ending the load, so the field list and the school name
    // are each still tried and one message tells them all.
    QStringList notes, names;
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    // This runs even after a failed refresh, with an empty name list.
    m_list->setFieldNames(names);
    try {
        Text1->setText(readSchoolName());
    } catch (const db::Error& e) {
        notes << e.arabicText();
    }
    if (!notes.isEmpty()) {
        win::RtlMsgBox(QStringLiteral("تعذرت قراءة بعض بيانات نافذة تصدير بيانات المعلمين:") + QLatin1Char('\n')
                           + notes.join(QLatin1Char('\n')),
                       win::vbOKOnly + win::vbExclamation, userTitle());
    }
}

QString export2::readSchoolName()
{
    Data2.refresh();
    db::Recordset& rs = Data2.recordset();
    // An empty "تنسيق" table gives an empty school name.
    return rs.eof() ? QString() : rs.field(QStringLiteral("اسم المدرسة")).toText();
}

void export2::List2_Click(QListWidgetItem* item)
{
    m_list->fieldClicked(item);
}

void export2::Command4_Click()
{
    m_list->extraChosen();
}

void export2::List1_DblClick()
{
    m_list->clearChosen();
}

void export2::Command5_Click()
{
    m_list->removeChosen();
}

void export2::Command2_Click()
{
    m_list->moveUp();
}

void export2::Command3_Click()
{
    m_list->moveDown();
}

void export2::Image2_Click()
{
    m_list->setLandscape(false);
}

void export2::Image3_Click()
{
    m_list->setLandscape(true);
}

void export2::HS_Change()
{
    m_list->rowsChanged();
}

void export2::Command6_Click()
{
    m_list->saveTemplate();
}

void export2::Command7_Click()
{
    m_list->loadTemplate();
}

void export2::Command1_Click()
{
    // With no column chosen, nothing happens.
    if (List1->count() == 0)
        return;
    // An empty optional means the records-per-sheet value was refused, and no export runs.
    if (const std::optional<int> rows = m_list->rowsPerSheet())
        sendinf(*rows);
}

SheetHeader export2::master2() const
{
    return m_list->header(Text1->text());
}

void export2::sendinf(int rowsPerSheet)
{
    // The previous export and file are dropped first, so a failed build leaves both empty.
    m_export.reset();
    m_lastDocument.clear();
    try {
        Data1.refresh();
        db::Recordset& rs = Data1.recordset();
        // An empty register stops the export before Word is started.
        if (rs.recordCount() == 0) {
            win::RtlMsgBox(QStringLiteral("لا يوجد موظفون في سجل الموظفين، فلم ينشأ المستند"),
                           win::vbOKOnly + win::vbExclamation, userTitle());
            return;
        }
        try {
            Text1->setText(readSchoolName());
        } catch (const db::Error&) {
            // Told when the window loaded; the name read then stays.
        }
        // m_export is set only when writeList returns; an exception skips the assignment and
        // leaves it null.
        m_export = m_list->writeList(master2(), rs, rowsPerSheet, &m_lastDocument);
    } catch (const word::Error& e) {
        output::ShowWordFailure(e, userTitle());
    } catch (const db::Error& e) {
        win::showFailure(QStringLiteral("تعذرت قراءة سجل الموظفين") + QLatin1Char('\n') + e.arabicText(), userTitle());
    }
}

}  // namespace zan::teachers
