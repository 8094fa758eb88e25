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

}  // namespace zan::core
