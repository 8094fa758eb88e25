/*
 * Shows a ReportDocument in a window of its own. ReportPages paints each page the document has
 * ready as a white sheet with a shadow on a grey field. It hands the drawing to the document's
 * paintPage at 96 dpi times the zoom, and sizes itself so a QScrollArea can scroll it.
 * ReportPreview puts the pages under a tool bar whose actions print, save a PDF, zoom and fit.
 * When the document is incomplete, a zero-interval timer calls layOutMore between events until the
 * document reports nothing left. Each preview joins a static list when built and leaves it in its
 * destructor; openPreviews, last and closeAll read that list.
 */
#include "platform/report/preview.h"

#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/printer.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QAction>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace zan::report {

namespace {

// sizeHint, pageRect and applyFit all use kGap, so the widget's size, where the pages are drawn
// and the room a fit leaves agree with one another.
constexpr int kGap = 16;  // between pages and around them, in screen pixels
constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;

// The list of open previews, built on first use. Its entries are QPointer, so an entry whose
// preview is gone reads as null and openPreviews skips it.
QList<QPointer<ReportPreview>>& registry()
{
    static QList<QPointer<ReportPreview>> open;
    return open;
}

}  // namespace

// ---------------------------------------------------------------- the pages

ReportPages::ReportPages(std::shared_ptr<const ReportDocument> document, QWidget* parent)
    : QWidget(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("previewPages"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The scroll area shows this widget at whatever size it has, so the widget sizes itself from
    // sizeHint here, in setZoom and in pagesAdded.
    resize(sizeHint());
}

QSizeF ReportPages::paper() const
{
    return m_document->page().paperPx();
}

void ReportPages::setZoom(double zoom)
{
    // Out-of-range zooms are pulled back: zoomIn at 3.5 asks for 4.375 and gets 4.0, and zoomOut
    // at 0.3 asks for 0.24 and gets 0.25.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    resize(sizeHint());
    update();
}

QSize ReportPages::sizeHint() const
{
    // Example: a paper of 800 x 1100 px at zoom 0.5 with 3 pages ready gives a width of 400 + 32 =
    // 432 and a height of 3 x (550 + 16) + 16 = 1714. A document with no page ready still gets one
    // page's room.
    const QSizeF page = paper() * m_zoom;
    const int count = std::max(1, m_document->pagesReady());
    return QSize(qCeil(page.width()) + 2 * kGap, count * (qCeil(page.height()) + kGap) + kGap);
}

QRect ReportPages::pageRect(int index) const
{
    // toSize rounds each side while sizeHint rounds up, so the hint never falls short of the pages
    // placed here. Each page is centred across the widget but never starts left of kGap: at width
    // 432 with a page 400 wide, the page stands at x = 16.
    const QSize page = (paper() * m_zoom).toSize();
    const int left = std::max(kGap, (width() - page.width()) / 2);
    return QRect(QPoint(left, kGap + index * (page.height() + kGap)), page);
}

void ReportPages::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < m_document->pagesReady(); ++i) {
        const QRect r = pageRect(i);
        if (!r.intersects(event->rect()))
            continue;
        // The shadow is a darker copy of the page, moved 3 px right and down and drawn first, so
        // the white page covers all of it but its edges.
        painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(r, Qt::white);
        painter.save();
        // The painter is moved to the page's corner and clipped to it, so paintPage draws in page
        // coordinates and nothing spills onto the grey. save and restore undo both before the next
        // page.
        painter.translate(r.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), r.size()));
        m_document->paintPage(painter, i, 96.0 * m_zoom);
        painter.restore();
    }
}

void ReportPages::pagesAdded()
{
    if (size() != sizeHint())
        resize(sizeHint());
}

