// The report on the screen: a print preview of its pages, from which the user
// prints it (choosing the printer) or saves it as a PDF file.  Previews are
// modeless and several may be open at once, one per run.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QLabel;

namespace zan::report {

class ReportDocument;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // A window of its own (with `owner` as its owner, when given); deleted
    // when closed.
    explicit ReportPreview(std::shared_ptr<const ReportDocument> document, QWidget* owner = nullptr);
    ~ReportPreview() override;

    const ReportDocument& reportDocument() const { return *m_document; }

    // The work behind the buttons, without their dialogs.
    void savePdf(const QString& nativePath);   // throws ReportError
    void printOn(QPrinter& printer);           // throws ReportError

    // Every preview now open, oldest first; the last one opened.
    static QList<ReportPreview*> openPreviews();
    static ReportPreview* last();
    static void closeAll();

public slots:
    void print();     // "طباعة": the printer dialog, then the printer
    void saveAsPdf(); // "حفظ PDF": asks for a file name

private:
    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_pages = nullptr;
};

}  // namespace zan::report
