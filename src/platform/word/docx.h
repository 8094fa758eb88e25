// The .docx form of a document: a zip of WordprocessingML parts that Word
// and LibreOffice open.  Right to left throughout: paragraphs carry w:bidi,
// tables w:bidiVisual (column 1 on the right), runs with Arabic letters
// w:rtl, and the complex-script bold and size go to w:bCs and w:szCs.
#pragma once

#include "platform/word/model.h"

#include <QByteArray>
#include <QString>

namespace zan::word::docx {

// The whole package.  Throws Error (WriteFailed) when the zip cannot be made.
QByteArray package(const DocumentData& doc, const QString& title);

// The package's main part, word/document.xml, as package() writes it.
QByteArray documentXml(const DocumentData& doc);

}  // namespace zan::word::docx
