/*
 * Shows which column a domain list is sorted by: the sorted column's title gains an up or down
 * triangle, and the header is told the same column.
 */
#include "pages/SortMarks.h"

#include "skin/CSKHeaderCtrl.h"
#include "skin/CSKListCtrl.h"
#include "store/DomainFilter.h"

namespace tessaro {

void ShowSortMarks(CSKListCtrl* list, const QStringList& titles, const DomainFilter& filter) {
  for (int column = 0; column < titles.size(); ++column) {
    QString title = titles[column];
    if (column == filter.sort_column) title += filter.ascending ? u'△' : u'▽';
    list->SetColumnTitle(column, title);
  }
  list->Header()->SetSortedItem(filter.sort_column);
}

}  // namespace tessaro
