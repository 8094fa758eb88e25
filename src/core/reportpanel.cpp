#include "core/reportpanel.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"

#include <QComboBox>
#include <QRadioButton>

namespace zan {

ReportPanel::ReportPanel(mune* owner) : QFrame(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("Frame2"));
    hide();
}

ReportPanel::~ReportPanel() = default;

BuiltInReportPanel::BuiltInReportPanel(mune* owner) : ReportPanel(owner)
{
    twips::setGeometry(this, 0, 0, 9000, 6000);

    SSTab1 = new TabStrip(6, this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    twips::setGeometry(SSTab1, 120, 120, 8760, 600);
    connect(SSTab1, &TabStrip::Click, this, &BuiltInReportPanel::SSTab1_Click);

    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    twips::setGeometry(Frame3, 120, 120, 8760, 1500);

    Combo1 = new QComboBox(Frame3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setEnabled(false);
    twips::setGeometry(Combo1, 4500, 300, 3000, 360);

    const struct {
        QRadioButton** option;
        const char* name;
        const char* caption;
    } options[] = {
        {&Option14, "Option14", "التربية الفنيه"},
        {&Option15, "Option15", " التربية البدنيه"},
        {&Option18, "Option18", "تاريخ"},
        {&Option19, "Option19", "جغرافيا"},
        {&Option20, "Option20", "انجليزي"},
    };
    int left = 7200;
    for (const auto& o : options) {
        *o.option = new QRadioButton(QString::fromUtf8(o.caption), this);
        (*o.option)->setObjectName(QString::fromLatin1(o.name));
        twips::setGeometry(*o.option, left, 4000, 1600, 360);
        left -= 1700;
    }
}

void BuiltInReportPanel::SSTab1_Click(int)
{
    owner().panelMode = SSTab1->Tab() + 1;
    Combo1->setCurrentText(app().gradeClassNames.grade(SSTab1->Tab() + 1));
}

}  // namespace zan
