// The salary scale (table مرتبات of the school database) and the lookup of
// one member's pay on it.  The staff register writes a member's pay fields
// with it at every rebuild; the salary calculator of the teacher reports
// shows the same figures for any job, level and step.
//
// The scale holds one row per category (sefah: 1 teachers, 2 deputies and
// counsellors, 3 and 4 office staff), level (martaba) and step (daragah),
// with the basic salary (rateb), transport allowance (nagel), pension
// deduction (tgaod) and net pay (safi).
#pragma once

#include "platform/db/db.h"

#include <QVector>

namespace zan::core {

// One step of the salary scale, as stored.
struct SalaryStep {
    db::Value sefah, martaba, daragah, feah, rateb, nagel, tgaod, safi;
};

// The salary fields of one member.
struct SalaryFields {
    db::Value level;      // "المستوي"
    db::Value grade;      // "الدرجة"
    db::Value basic;      // "الراتب الاساسي"
    db::Value allowance;  // "العلاوة"
    db::Value transport;  // "بدل النقل"
    db::Value pension;    // "التقاعد"
    db::Value net;        // "الصافي"
};

class SalaryScale {
public:
    // Reads the scale from مرتبات of the school database, in table order.
    // Throws db::Error when the table cannot be read.
    void load(db::Database& school);
    void setSteps(QVector<SalaryStep> steps) { m_steps = std::move(steps); }
    const QVector<SalaryStep>& steps() const { return m_steps; }

    // The scale category of a ministry job code (em_empolyee sefah): 1 for
    // teachers (1, 2, 3, 4, 6), 2 for deputies and counsellors (7, 10), 3
    // and 4 for office staff (13, 14); 0 for a job without a scale.
    // `levelOffset` gets the number added to the stored level (1 for
    // category 2, whose levels the scale counts from one higher).
    static int categoryOf(const db::Value& jobCode, int* levelOffset = nullptr);

    // The salary lookup for a member's job code (em_empolyee sefah) and job
    // record (mostwa, daraja); hasJob false when the member has none.  The
    // allowance is the step's yearly increment: its salary less the step
    // before it in the same category and level; the first step of a level
    // gets the level's increment (the second step's salary less its own),
    // and a level of one step none.
    SalaryFields ratepchek(const db::Value& jobCode, bool hasJob, const db::Value& mostwa,
                           const db::Value& daraja) const;

private:
    db::Value increment(int n) const;

    QVector<SalaryStep> m_steps;
};

}  // namespace zan::core