// ---------------------------------------------------------------- the window

ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> document, QWidget* owner)
    : QWidget(owner, Qt::Window), m_document(std::move(document))
{
    // Closing deletes the window, and its destructor takes it out of the registry.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setLayoutDirection(Qt::RightToLeft);
    const QString title = m_document->title();
    setWindowTitle(title.isEmpty() ? QStringLiteral("معاينة التقرير") : title);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_view = new QScrollArea(this);
    m_view->setObjectName(QStringLiteral("previewView"));
    m_view->setBackgroundRole(QPalette::Dark);
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pages = new ReportPages(m_document);
    // The pages are laid out as the report says; only the tool bar follows
    // the window's direction.
    m_pages->setLayoutDirection(Qt::LeftToRight);
    m_view->setWidget(m_pages);

    QAction* print = bar->addAction(QStringLiteral("طباعة"), this, &ReportPreview::print);
    print->setObjectName(QStringLiteral("printAction"));
    QAction* save = bar->addAction(QStringLiteral("حفظ PDF"), this, &ReportPreview::saveAsPdf);
    save->setObjectName(QStringLiteral("savePdfAction"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("تكبير"), this, &ReportPreview::zoomIn)->setObjectName(QStringLiteral("zoomInAction"));
    bar->addAction(QStringLiteral("تصغير"), this, &ReportPreview::zoomOut)->setObjectName(QStringLiteral("zoomOutAction"));
    bar->addAction(QStringLiteral("ملء العرض"), this, &ReportPreview::fitToWidth)->setObjectName(QStringLiteral("fitWidthAction"));
    bar->addAction(QStringLiteral("الصفحة كاملة"), this, &ReportPreview::fitInView)->setObjectName(QStringLiteral("fitPageAction"));
    bar->addSeparator();
    m_pageCount = new QLabel(bar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_pageCount);
    // Runs once here so the label shows the count before the first batch of layout, with the
    // trailing ellipsis while the document is incomplete.
    showPageCount();
    bar->addSeparator();
    bar->addAction(QStringLiteral("إغلاق"), this, &QWidget::close)->setObjectName(QStringLiteral("closeAction"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    resize(900, 700);

    registry().append(this);

    // The rest of a long report is laid out while its first pages show, a
    // part at a time between the window's events.
    if (!m_document->complete()) {
        m_layout = new QTimer(this);
        // A zero interval fires once the event loop has nothing pending, so each batch of layout
        // runs between the window's events.
        m_layout->setInterval(0);
        connect(m_layout, &QTimer::timeout, this, &ReportPreview::layOutMore);
        m_layout->start();
    }
}

void ReportPreview::layOutMore()
{
    const bool more = m_document->layOutMore();
    m_pages->pagesAdded();
    showPageCount();
    if (!more) {
        // m_layout exists only when the document started incomplete, and stopping it here ends the
        // calls.
        m_layout->stop();
        // Every page's footer now knows the number of pages.
        m_pages->update();
    }
}

void ReportPreview::showPageCount()
{
    const int ready = m_document->pagesReady();
    m_pageCount->setText(m_document->complete() ? QStringLiteral("عدد الصفحات: %1").arg(ready)
                                                : QStringLiteral("عدد الصفحات: %1…").arg(ready));
}

ReportPreview::~ReportPreview()
{
    // Removes this window's own entry first, then any entries already null.
    registry().removeAll(QPointer<ReportPreview>(this));
    registry().removeAll(QPointer<ReportPreview>());
}

QList<ReportPreview*> ReportPreview::openPreviews()
{
    QList<ReportPreview*> out;
    for (const QPointer<ReportPreview>& p : registry())
        if (p)
            out.append(p.data());
    return out;
}

ReportPreview* ReportPreview::last()
{
    const QList<ReportPreview*> open = openPreviews();
    return open.isEmpty() ? nullptr : open.last();
}

void ReportPreview::closeAll()
{
    // openPreviews returns a copy, so windows leaving the registry as they are destroyed do not
    // disturb this loop.
    for (ReportPreview* p : openPreviews())
        p->close();
}

void ReportPreview::zoomIn()
{
    // A manual zoom drops any fit mode, so later resizes keep the zoom chosen.
    m_fit = Fit::None;
    // Each step multiplies or divides by 1.25: 1.0 becomes 1.25, then 1.5625, and zoomOut from
    // 1.25 returns to 1.0.
    m_pages->setZoom(m_pages->zoom() * 1.25);
}

void ReportPreview::zoomOut()
{
    m_fit = Fit::None;
    m_pages->setZoom(m_pages->zoom() / 1.25);
}

void ReportPreview::fitToWidth()
{
    m_fit = Fit::Width;
    applyFit();
}

void ReportPreview::fitInView()
{
    m_fit = Fit::Page;
    applyFit();
}

void ReportPreview::applyFit()
{
    if (m_fit == Fit::None)
        return;
    const QSizeF paper = m_document->page().paperPx();
    // The room is the viewport less kGap on each side, less the vertical scroll bar's width, which
    // is set aside whether or not the bar shows. Example: a viewport of 880 x 650 with a 16 px bar
    // leaves 832 x 618.
    const QSize room = m_view->viewport()->size() - QSize(2 * kGap + m_view->verticalScrollBar()->sizeHint().width(), 2 * kGap);
    // For a paper of 800 x 1100 in that room, Width gives 832 / 800 = 1.04, and Page takes the
    // smaller of that and 618 / 1100 = 0.5618.
    double zoom = room.width() / paper.width();
    if (m_fit == Fit::Page)
        zoom = std::min(zoom, room.height() / paper.height());
    m_pages->setZoom(zoom);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_fit starts as Width, so the first resize fits the page to the width. After a manual zoom
    // m_fit is None and applyFit returns at once.
    applyFit();
}

void ReportPreview::savePdf(const QString& nativePath)
{
    m_document->writePdf(nativePath);
}

void ReportPreview::printOn(QPrinter& printer)
{
    m_document->print(printer);
}

void ReportPreview::print()
{
    try {
        // makePrinter throws ReportError when there is no printer. The catch below shows the error
        // instead of letting it leave the slot.
        std::unique_ptr<QPrinter> printer = makePrinter();
        printer->setPageLayout(m_document->page().pageLayout());
        printer->setDocName(m_document->title());
        QPrintDialog dialog(printer.get(), this);
        dialog.setLayoutDirection(Qt::RightToLeft);
        dialog.setWindowTitle(QStringLiteral("طباعة التقرير"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        printOn(*printer);
    } catch (const ReportError& e) {
        showError(e);
    }
}

void ReportPreview::saveAsPdf()
{
    const QString path = win::SaveDialog(QStringLiteral("حفظ التقرير PDF"), QStringLiteral("PDF|*.pdf"),
                                         win::documentsFolder(), m_document->pdfFileName());
    if (path.isEmpty())
        return;
    try {
        // ".pdf" is added unless the name already ends with it, in any letter case: "report"
        // becomes "report.pdf", and "report.PDF" stays as it is.
        savePdf(path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
    } catch (const ReportError& e) {
        showError(e);
    }
}

}  // namespace zan::report
