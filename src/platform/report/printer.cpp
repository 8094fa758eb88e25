/*
 * Picks the QPrinter a report goes to. A non-empty factory set through setPrinterFactory is used
 * as given. Otherwise it takes the system's default printer, or failing that the first known one,
 * at high resolution. Every way of finding none throws ReportError with NoPrinter.
 */
#include "platform/report/printer.h"

#include "platform/report/error.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace zan::report {

namespace {
PrinterFactory& factoryHook()
{
    static PrinterFactory hook;
    return hook;
}
}  // namespace

void setPrinterFactory(PrinterFactory factory)
{
    factoryHook() = std::move(factory);
}

std::unique_ptr<QPrinter> makePrinter()
{
    if (factoryHook()) {
        std::unique_ptr<QPrinter> printer = factoryHook()();
        if (!printer)
            throw ReportError(ErrorKind::NoPrinter, QString());
        return printer;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            throw ReportError(ErrorKind::NoPrinter, QString());
        info = all.first();
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer that is not valid, or whose output is not the native print system, counts as none,
    // and the error carries its name.
    if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat)
        throw ReportError(ErrorKind::NoPrinter, info.printerName());
    return printer;
}

}  // namespace zan::report
