// The file operations of platform/win/files.h, on the POSIX calls, so that
// every failure keeps the system's own cause (errno) for its message.
#include "platform/win/files.h"

#include "platform/win/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zan::win {

namespace {

// A write that ended short without a cause from the system.
constexpr int kShortWrite = -1;

// Built on first use as a function-local static, so setFileFaultHook and fileFault both work even
// before any other code here has run; an empty hook means no fault is injected.
FileFaultHook& hook()
{
    static FileFaultHook h;
    return h;
}

// Converts the Qt path to the local 8-bit file name encoding that the POSIX calls below expect;
// every path passed to open, rename, unlink, mkdir or stat goes through this.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// False, with the reason "<what> <path>: <cause>" in *reason and the cause
// in *cause, each when asked for.
bool failed(QString* reason, const QString& what, const QString& path, int err, int* cause = nullptr)
{
    // Both out-parameters may be null. The function always returns false, so a caller can write
    // "return failed(...)" in a single step.
    if (reason)
        *reason = ioFailure(what, path, err);
    if (cause)
        *cause = err;
    return false;
}

// The temporary file sits in the target's own folder, so the final rename never crosses a file
// system.
QString tempBeside(const QString& target)
{
    return hiddenNameBeside(target, QStringLiteral("tmp"));
}

// Makes a new temporary file beside `target`: its descriptor (or -1 with
// errno) and its name.  A name left by an earlier stop is never reused.
int createTemp(const QString& target, mode_t mode, QByteArray* name)
{
    // O_EXCL makes open fail with EEXIST on any name that already exists, so a fresh random name
    // is drawn, up to 16 times. Any other error is returned at once. After 16 clashes the result
    // is -1 with errno still EEXIST from the last try.
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = encoded(tempBeside(target));
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes all of `size` bytes; 0 or the cause.
int writeAll(int fd, const char* data, qint64 size)
{
    // write may take only part of the buffer, so the loop advances past what was written until
    // nothing is left. EINTR retries the same bytes.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes with no error would loop forever; it is reported as kShortWrite,
        // which ioReason words as a possibly full disk.
        if (n == 0)
            return kShortWrite;
        data += n;
        size -= n;
    }
    return 0;
}

// Finishes a file written through `fd`: flushed to the disk when `sync`,
// its size checked, closed.  0 or the cause; fd is closed either way.
int finish(int fd, qint64 expectedSize, bool sync)
{
    int err = 0;
    // An fsync failing with EINVAL or EROFS is treated as success, so files on a file system that
    // does not sync this descriptor still finish.
    if (sync && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    struct stat st;
    if (!err && ::fstat(fd, &st) != 0)
        err = errno;
    // The size on disk must equal the bytes sent. For example, expectedSize 10 with st_size 8
    // gives kShortWrite.
    if (!err && qint64(st.st_size) != expectedSize)
        err = kShortWrite;
    // The descriptor is closed even after an earlier error. A close error only becomes the result
    // when nothing failed before it and it is not EINTR.
    if (::close(fd) != 0 && !err && errno != EINTR)
        err = errno;
    return err;
}

}  // namespace

// Hands back the previous hook so a test can restore it; passing an empty hook turns injection
// off.
FileFaultHook setFileFaultHook(FileFaultHook h)
{
    FileFaultHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

// Each operation asks this first with its FileOp and path. A nonzero result is used as the errno
// the operation fails with, before it touches the disk; 0 lets it proceed.
int fileFault(FileOp op, const QString& nativePath)
{
    const FileFaultHook& h = hook();
    return h ? h(op, nativePath) : 0;
}

// ---------------------------------------------------------------- reasons

QString ioReason(int errnum)
{
    // Maps a cause to its Arabic wording. 0 and kShortWrite (-1) never clash with the system's
    // errno values, which are positive; any unlisted code is shown by its number.
    switch (errnum) {
    case 0:
        return QStringLiteral("سبب غير معروف");
    case kShortWrite:
        return QStringLiteral("لم تكتب البيانات كاملة على القرص، وقد يكون القرص ممتلئا");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("القرص ممتلئ، فلا مكان لكتابة الملف");
    case EROFS:
        return QStringLiteral("القرص للقراءة فقط ولا يقبل الكتابة");
    case EACCES:
    case EPERM:
        return QStringLiteral("لا يسمح النظام بذلك: الملف او المجلد محمي او ليست هناك صلاحية للكتابة فيه");
    case ENOENT:
        return QStringLiteral("الملف او المجلد غير موجود");
    case EEXIST:
        return QStringLiteral("يوجد ملف او مجلد بالاسم نفسه");
    case ENOTEMPTY:
        return QStringLiteral("المجلد ليس فارغا");
    case EISDIR:
        return QStringLiteral("المسار مجلد وليس ملفا");
    case ENOTDIR:
        return QStringLiteral("جزء من المسار ليس مجلدا");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("الملف مستخدم في برنامج اخر");
    case EIO:
        return QStringLiteral("خطأ في القراءة من القرص او الكتابة عليه");
    case EFBIG:
        return QStringLiteral("حجم الملف اكبر مما يسمح به النظام");
    case ENAMETOOLONG:
        return QStringLiteral("اسم الملف او مساره طويل جدا");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("فتحت ملفات كثيرة في وقت واحد");
    case ENOMEM:
        return QStringLiteral("لا تكفي الذاكرة");
    case EXDEV:
        return QStringLiteral("لا يمكن النقل بين قرصين مختلفين");
    case ELOOP:
        return QStringLiteral("المسار يدور على نفسه بالروابط");
    case EINVAL:
        return QStringLiteral("العملية لا تصح على هذا المسار");
    default:
        return QStringLiteral("خطأ في نظام الملفات رقم %1").arg(errnum);
    }
}

QString ioFailure(const QString& what, const QString& nativePath, int errnum)
{
    // Produces the "<what> «path»: <cause>" text that failed() stores in *reason.
    return what + QLatin1Char(' ') + quotedPath(nativePath) + QStringLiteral(": ") + ioReason(errnum);
}

// ---------------------------------------------------------------- hidden names

QString hiddenNameBeside(const QString& target, const QString& kind)
{
    const QFileInfo fi(target);
    return fi.absolutePath() + QStringLiteral("/.%1.%2.%3")
                                   .arg(fi.fileName())
                                   .arg(QRandomGenerator::system()->generate64(), 0, 36)
                                   .arg(kind);
}

bool isHiddenName(const QString& fileName, QString* target, QString* kind, QString* side)
{
    // The random part is a 64-bit number in base 36: six digits or more,
    // but for about one name in 300,000 million.
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.[0-9a-z]{6,13}\\.(tmp|new|old)(-journal|-wal|-shm)?$"));
    // The greedy first group takes everything up to the last random part. For example,
    // ".report.sty.abcdef12.tmp" gives target "report.sty", kind "tmp" and an empty side.
    const QRegularExpressionMatch m = pattern.match(fileName);
    if (!m.hasMatch())
        return false;
    if (target)
        *target = m.captured(1);
    if (kind)
        *kind = m.captured(2);
    if (side)
        *side = m.captured(3);
    return true;
}

// Removes only this target's "tmp" leftovers from its folder, including any with a -journal, -wal
// or -shm side, since the side is not checked. The .new and .old names and other targets' files
// are left alone.
void removeLeftoversOf(const QString& targetNative)
{
    const QFileInfo fi(targetNative);
    const QDir folder = fi.absoluteDir();
    const QStringList names = folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        QString of, kind;
        // Not through the seam: a leftover holds nobody's data, and its
        // removal is no step of the write that follows.
        if (isHiddenName(name, &of, &kind) && of == fi.fileName() && kind == QLatin1String("tmp"))
            ::unlink(encoded(folder.filePath(name)).constData());
    }
}

// ---------------------------------------------------------------- operations

namespace {

// Writes `bytes` into a new temporary file beside `target`, every byte
// checked (each write, the flush to the disk, the file's size): 0 with its
// name in *tmpName, or the cause with nothing left behind.
int writeTemp(const QString& target, const QByteArray& bytes, QByteArray* tmpName)
{
    // A folder at the target path is refused up front as EISDIR, before any temporary file is made
    // beside it.
    if (QFileInfo(target).isDir())
        return EISDIR;
    // Mode 0666 is further reduced by the process umask, as for any open with O_CREAT.
    const int fd = createTemp(target, 0666, tmpName);
    if (fd < 0)
        return errno;
    int err = writeAll(fd, bytes.constData(), bytes.size());
    if (err)
        ::close(fd);
    else
        err = finish(fd, bytes.size(), true);
    // On any failure after creation the temporary file is unlinked, so callers only ever see a
    // complete, synced file or none.
    if (err)
        ::unlink(tmpName->constData());
    return err;
}

// Renames a to b unless b exists (EEXIST then): 0 or the cause.
int renameNoReplace(const QByteArray& a, const QByteArray& b)
{
#ifdef RENAME_NOREPLACE
    // The kernel refuses atomically when b exists. EINVAL or ENOSYS means the call or flag is not
    // supported here, and the code falls back to the check below.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without the no-replace rename: look first.
    struct stat st;
    // lstat counts a dangling symlink at b as existing too. The check and the rename are two
    // separate steps.
    if (::lstat(b.constData(), &st) == 0)
        return EEXIST;
    return ::rename(a.constData(), b.constData()) == 0 ? 0 : errno;
}

}  // namespace

// The steps go in order: the fault hook for Write, clearing old temporaries, a fully written and
// synced temporary file, the fault hook for Rename, then rename over the target. The old contents
// stay until that final rename, and a failure at any step leaves the target as it was.
bool writeWholeFile(const QString& nativePath, const QByteArray& bytes, QString* reason, int* cause)
{
    const QString what = QStringLiteral("تعذرت كتابة الملف");
    auto refused = [&](int err) { return failed(reason, what, nativePath, err, cause); };
    if (const int err = fileFault(FileOp::Write, nativePath))
        return refused(err);
    removeLeftoversOf(nativePath);
    QByteArray tmpName;
    int err = writeTemp(nativePath, bytes, &tmpName);
    if (err)
        return refused(err);
    err = fileFault(FileOp::Rename, nativePath);
    if (!err && ::rename(tmpName.constData(), encoded(nativePath).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpName.constData());
        return refused(err);
    }
    return true;
}

// The temporary file is written once beside nameFor(1) and then renamed, never replacing, onto
// nameFor(1), nameFor(2) and so on. For example, with tries 3 where names 1 and 2 exist, name 3 is
// taken and stored in *taken.
bool writeNewFile(const std::function<QString(int)>& nameFor, int tries, const QByteArray& bytes, QString* taken,
                  QString* reason)
{
    const QString what = QStringLiteral("تعذرت كتابة الملف");
    const QString first = nameFor(1);
    if (const int err = fileFault(FileOp::Write, first))
        return failed(reason, what, first, err);
    removeLeftoversOf(first);
    QByteArray tmpName;
    if (const int err = writeTemp(first, bytes, &tmpName))
        return failed(reason, what, first, err);
    for (int n = 1; n <= tries; ++n) {
        const QString name = n == 1 ? first : nameFor(n);
        int err = fileFault(FileOp::Rename, name);
        if (!err)
            err = renameNoReplace(tmpName, encoded(name));
        if (!err) {
            if (taken)
                *taken = name;
            return true;
        }
        // Only EEXIST moves on to the next name; any other cause, or EEXIST on the last name,
        // removes the temporary file and reports that name.
        if (err != EEXIST || n == tries) {
            ::unlink(tmpName.constData());
            return failed(reason, what, name, err);
        }
    }
    ::unlink(tmpName.constData());
    // Reached only when tries is zero or less, so the loop never ran; the temporary file is
    // removed and the first name is reported as existing.
    return failed(reason, what, first, EEXIST);
}

// maxBytes below zero reads to the end. Otherwise reading stops silently at maxBytes. *bytes is
// set only on success.
bool readWholeFile(const QString& nativePath, QByteArray* bytes, QString* reason, qint64 maxBytes, int* cause)
{
    const QString what = QStringLiteral("تعذرت قراءة الملف");
    auto refused = [&](int err) { return failed(reason, what, nativePath, err, cause); };
    if (const int err = fileFault(FileOp::Read, nativePath))
        return refused(err);
    const int fd = ::open(encoded(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return refused(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return refused(err);
    }
    QByteArray out;
    char buf[65536];
    for (;;) {
        // The read size is the buffer size, capped at what the limit still allows. For example,
        // maxBytes 100000 reads 65536, then 34464, then want is 0 and the loop ends.
        const qint64 want = maxBytes < 0 ? qint64(sizeof buf) : qMin(qint64(sizeof buf), maxBytes - out.size());
        if (want <= 0)
            break;
        const ssize_t n = ::read(fd, buf, size_t(want));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return refused(err);
        }
        if (n == 0)
            break;
        out.append(buf, n);
    }
    ::close(fd);
    *bytes = out;
    return true;
}

namespace {

// Copies src into the new file `to`, which it makes (never replaces), flushed
// to the disk when `sync`: 0, or the cause with *sourceFailed saying whether
// the source was at fault.  `to` does not exist after a failure.
int copyToNew(const QString& src, const QString& to, bool sync, bool* sourceFailed)
{
    *sourceFailed = true;
    // sourceFailed stays true until the source is open and known not to be a folder, so those
    // failures are blamed on the source.
    const int in = ::open(encoded(src).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st;
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(in);
        return err;
    }
    *sourceFailed = false;
    const QByteArray name = encoded(to);
    // The copy is the program's own: writable by it whatever the source's
    // mode (a read-only file keeps no one from replacing its copy).
    const int out = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (st.st_mode & 0777) | S_IRUSR | S_IWUSR);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    qint64 copied = 0;
    char buf[65536];
    for (;;) {
        // A read error turns the blame back to the source. A write error keeps the blame on the
        // destination.
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            *sourceFailed = true;
            break;
        }
        if (n == 0)
            break;
        err = writeAll(out, buf, n);
        if (err)
            break;
        copied += n;
    }
    ::close(in);
    if (err)
        ::close(out);
    else
        err = finish(out, copied, sync);
    if (err)
        ::unlink(name.constData());
    return err;
}

}  // namespace

