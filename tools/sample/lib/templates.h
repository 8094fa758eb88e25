// The report templates a school has made for itself in the REPORT folder of
// its program folder (the report panel's group forms list them): a weekly
// attendance sheet, a homework follow-up sheet and a list of the guardians'
// telephone numbers, each a report file of the program's own format that
// lists the students of the staged list (table NAME of data file 1) under
// the school's heading (تنسيق of data file 0).
#pragma once

#include <QString>
#include <QStringList>

namespace zan::sample {

// The templates' names (their file names less ".rpt").
QStringList sampleTemplateNames();

// Writes them into <programFolder>/REPORT (made when missing); files of the
// same names are replaced.  Throws SampleError.
void writeSampleTemplates(const QString& programFolder);

}  // namespace zan::sample
