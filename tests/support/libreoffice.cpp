/*
 * Converts Word documents to PDF by running LibreOffice headless once for all the documents of a
 * call, with a user profile kept in the object's temporary folder. Each call numbers itself
 * through m_calls and gets its own output folder and input copies, so the files of one call never
 * meet those of another. A conversion counts as done only when the expected PDF exists, whatever
 * LibreOffice's exit code. pdfPageCount reads the page count through pdfinfo.
 */
#include "libreoffice.h"

#include "pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zan::test {

namespace {

// A first start of LibreOffice makes its profile, which takes a while on a
// machine busy with other tests; a document of many pages takes a while more.
constexpr int ConversionTimeout = 600000;

}  // namespace

OfficeConversion::OfficeConversion() = default;

QStringList OfficeConversion::toPdf(const QStringList& documents, const QStringList& names)
{
    m_error.clear();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return {};
    }
    // The binary is tried as "soffice" first, then as "libreoffice".
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        m_error = QStringLiteral("LibreOffice (soffice) is not installed: scripts/setup installs it");
        return {};
    }
    // m_calls is raised before use, so the first call writes into "pdf1", the second into "pdf2".
    const QString out = m_dir.filePath(QStringLiteral("pdf%1").arg(++m_calls));
    QDir().mkpath(out);
    // The profile is passed to LibreOffice as a file URL; it sits in the same temporary folder for
    // every call of this object.
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString();

    // Each document under a name of its own, so that two documents of one
    // name (every export names its file after its title) give two PDFs.
    QStringList inputs;
    for (int i = 0; i < documents.size(); ++i) {
        const QString copy = m_dir.filePath(QStringLiteral("in%1-%2.docx").arg(m_calls).arg(i + 1));
        // QFile::copy does not overwrite an existing file, so any old copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(documents[i], copy)) {
            m_error = QStringLiteral("cannot copy %1").arg(documents[i]);
            return {};
        }
        inputs << copy;
    }

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(office, QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out}
                        + inputs);
    // On a timeout the process is killed and reaped, and the error carries its merged output.
    if (!p.waitForFinished(ConversionTimeout)) {
        p.kill();
        p.waitForFinished();
        m_error = QStringLiteral("LibreOffice did not finish: ") + QString::fromLocal8Bit(p.readAll());
        return {};
    }
    const QString log = QString::fromLocal8Bit(p.readAll());
    QStringList pdfs;
    const QString keep = qEnvironmentVariable("ZAN_OFFICE_PDF_DIR");
    for (int i = 0; i < inputs.size(); ++i) {
        // LibreOffice names each PDF after its input's base name, so "in1-2.docx" gives
        // "in1-2.pdf" in the out folder.
        const QString pdf = QDir(out).filePath(QFileInfo(inputs[i]).completeBaseName() + QStringLiteral(".pdf"));
        // The exit code is not checked; a missing PDF is the failure, and one missing PDF drops
        // the whole result, even PDFs already found.
        if (!QFileInfo::exists(pdf)) {
            m_error = QStringLiteral("LibreOffice made no PDF of %1 (exit %2): %3")
                          .arg(documents[i])
                          .arg(p.exitCode())
                          .arg(log);
            return {};
        }
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            // With fewer names than documents, the kept copy takes the document's own base name.
            const QString name = names.value(i, QFileInfo(documents[i]).completeBaseName());
            for (const auto& [from, suffix] : {std::pair{documents[i], QStringLiteral(".docx")}, std::pair{pdf, QStringLiteral(".pdf")}}) {
                const QString kept = QDir(keep).filePath(name + suffix);
                QFile::remove(kept);
                QFile::copy(from, kept);
            }
        }
        pdfs << pdf;
    }
    return pdfs;
}

int pdfPageCount(const QString& pdf)
{
    // An empty or unreadable field gives toInt() 0.
    return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

}  // namespace zan::test
