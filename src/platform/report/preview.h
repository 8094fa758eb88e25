// The report on the screen: its pages one under the other, from which the
// user prints it (choosing the printer) or saves it as a PDF file.  The
// pages are painted by ReportDocument::paintPage, the routine the printer
// and PDF files use, so the screen shows exactly what prints.  A long
// report shows its first pages at once; the rest are laid out while it is
// shown, between the window's events, and the pages and their count grow
// until all are there.  Previews are modeless and several may be open at
// once, one per run; each is titled with its report's title.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;
class QLabel;
class QScrollArea;
class QTimer;

namespace zan::report {

class ReportDocument;

// The pages of a report at a zoom factor (1 = actual size at 96 dpi).
class ReportPages : public QWidget {
    Q_OBJECT
public:
    explicit ReportPages(std::shared_ptr<const ReportDocument> document, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Where page `index` stands in this widget.
    QRect pageRect(int index) const;
    QSize sizeHint() const override;
    // More pages of the report are laid out: the widget grows to show them.
    void pagesAdded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF paper() const;  // at zoom 1
    std::shared_ptr<const ReportDocument> m_document;
    double m_zoom = 1.0;
};

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // A window of its own (with `owner` as its owner, when given); deleted
    // when closed.
    explicit ReportPreview(std::shared_ptr<const ReportDocument> document, QWidget* owner = nullptr);
    ~ReportPreview() override;

    const ReportDocument& reportDocument() const { return *m_document; }
    ReportPages* pages() const { return m_pages; }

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
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitInView();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    void applyFit();
    void layOutMore();
    void showPageCount();

    std::shared_ptr<const ReportDocument> m_document;
    QScrollArea* m_view = nullptr;
    ReportPages* m_pages = nullptr;
    QLabel* m_pageCount = nullptr;
    QTimer* m_layout = nullptr;
    Fit m_fit = Fit::Width;
};

}  // namespace zan::report
