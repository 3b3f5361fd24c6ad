#pragma once

#include <QStringList>

namespace tessaro {

class CSKListCtrl;
struct DomainFilter;

// The titles of a domain list's columns (one per column), the sorted one ending in "△" when the
// filter sorts it ascending and "▽" when descending, and the header painting that column as
// sorted.
void ShowSortMarks(CSKListCtrl* list, const QStringList& titles, const DomainFilter& filter);

}  // namespace tessaro
