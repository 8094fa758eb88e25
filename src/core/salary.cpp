// The salary scale and its lookup; see salary.h.
#include "core/salary.h"

#include "core/rebuild.h"

namespace zan::core {

using db::Value;
using db::vb::Val;
using rebuildvalues::codeOf;

namespace {

QString trimmed(const Value& v)
{
    return db::vb::Trim(v.toText());
}

}  // namespace

void SalaryScale::load(db::Database& school)
{
    const TableRows scale = readTable(school, QStringLiteral("مرتبات"),
                                      {QStringLiteral("sefah"), QStringLiteral("martaba"), QStringLiteral("daragah"),
                                       QStringLiteral("feah"), QStringLiteral("rateb"), QStringLiteral("nagel"),
                                       QStringLiteral("tgaod"), QStringLiteral("safi")});
    m_steps.clear();
    m_steps.reserve(scale.rows.size());
    for (const QVector<Value>& r : scale.rows)
        m_steps << SalaryStep{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]};
}

int SalaryScale::categoryOf(const Value& jobCode, int* levelOffset)
{
    qint64 code = 0;
    int category = 0, offset = 0;
    if (codeOf(jobCode, &code)) {
        switch (code) {
        case 1: case 2: case 3: case 4: case 6: category = 1; break;
        case 7: case 10: category = 2; offset = 1; break;
        case 13: category = 3; break;
        case 14: category = 4; break;
        default: break;
        }
    }
    if (levelOffset)
        *levelOffset = offset;
    return category;
}

// The yearly increment at step n: its salary less the salary of the step
// before it in the same category and level.  The first step of a level has
// none before it and gets the level's increment, the second step's salary
// less its own; a level of one step has no increment.
Value SalaryScale::increment(int n) const
{
    const SalaryStep& row = m_steps[n];
    auto sameLevel = [&](int m) {
        return m >= 0 && m < m_steps.size() && Val(m_steps[m].sefah) == Val(row.sefah)
               && Val(m_steps[m].martaba) == Val(row.martaba);
    };
    if (sameLevel(n - 1))
        return Value(Val(row.rateb) - Val(m_steps[n - 1].rateb));
    if (sameLevel(n + 1))
        return Value(Val(m_steps[n + 1].rateb) - Val(row.rateb));
    return Value();
}

SalaryFields SalaryScale::ratepchek(const Value& jobCode, bool hasJob, const Value& mostwa, const Value& daraja) const
{
    SalaryFields out;
    if (!hasJob)
        return out;
    out.level = mostwa;
    out.grade = daraja;

    int levelOffset = 0;
    const int category = categoryOf(jobCode, &levelOffset);
    // The level is a text field: the number goes in as VB shows it ("4").
    if (levelOffset)
        out.level = mostwa.isNull() ? Value() : Value(Value(Val(mostwa) + levelOffset).toText());
    // A job that names no category has no salary on the scale.
    if (category == 0 || mostwa.isNull() || daraja.isNull())
        return out;

    const double level = Val(mostwa) + levelOffset;
    const QString step = trimmed(daraja);
    for (int n = 0; n < m_steps.size(); ++n) {
        const SalaryStep& row = m_steps[n];
        if (Val(row.sefah) != category || trimmed(row.daragah) != step || Val(row.martaba) != level)
            continue;
        out.basic = row.rateb;
        out.allowance = increment(n);
        out.transport = row.nagel;
        out.pension = row.tgaod;
        out.net = row.safi;
    }
    return out;
}

const QList<TeacherLevel>& teacherLevels()
{
    static const QList<TeacherLevel> levels{
        {QStringLiteral(" المستوي الاول"), 4445, 300, 395, 0, 25},
        {QStringLiteral(" المستوي الثاني"), 5350, 365, 395, 0, 25},
        {QStringLiteral(" المستوي الثالث"), 6390, 435, 405, 0, 25},
        {QStringLiteral(" المستوي الرابع"), 7570, 510, 505, 19, 24},
        {QStringLiteral(" المستوي الخامس"), 8060, 510, 530, 19, 24},
        {QStringLiteral(" المستوي السادس"), 9260, 595, 665, 15, 20},
    };
    return levels;
}

TeacherPay teacherPay(const TeacherLevel& level, qint64 step)
{
    TeacherPay pay;
    const qint64 n = step - 1;
    pay.basic = level.firstStep + n * level.increment + (n >= 5 ? level.extra : 0);
    pay.transport = level.transport900From > 0 && step >= level.transport900From ? 900 : 700;
    // In hundredths, so that 9% and 91% are exact before they become numbers.
    pay.pension = double(pay.basic * 9) / 100.0;
    pay.net = double(pay.basic * 91 + pay.transport * 100) / 100.0;
    return pay;
}

QVector<SalaryStep> teacherSteps()
{
    QVector<SalaryStep> out;
    const QList<TeacherLevel>& levels = teacherLevels();
    for (int l = 0; l < levels.size(); ++l) {
        const TeacherLevel& level = levels[l];
        for (int step = 1; step <= level.steps; ++step) {
            const TeacherPay pay = teacherPay(level, step);
            out << SalaryStep{Value(QString::number(SalaryScale::TeacherJobCode)), Value(QString::number(l + 1)),
                              Value(QString::number(step)), Value(level.entry.trimmed()), Value(pay.basic),
                              Value(pay.transport), Value(pay.pension), Value(pay.net)};
        }
    }
    return out;
}

ServiceEnd serviceEnd(qint64 years, qint64 basic)
{
    ServiceEnd out;
    if (years > 19)
        out.pension = double(years) * double(basic) / 40.0;  // in doubles: no figure a box takes overflows
    qint64 rate = 0;
    if (years > 0)
        rate = 1000;
    if (years > 20)
        rate = 1500;
    if (years > 25)
        rate = 2000;
    if (years > 30)
        rate = 3000;
    out.reward = double(rate * years);
    return out;
}

}  // namespace zan::core
