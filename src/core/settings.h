// The program's settings records and the one field it reads from the
// ministry system's own settings file.
//
//  - AppSettings, zan.ini in the program folder, 500 bytes: the background
//    picture, the ministry database, the school key and the timetable
//    database.
//  - SchoolSettings, <key>.ini in the program folder, 63 bytes: whether the
//    school teaches adults, and the student counsellor's name.
//  - MAAR95.ini: its first 40 bytes name the ministry data folder.
//
// The files are fixed-length Windows-1256 records (platform/win/fixedrecord.h)
// so that files written by earlier installations on Windows keep working.  A
// record in memory keeps each field exactly as read, blank padding included;
// the trimmed accessors are for using a value, the raw fields for carrying it
// over unchanged.  Every failure is a zan::win::RecordError whose Arabic text
// names the file (and the field), for the caller to show.
#pragma once

#include "platform/win/fixedrecord.h"

#include <QString>

namespace zan {

using SettingsError = zan::win::RecordError;

struct AppSettings {
    static constexpr int PicturePathWidth = 250;
    static constexpr int MinistryDbPathWidth = 49;
    static constexpr int SchoolLetterWidth = 1;
    static constexpr int TimetableDbPathWidth = 200;
    static constexpr int RecordLength = 500;

    QString picturePath;      // the main window's background picture
    QString ministryDbPath;   // the school's ministry database: folder & file name
    QString schoolLetter;     // the school key: names the school folder and <key>.ini
    QString timetableDbPath;  // the outside timetable program's database

    // Values without their padding, as the program uses them.
    QString picture() const { return zan::win::trimBlanks(picturePath); }
    QString ministryDb() const { return zan::win::trimBlanks(ministryDbPath); }
    QString schoolKey() const { return zan::win::trimBlanks(schoolLetter); }
    QString timetableDb() const { return zan::win::trimBlanks(timetableDbPath); }

    // The native path of the school folder, program folder & "\" & key.
    QString schoolFolder(const QString& programFolder) const;

    // The record written when zan.ini does not exist yet: the picture shipped
    // in the program folder and the timetable program's usual place.
    static AppSettings defaults(const QString& programFolder);
    static QString defaultPicturePath(const QString& programFolder);
    static QString defaultTimetableDbPath() { return QStringLiteral("C:\\Program Files\\PRT\\vbwintbl.mdb"); }
};

struct SchoolSettings {
    static constexpr int AdultFlagWidth = 3;
    static constexpr int CounsellorNameWidth = 60;
    static constexpr int RecordLength = 63;

    QString adultFlag;       // "yes" for an adult-education school, "no" otherwise
    QString counsellorName;  // the student counsellor's name

    // Only the exact text "yes" makes an adult-education school.
    bool isAdult() const { return adultFlag == QLatin1String("yes"); }
    QString counsellor() const { return zan::win::trimBlanks(counsellorName); }
};

// ---------------------------------------------------------------- zan.ini

// Native path of zan.ini in `programFolder`.
QString appSettingsPath(const QString& programFolder);
bool appSettingsExist(const QString& programFolder);
// Record 1 of zan.ini, fields padded as stored.
AppSettings readAppSettings(const QString& programFolder);
// Writes the whole record; fields are cut to their widths and padded, except
// the ministry database path, which is refused (TooLong) rather than cut,
// since a cut path names another file.
void writeAppSettings(const QString& programFolder, const AppSettings& settings);

// ---------------------------------------------------------------- <key>.ini

// Native path of <key>.ini in `programFolder`, found without regard to case.
QString schoolSettingsPath(const QString& programFolder, const QString& key);
bool schoolSettingsExist(const QString& programFolder, const QString& key);
SchoolSettings readSchoolSettings(const QString& programFolder, const QString& key);
void writeSchoolSettings(const QString& programFolder, const QString& key, const SchoolSettings& settings);

// ---------------------------------------------------------------- MAAR95.ini

// Native path of MAAR95.ini in `programFolder`.
QString ministryIniPath(const QString& programFolder);
// The ministry data folder as a Windows text, blanks trimmed, ending in a
// separator, e.g. "C:\MAAR95\".  A missing file, a blank folder or one that
// does not end in "\" (or "/") is a RecordError (FileNotFound, Malformed)
// whose Arabic text names MAAR95.ini.
QString readMinistryFolder(const QString& programFolder);

}  // namespace zan
