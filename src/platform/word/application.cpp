// The application object, and showing a document: writing it as a new file
// in the documents folder (zan::win::documentsFolder) and handing it to the
// desktop through the window system's shell service (zan::win::shellOpen),
// which a test records in place of the desktop.
#include "platform/word/word.h"

#include "platform/word/docx.h"
#include "platform/win/files.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QDir>
#include <QUrl>

namespace zan::word {

// ---------------------------------------------------------------- shown files

namespace {

// A file name made of a document's name: characters that no file system
// takes become "-", and an empty name becomes Word's "مستند".
QString fileBase(const QString& name)
{
    QString s;
    for (QChar c : name) {
        static const QString bad = QStringLiteral("/\\:*?\"<>|");
        s += (c.unicode() < 0x20 || bad.contains(c)) ? QLatin1Char('-') : c;
    }
    s = s.simplified();
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    if (s.size() > 100)
        s.truncate(100);
    s = s.trimmed();
    return s.isEmpty() ? QStringLiteral("مستند") : s;
}

// Writes the document's .docx into the folder under a name made from `name`
// that no file has yet ("<name>.docx", "<name> (2).docx", ...), and returns
// the path.  The file layer's one whole-file writer checks every byte and
// never replaces an earlier document (still open perhaps).  Throws Error
// (WriteFailed, with its reason in Arabic) and leaves nothing behind on
// failure.
QString writeNewFile(const Document& doc, const QString& folder, const QString& name)
{
    if (int cause = 0; !win::makeFolder(folder, nullptr, &cause))
        throw Error(ErrorKind::WriteFailed, QStringLiteral("cannot make the folder"), folder,
                    QStringLiteral("تعذر انشاء مجلد المستندات: ") + win::ioReason(cause));
    const QByteArray bytes = doc.toDocx();
    const QString base = fileBase(name);
    const auto nameFor = [&](int n) {
        return QDir(folder).filePath(n == 1 ? base + QStringLiteral(".docx")
                                            : QStringLiteral("%1 (%2).docx").arg(base).arg(n));
    };
    QString path, reason;
    if (!win::writeNewFile(nameFor, 9999, bytes, &path, &reason))
        throw Error(ErrorKind::WriteFailed, QStringLiteral("cannot write the document"), {}, reason);
    return path;
}

// Asks the desktop to open a written file; throws Error (OpenFailed) when it
// refuses, with the desktop's reason.
void openFile(const QString& path)
{
    // Fully encoded, so that a "#" or "?" in a title stays part of the name.
    const win::ShellResult opened = win::shellOpen(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    if (!opened.ok)
        throw Error(ErrorKind::OpenFailed, QStringLiteral("the desktop did not open the file"), path, opened.error);
}

}  // namespace

QByteArray Document::toDocx() const
{
    return docx::package(m_data, m_name);
}

// ---------------------------------------------------------------- application

Application::Application() = default;
Application::~Application() = default;

Document& Documents::add()
{
    auto doc = std::make_unique<Document>();
    doc->m_app = m_app;
    doc->m_name = QStringLiteral("مستند%1").arg(m_app->m_documents.size() + 1);
    Document* raw = doc.get();
    m_app->m_documents.push_back(std::move(doc));
    m_app->m_shownRevision.push_back(raw->revision());
    m_app->m_active = raw;
    return *raw;
}

int Documents::count() const
{
    return int(m_app->m_documents.size());
}

Document& Documents::item(int index)
{
    if (index < 1 || index > count())
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("no document %1 of %2").arg(index).arg(count()));
    return *m_app->m_documents[size_t(index - 1)];
}

Document& Application::activeDocument()
{
    if (!m_active)
        throw Error(ErrorKind::NoSuchMember, QStringLiteral("no document is open"));
    return *m_active;
}

Selection& Application::selection()
{
    return activeDocument().activeWindow().selection();
}

void Application::setVisible(bool on)
{
    if (on) {
        for (size_t i = 0; i < m_documents.size(); ++i) {
            const Document& d = *m_documents[i];
            if (d.revision() == m_shownRevision[i])
                continue;
            const QString path = writeNewFile(d, win::documentsFolder(), d.name());
            m_shownRevision[i] = d.revision();
            m_shown.append(path);
            openFile(path);
        }
    }
    m_visible = on;
}

}  // namespace zan::word