// On failure *failure receives the cause and who was at fault. The message names the source with
// the read wording, or the destination with the copy wording.
bool copyToNewFile(const QString& srcNative, const QString& to, QString* reason, bool sync, CopyFailure* failure)
{
    const QString what = QStringLiteral("تعذر نسخ الملف %1 الى").arg(quotedPath(srcNative));
    bool sourceFailed = false;
    int err = fileFault(FileOp::Copy, to);
    if (!err)
        err = copyToNew(srcNative, to, sync, &sourceFailed);
    if (!err)
        return true;
    if (failure)
        *failure = {err, sourceFailed};
    return sourceFailed ? failed(reason, QStringLiteral("تعذرت قراءة الملف"), srcNative, err)
                        : failed(reason, what, to, err);
}

bool copyFile(const QString& srcNative, const QString& dstNative, QString* reason, bool sync)
{
    const QString what = QStringLiteral("تعذر نسخ الملف %1 الى").arg(quotedPath(srcNative));
    if (const int err = fileFault(FileOp::Copy, dstNative))
        return failed(reason, what, dstNative, err);
    // Under a temporary name beside it; a name left by an earlier stop is
    // never reused.
    QByteArray tmpName;
    // Starting at EEXIST enters the loop. A new random temporary name is drawn only while the last
    // one clashed and the source itself was readable.
    int err = EEXIST;
    bool sourceFailed = false;
    for (int attempt = 0; attempt < 16 && err == EEXIST && !sourceFailed; ++attempt) {
        const QString tmp = tempBeside(dstNative);
        tmpName = encoded(tmp);
        err = copyToNew(srcNative, tmp, sync, &sourceFailed);
    }
    if (err)
        return sourceFailed ? failed(reason, QStringLiteral("تعذرت قراءة الملف"), srcNative, err)
                            : failed(reason, what, dstNative, err);
    // The finished copy replaces dstNative by rename, so a reader sees either the old file or the
    // whole copy.
    err = fileFault(FileOp::Rename, dstNative);
    if (!err && ::rename(tmpName.constData(), encoded(dstNative).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpName.constData());
        return failed(reason, what, dstNative, err);
    }
    return true;
}

