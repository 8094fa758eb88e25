#include "platform/report/preview.h"

#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/printer.h"
#include "platform/win/dialogs.h"
#include "platform/win/paths.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace zan::report {

namespace {
QList<QPointer<ReportPreview>>& registry()
{
    static QList<QPointer<ReportPreview>> open;
    return open;
}
}  // namespace

ReportPreview::ReportPreview(std::shared_ptr<const ReportDocument> document, QWidget* owner)
    : QWidget(owner, Qt::Window), m_document(std::move(document)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setLayoutDirection(Qt::RightToLeft);
    const QString name = QFileInfo(m_document->source()).completeBaseName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("معاينة التقرير") : QStringLiteral("معاينة التقرير - ") + name);

    m_printer->setFullPage(true);
    m_printer->setPageLayout(m_document->page().pageLayout());

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewTools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("previewPages"));
    // The pages themselves are laid out as the report says; only the tool
    // bar and the page order of the view follow the window's direction.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        try {
            m_document->print(*printer);
        } catch (const ReportError&) {
            // The preview's own printer always paints; nothing to show.
        }
    });

    QAction* print = bar->addAction(QStringLiteral("طباعة"), this, &ReportPreview::print);
    print->setObjectName(QStringLiteral("printAction"));
    QAction* save = bar->addAction(QStringLiteral("حفظ PDF"), this, &ReportPreview::saveAsPdf);
    save->setObjectName(QStringLiteral("savePdfAction"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("تكبير"), m_view, [this] { m_view->zoomIn(); })->setObjectName(QStringLiteral("zoomInAction"));
    bar->addAction(QStringLiteral("تصغير"), m_view, [this] { m_view->zoomOut(); })->setObjectName(QStringLiteral("zoomOutAction"));
    bar->addAction(QStringLiteral("ملء العرض"), m_view, &QPrintPreviewWidget::fitToWidth)->setObjectName(QStringLiteral("fitWidthAction"));
    bar->addAction(QStringLiteral("الصفحة كاملة"), m_view, &QPrintPreviewWidget::fitInView)->setObjectName(QStringLiteral("fitPageAction"));
    bar->addSeparator();
    m_pages = new QLabel(bar);
    m_pages->setObjectName(QStringLiteral("pageCount"));
    m_pages->setText(QStringLiteral("عدد الصفحات: %1").arg(m_document->pageCount()));
    bar->addWidget(m_pages);
    bar->addSeparator();
    bar->addAction(QStringLiteral("إغلاق"), this, &QWidget::close)->setObjectName(QStringLiteral("closeAction"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    resize(900, 700);

    registry().append(this);
}

ReportPreview::~ReportPreview()
{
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
    for (ReportPreview* p : openPreviews())
        p->close();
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
        std::unique_ptr<QPrinter> printer = makePrinter();
        printer->setPageLayout(m_document->page().pageLayout());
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
                                         win::documentsFolder(),
                                         QFileInfo(m_document->source()).completeBaseName() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    try {
        savePdf(path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
    } catch (const ReportError& e) {
        showError(e);
    }
}

}  // namespace zan::report
