#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "pages/DomainFilterForm.h"
#include "pages/DomainListExport.h"
#include "pages/PagingBar.h"
#include "skin/CSKDialog.h"
#include "store/PageCursor.h"

class QMenu;

namespace tessaro {

class CSKListCtrl;
struct DomainFilter;

// What the two domain list pages, the owned and the followed domains, share: one page of a
// store's filtered and sorted rows in a list that draws only the rows in view, the three
// counters, the filter controls with search and show all, paging with the jump box, sorting by a
// click on a column title (the mark on its title), and the context menu with its view item and
// four exports; while the page's worker changes the table the menu offers only viewing. The rows
// are loaded when the page is first shown, and again when it is shown after another thread or
// program wrote. Each page says what differs: its controls, its store and rows, its worker and
// its own commands.
class DomainListPage : public CSKDialog {
  Q_OBJECT

 public:
  // The page's controls and names.
  struct Layout {
    int list;
    std::array<int, 3> counters;  // all rows, expiring soon, expired
    int search;
    int show_all;
    DomainFilterForm::Ids filter;
    PagingBar::Ids paging;
    int popup;                     // of menu 137
    int first_sortable_column;     // the columns before it are hidden
    const char16_t* visit_usage;   // counted at each show of the page
    const char16_t* search_usage;  // counted at each search
  };

  ~DomainListPage() override;

  QMenu* ContextMenu() const { return menu_; }
  const PageCursor& Cursor() const { return cursor_; }
  // A command of the context menu (32782 ... 32827).
  void OnCommand(int id);

  // Showing the page itself (not its window coming back from the tray) counts a visit; the
  // first time it also loads the rows.
  void setVisible(bool visible) override;

 protected:
  DomainListPage(unsigned template_id, int page_size, const Layout& layout, QWidget* parent);

  // Called by the page's OnInitDialog after the skinned dialog's own: the columns, the filter
  // controls, paging, the menu and what the list's clicks do.
  void SetUpList(const QStringList& titles, const std::vector<int>& widths);

  CSKListCtrl* List() const;
  PageCursor& cursor() { return cursor_; }
  DomainFilterForm* filter_form() const { return filter_form_; }
  // The paging controls as the cursor now stands.
  void ShowPaging();
  // The first page anew: page count, page 1, its rows.
  void LoadFirstPage();
  // The rows of the current page.
  void Reload();
  void RefreshCounters();
  // After rows were added or removed: the page count anew, the current page kept where it still
  // exists (else the new last one), its rows and the counters.
  void ReloadKeepingPage();
  // Selects and focuses the row, scrolled into view, and focuses the list.
  void SelectRow(int row);

  // The store's filter; its count of the filtered rows; its rows of a page, which replace those
  // the page holds; its three counts (all, expiring soon, expired).
  virtual DomainFilter& Filter() = 0;
  virtual int CountRows() = 0;
  virtual void LoadRows(int page) = 0;
  virtual int RowsHeld() const = 0;
  virtual std::array<int, 3> Counts() = 0;
  // The page's worker (synchronisation, re-query) is changing the table.
  virtual bool WorkerRunning() const = 0;
  // A held row: a cell's text, its rowid, its domain name.
  virtual QString CellText(int row, int column) const = 0;
  virtual int RowIdAt(int row) const = 0;
  virtual std::u16string NameAt(int row) const = 0;
  virtual DomainListWriters Writers() = 0;
  // View a held row (by the menu or a double-click); nothing for an index that holds no row.
  virtual void OnView(int row) = 0;
  // A command of the menu other than view and the exports, on the row last right-clicked.
  virtual void OnPageCommand(int /*id*/, int /*menu_row*/) {}
  // Criteria of the page's own boxes, read at a search after the shared ones.
  virtual void ReadMoreCriteria(DomainFilter* /*filter*/) {}

 private:
  void OnSearch();
  void OnShowAll();
  void OnColumnClick(int column);
  void MarkSortedColumn();
  void OnContextMenu(const QPoint& position);
  void OnExport(int id);
  void ReloadIfChangedElsewhere();

  Layout layout_;
  QStringList titles_;
  PageCursor cursor_;
  PagingBar* paging_ = nullptr;
  DomainFilterForm* filter_form_ = nullptr;
  QMenu* menu_ = nullptr;
  int menu_row_ = -1;
  bool first_show_ = true;
  long long loaded_version_ = 0;
};

}  // namespace tessaro
