// The notes a school keeps in its own staff register beside what the ministry
// database gives: the courses each member attended ("الدورات") and the job
// performance rating ("الاداء الوظيفي").  The rebuild carries them from the
// school's earlier register by civil record number, so the sample gives a
// school an earlier school.mdb holding them, and tests fill them into a
// rebuilt register.  The same seed and civil record number give the same
// notes; about one member in six has none.
#pragma once

#include <QString>
#include <QStringList>

namespace zan::sample {

struct StaffNote {
    QString courses;      // one course a line ("\r\n" between them), or empty
    QString performance;  // "ممتاز (96)", or empty
};

StaffNote staffNote(const QString& civil, quint64 seed);

// Fills the notes of every row of the staff register of a school database
// (by its "رقم السجل المدني").  Throws SampleError.
void writeStaffNotes(const QString& schoolDbPath, quint64 seed);

// A school folder as an earlier year left it: school.mdb made from the
// template `schoolTemplate` (the program's school.mdd) with one register row
// per counted member of the ministry database (civil record number, name,
// notes), which the school's first rebuild carries over.  Throws SampleError.
void writeEarlierSchool(const QString& schoolFolder, const QString& schoolTemplate, const QString& ministryDbPath,
                        quint64 seed);

// Gives every school of a sample system whose program folder holds the
// school template (school.mdd) its folder as an earlier year left it, where
// the program looks for it: <program folder>/<key in lower case>
// (sampleSchoolFolder), the folder its groups are in.  A folder that holds
// a school.mdb already is left as it is.  `databases` are the schools'
// ministry databases in `keys` order.  Throws SampleError.
void writeEarlierSchools(const QString& programFolder, const QStringList& keys, const QStringList& databases,
                         quint64 seed);

}  // namespace zan::sample
