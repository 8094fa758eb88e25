// Writing a whole file so that it is never left half-written: the bytes go
// to a temporary file beside it, which takes the file's place only once all
// of them are written.  On failure the file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace zan::win {

// False when the file could not be written, with the system's reason in
// `reason` when given.
bool writeWholeFile(const QString& nativePath, const QByteArray& bytes, QString* reason = nullptr);

}  // namespace zan::win
