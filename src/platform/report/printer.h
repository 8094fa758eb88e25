// The printer a report goes to.  A run to the printer uses the computer's
// default printer without asking; tests put a PDF file in its place.
#pragma once

#include <functional>
#include <memory>

class QPrinter;

namespace zan::report {

// The default printer (or the first one known); throws ReportError(NoPrinter)
// when the computer has none.
std::unique_ptr<QPrinter> makePrinter();

// Replaces the printer (tests: a QPrinter writing a PDF file); an empty
// function restores the default printer.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
void setPrinterFactory(PrinterFactory factory);

}  // namespace zan::report
