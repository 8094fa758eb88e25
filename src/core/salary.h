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

#include <QList>
#include <QVector>

#include <optional>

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
    // The job code of a teacher (category 1), for lookups on a teacher's scale.
    static constexpr int TeacherJobCode = 1;

    // Reads the scale from مرتبات of the school database, in table order.
    // Throws db::Error when the table cannot be read.
    void load(db::Database& school);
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

// The teachers' scale as the program carries it for the salary calculator of
// the teacher reports, one entry per level: the level's name as the level
// list shows it (with its leading blank), the salary of step 1, the yearly
// increment, the extra that joins from step 6, the first step paid the higher
// transport allowance of 900 (0: none is) and the number of steps.  A step's
// salary is the first step's plus one increment per step above it, plus the
// extra from step 6; the pension deduction is 9% of it and the net pay the
// rest plus transport.  The school template's مرتبات holds the same figures
// for category 1.
struct TeacherLevel {
    QString entry;
    int firstStep;
    int increment;
    int extra;
    int transport900From;
    int steps;
};
const QList<TeacherLevel>& teacherLevels();

// The pay of step `step` of a level of the teachers' scale, by the scale's
// rule for any whole-number step, those the level's list offers or not:
// the basic salary, the transport allowance, the pension deduction (9%)
// and the net pay (91% and transport).  Steps are bounded by the caller to
// nine digits, which the figures hold exactly.
struct TeacherPay {
    qint64 basic = 0;
    qint64 transport = 0;
    double pension = 0;
    double net = 0;
};
TeacherPay teacherPay(const TeacherLevel& level, qint64 step);

// The teachers' scale of teacherLevels() as scale rows of category 1, level
// by level and step by step: the rows the school template's مرتبات holds for
// teachers, which the salary register reads.
QVector<SalaryStep> teacherSteps();

// What a number of service years earns at the end of service on a basic
// salary: the pension, year count × basic / 40, from 20 years on (none
// below); and the reward, the years times 1000 a year up to 20 years, 1500
// up to 25, 2000 up to 30 and 3000 beyond (each rate for all the years; 0
// for no year).
struct ServiceEnd {
    std::optional<double> pension;
    double reward = 0;
};
ServiceEnd serviceEnd(qint64 years, qint64 basic);

}  // namespace zan::core
