// Where shown documents go and how they are opened.  Showing a document
// (Application::setVisible(true)) writes it as a new .docx in the documents
// folder and hands the file to the opener.  Tests replace both, so that a
// test never writes into a real home folder nor starts a program.
#pragma once

#include <QString>

#include <functional>

namespace zan::word {

// Opens a written file; returns false when it could not.  The default asks
// the desktop for the file's default program through the window system's
// shell service (zan::win::shellOpen with the file's URL), so a test that
// records that service sees Word documents opened too.
using Opener = std::function<bool(const QString& path)>;
void setOpener(Opener opener);  // an empty function restores the default

// The folder shown documents are written to; empty (the default) is the
// user's documents folder (QStandardPaths::DocumentsLocation).
void setDocumentsFolder(const QString& folder);
QString documentsFolder();

// Writes the document's .docx into the folder under a name made from `name`
// that no file has yet ("<name>.docx", "<name> (2).docx", ...), and returns
// the path.  Throws Error (WriteFailed) and leaves nothing behind on failure.
class Document;
QString writeNewFile(const Document& doc, const QString& folder, const QString& name);

// Hands a file to the opener; throws Error (OpenFailed) when it refuses.
void openFile(const QString& path);

}  // namespace zan::word
