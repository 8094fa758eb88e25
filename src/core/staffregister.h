// The staff register (table سجل الموظفين of school.mdb) and the salary
// scale (table مرتبات), written by the rebuild from the ministry's staff
// tables.
//
// Promises:
//  - One row per counted member (malak 1 or 2), numbered without gaps.
//  - The school's own notes ("الدورات", "الاداء الوظيفي") are carried from
//    the old register to the new one by civil record number, as they are:
//    no blank is added at a rebuild, and a register of any size keeps them.
//  - A member whose job code names no scale category gets no salary rather
//    than the salary of the member before.
#pragma once

#include "core/rebuild.h"
#include "core/salary.h"

namespace zan::core {

class StaffRegister {
public:
    // The register's fields, in the order the pass writes them after the
    // salary and note fields.
    static const QStringList& registerFields();

    // The ministry tables and fields the pass reads.
    static const QList<QPair<QString, QStringList>>& ministryFields();

    StaffRegister(db::Database& ministry, db::Database& school, const CodeLookups& lookups, RebuildHost& host);
    // How often the pass hands its progress to the host (0: every member).
    void setProgressInterval(int ms) { m_progress.setInterval(ms); }

    // Loads the scale from مرتبات of the school database.
    void ratepchek2() { m_scale.load(m_school); }
    const QVector<SalaryStep>& salaryScale() const { return m_scale.steps(); }

    // The salary lookup for a member (see SalaryScale::ratepchek).
    SalaryFields ratepchek(const db::Value& jobCode, bool hasJob, const db::Value& mostwa, const db::Value& daraja) const
    {
        return m_scale.ratepchek(jobCode, hasJob, mostwa, daraja);
    }

    // The staff pass: keeps the old notes, empties the register and writes
    // one row per counted member.  Returns the number of rows written.
    // Throws db::Error when the register cannot be written.
    int pass(int* duplicates);

private:
    db::Database& m_ministry;
    db::Database& m_school;
    const CodeLookups& m_lookups;
    RebuildHost& m_host;
    RebuildProgress m_progress;
    SalaryScale m_scale;
};

}  // namespace zan::core