// Never replaces an existing destination, which fails as EEXIST. The fault hook is keyed to the
// source, while the message names the destination.
bool renamePath(const QString& from, const QString& to, QString* reason)
{
    const QString what = QStringLiteral("تعذر نقل %1 الى").arg(quotedPath(from));
    if (const int err = fileFault(FileOp::Rename, from))
        return failed(reason, what, to, err);
    if (const int err = renameNoReplace(encoded(from), encoded(to)))
        return failed(reason, what, to, err);
    return true;
}

bool removeFile(const QString& nativePath, QString* reason, int* cause)
{
    const QString what = QStringLiteral("تعذر حذف الملف");
    auto refused = [&](int err) { return failed(reason, what, nativePath, err, cause); };
    if (const int err = fileFault(FileOp::Remove, nativePath))
        return refused(err);
    // A file that is already gone counts as removed, so removing twice succeeds.
    if (::unlink(encoded(nativePath).constData()) != 0 && errno != ENOENT)
        return refused(errno);
    return true;
}

bool makeFolder(const QString& nativePath, QString* reason, int* cause)
{
    const QString what = QStringLiteral("تعذر انشاء المجلد");
    // The path is made absolute and cleaned so the walk below sees one slash between parts. An
    // existing folder returns true before the fault hook is asked.
    const QString path = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    auto refused = [&](int err) { return failed(reason, what, path, err, cause); };
    if (const int err = fileFault(FileOp::CreateFolder, path))
        return refused(err);
    // Each missing folder from the top down.
    qsizetype at = path.startsWith(QLatin1Char('/')) ? 1 : 0;
    for (;;) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), at);
        const QString part = slash < 0 ? path : path.left(slash);
        if (!part.isEmpty() && ::mkdir(encoded(part).constData(), 0777) != 0) {
            const int err = errno;
            struct stat st;
            if (err != EEXIST || ::stat(encoded(part).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                return refused(err == EEXIST ? ENOTDIR : err);
        }
        if (slash < 0)
            return true;
        at = slash + 1;
    }
}

