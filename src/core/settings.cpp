/*
 * Reads and writes the program's fixed-length settings records and the ministry system's folder
 * setting. Two layouts, each built once on first use, describe zan.ini and <key>.ini field by
 * field. The readers map the returned list by position onto the struct fields, and the writers
 * pass the fields back in that same order, so a layout's order and its reader and writer must
 * change together. MAAR95.ini is read raw, only its first 40 bytes, then decoded, cut at the first
 * control character and checked.
 */
#include "core/settings.h"

#include "core/schoolfiles.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFileInfo>

namespace zan {

using zan::win::FieldSpec;
using zan::win::FixedRecord;
using zan::win::RecordErrorKind;
using zan::win::trimBlanks;

namespace {

// The widths 250 + 49 + 1 + 200 add up to the 500-byte RecordLength of zan.ini. The field order
// fixes the positions v.at(0) to v.at(3) in readAppSettings and the list order in
// writeAppSettings. Only the ministry database field carries the extra true argument.
const FixedRecord& appRecord()
{
    static const FixedRecord record({
        FieldSpec{QStringLiteral("picturePath"), AppSettings::PicturePathWidth, QStringLiteral("مسار صورة الخلفية")},
        FieldSpec{QStringLiteral("ministryDbPath"), AppSettings::MinistryDbPathWidth,
                  QStringLiteral("مسار قاعدة بيانات برنامج معارف"), true},
        FieldSpec{QStringLiteral("schoolLetter"), AppSettings::SchoolLetterWidth, QStringLiteral("رمز المدرسة")},
        FieldSpec{QStringLiteral("timetableDbPath"), AppSettings::TimetableDbPathWidth,
                  QStringLiteral("مسار قاعدة بيانات برنامج الجدول")},
    });
    return record;
}

// The widths 3 + 60 match the 63-byte RecordLength. adultFlag comes first, so it is v.at(0) in
// readSchoolSettings.
const FixedRecord& schoolRecord()
{
    static const FixedRecord record({
        FieldSpec{QStringLiteral("adultFlag"), SchoolSettings::AdultFlagWidth, QStringLiteral("تعليم الكبار")},
        FieldSpec{QStringLiteral("counsellorName"), SchoolSettings::CounsellorNameWidth,
                  QStringLiteral("اسم المرشد الطلابي")},
    });
    return record;
}

// MAAR95.ini is a record of 300 bytes of which the first 40 hold the folder.
constexpr int MinistryFolderWidth = 40;

// Every settings file goes through here, so zan.ini, <key>.ini and MAAR95.ini are all looked up in
// the program folder with nativePath, which matches names without regard to case.
QString inProgramFolder(const QString& programFolder, const QString& name)
{
    return zan::win::nativePath(zan::win::joinWin(programFolder, name));
}

}  // namespace

// ---------------------------------------------------------------- zan.ini

QString AppSettings::schoolFolder(const QString& programFolder) const
{
    // The untrimmed schoolLetter is passed on, and zan::schoolFolder builds the program folder &
    // key name from it.
    return zan::win::nativePath(zan::schoolFolder(programFolder, schoolLetter));
}

QString AppSettings::defaultPicturePath(const QString& programFolder)
{
    // cleanPath normalises the separators and removes doubled ones. For example, "C:/zan/" gives
    // "C:/zan/mulan_02_800.jpg".
    return trimBlanks(QDir::cleanPath(programFolder + QStringLiteral("/mulan_02_800.jpg")));
}

AppSettings AppSettings::defaults(const QString& programFolder)
{
    AppSettings s;
    // ministryDbPath and schoolLetter are left empty in a new record.
    s.picturePath = defaultPicturePath(programFolder);
    s.timetableDbPath = defaultTimetableDbPath();
    return s;
}

QString appSettingsPath(const QString& programFolder)
{
    return inProgramFolder(programFolder, QStringLiteral("zan.ini"));
}

bool appSettingsExist(const QString& programFolder)
{
    return QFileInfo(appSettingsPath(programFolder)).isFile();
}

AppSettings readAppSettings(const QString& programFolder)
{
    const QStringList v = appRecord().read(appSettingsPath(programFolder));
    // The positions follow the FieldSpec order in appRecord. Each value keeps its blank padding,
    // which the trimmed accessors remove.
    return AppSettings{v.at(0), v.at(1), v.at(2), v.at(3)};
}

void writeAppSettings(const QString& programFolder, const AppSettings& s)
{
    appRecord().write(appSettingsPath(programFolder),
                      {s.picturePath, s.ministryDbPath, s.schoolLetter, s.timetableDbPath});
}

// ---------------------------------------------------------------- <key>.ini

QString schoolSettingsPath(const QString& programFolder, const QString& key)
{
    // The key is trimmed, so a padded key "A " names A.ini.
    return inProgramFolder(programFolder, trimBlanks(key) + QStringLiteral(".ini"));
}

bool schoolSettingsExist(const QString& programFolder, const QString& key)
{
    return QFileInfo(schoolSettingsPath(programFolder, key)).isFile();
}

SchoolSettings readSchoolSettings(const QString& programFolder, const QString& key)
{
    const QStringList v = schoolRecord().read(schoolSettingsPath(programFolder, key));
    return SchoolSettings{v.at(0), v.at(1)};
}

void writeSchoolSettings(const QString& programFolder, const QString& key, const SchoolSettings& s)
{
    schoolRecord().write(schoolSettingsPath(programFolder, key), {s.adultFlag, s.counsellorName});
}

// ---------------------------------------------------------------- MAAR95.ini

QString ministryIniPath(const QString& programFolder)
{
    return inProgramFolder(programFolder, QStringLiteral("MAAR95.ini"));
}

QString readMinistryFolder(const QString& programFolder)
{
    const QString path = ministryIniPath(programFolder);
    QByteArray bytes;
    try {
        // Only the first 40 bytes of the 300-byte record are read.
        bytes = zan::win::readRecordBytes(path, MinistryFolderWidth);
    } catch (const SettingsError& e) {
        // A missing file gets its own text naming the path. Every other failure keeps its kind, so
        // callers can still tell the cases apart, and gets the ministry prefix placed before the
        // original Arabic text.
        if (e.kind() == RecordErrorKind::FileNotFound)
            throw SettingsError(e.kind(),
                                QStringLiteral("لم يتم العثور على ملف اعدادات برنامج معارف MAAR95.ini في مجلد البرنامج:\n")
                                    + zan::win::quotedPath(path),
                                path);
        throw SettingsError(e.kind(),
                            QStringLiteral("تعذرت قراءة ملف اعدادات برنامج معارف MAAR95.ini:\n") + e.arabicText(), path);
    }

    // No folder name holds a control character: one (a line end, a zero byte)
    // ends the text, whatever the ministry system padded the field with.
    QString text = zan::win::fromWindows1256(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < 0x20) {
            text.truncate(i);
            break;
        }
    }
    const QString folder = trimBlanks(text);
    if (folder.isEmpty())
        throw SettingsError(RecordErrorKind::Malformed,
                            QStringLiteral("ملف اعدادات برنامج معارف MAAR95.ini لا يحتوي على مجلد بيانات برنامج معارف:\n")
                                + zan::win::quotedPath(path),
                            path);
    // Either separator is accepted at the end. "C:\MAAR95" is refused, and "C:\MAAR95\" is
    // returned as it is.
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        throw SettingsError(RecordErrorKind::Malformed,
                            QStringLiteral("مجلد بيانات برنامج معارف في الملف MAAR95.ini يجب ان ينتهي بالرمز \\ : ")
                                + zan::win::quotedPath(folder) + QStringLiteral("\n") + zan::win::quotedPath(path),
                            path);
    return folder;
}

}  // namespace zan
