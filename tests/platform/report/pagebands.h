// Reading back where the report layer's page plan puts a point of the long
// column: for the tests of how reports fall into pages.
#pragma once

#include "platform/report/document.h"
#include "platform/report/pages.h"

#include <QList>

namespace zan::test {

// The page whose own content (its last band) holds y; -1 when none does.
inline int pageOf(const QList<zan::report::PageBands>& pages, double y)
{
    for (int p = 0; p < pages.size(); ++p)
        if (y >= pages[p].last().top - 0.01 && y < pages[p].last().bottom - 0.01)
            return p;
    return -1;
}

inline int pageOf(const zan::report::ReportDocument& doc, double y)
{
    return pageOf(doc.pageBands(), y);
}

}  // namespace zan::test
