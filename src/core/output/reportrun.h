// The pieces of a report run that more than one window uses: the staging
// of a student list into the scratch database asc.mdb, and the copies box.
//
// StageClassData replaces the school folder's asc.mdb by a copy of one of
// its student lists (a class "<grade>-<class>.mdb", a grade "<grade>.mdb" or
// the whole school "all.mdb") just before a run.  The copy goes through the
// database layer: every connection to asc.mdb is closed first and the file is
// written under a temporary name and renamed, so no binding ever reads a file
// half-replaced and a failed copy leaves the old asc.mdb whole.
#pragma once

#include <QString>

#include <optional>

namespace zan::report {
class ReportControl;
}

namespace zan::output {

struct StageResult {
    enum class Outcome {
        Staged,
        MissingList,  // the student list does not exist
        CopyFailed,   // the copy could not be made (disk, rights)
    } outcome = Outcome::Staged;
    QString failure;     // what failed, in Arabic, for CopyFailed
    bool ok() const { return outcome == Outcome::Staged; }
};

// `schoolFolder` is the Windows path text of the school folder (program
// folder & "\" & key); `listFile` the list's file name within it.  The file
// is found without regard to case.
StageResult stageClassData(const QString& schoolFolder, const QString& listFile);

// True when the school folder holds the list (without regard to case).
bool studentListExists(const QString& schoolFolder, const QString& listFile);

// The first step of a run: the preview window with its two placement values
// (0 and -5) when `toScreen`, else the printer alone (the placement values
// of an earlier run stay as they were).
void setDestination(report::ReportControl& cr, bool toScreen);

// The copies box: a whole number from 1 to 99 (blanks around it allowed,
// Arabic-Indic digits too); nullopt for anything else.
std::optional<int> parseCopies(const QString& text);
inline constexpr int kMaxCopies = 99;

}  // namespace zan::output