bool removeFolder(const QString& nativePath, QString* reason)
{
    struct stat st;
    // lstat does not follow links, so a symlink at the path is unlinked as a file rather than
    // having its target emptied. A missing path counts as removed.
    if (::lstat(encoded(nativePath).constData(), &st) != 0)
        return errno == ENOENT ? true : failed(reason, QStringLiteral("تعذر حذف المجلد"), nativePath, errno);
    if (!S_ISDIR(st.st_mode))
        return removeFile(nativePath, reason);
    const QFileInfoList entries =
        QDir(nativePath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Contents are removed depth first, with links to folders unlinked rather than followed. The
    // first failure stops the walk and leaves the remaining entries in place.
    for (const QFileInfo& e : entries) {
        const bool ok = e.isDir() && !e.isSymLink() ? removeFolder(e.absoluteFilePath(), reason)
                                                    : removeFile(e.absoluteFilePath(), reason);
        if (!ok)
            return false;
    }
    const QString what = QStringLiteral("تعذر حذف المجلد");
    // The fault hook for the folder itself is asked only after its contents are gone.
    if (const int err = fileFault(FileOp::RemoveFolder, nativePath))
        return failed(reason, what, nativePath, err);
    if (::rmdir(encoded(nativePath).constData()) != 0 && errno != ENOENT)
        return failed(reason, what, nativePath, errno);
    return true;
}

}  // namespace zan::win
