#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "skin/CSKDialog.h"
#include "store/MyDomainRecord.h"
#include "store/PageCursor.h"

class QComboBox;
class QMenu;

namespace tessaro {

class CSKListCtrl;
class DomainFilterForm;
class DomainSync;
class MyDomainStore;
class PagingBar;

// The my-domains page (dialog 132): the owned domains of the bound accounts, 50 rows a page,
// filtered, sorted by any column and counted by the process-wide MyDomainStore; the context menu
// (pop-up "我的域名界面菜单" of menu 137) views a domain and exports; the button beside the
// counters starts and stops the synchronisation with the registrar. The main window relays the
// store's rows (1230), the synchronisation's progress and end (1234-1244) and the settings
// page's reload (1239) to OnMessage. The rows are loaded when the page is first shown.
class CDialogMyDomainName : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogMyDomainName(QWidget* parent = nullptr);
  ~CDialogMyDomainName() override;

  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  // A command of the context menu (32782 ... 32802).
  void OnCommand(int id);
  QMenu* ContextMenu() const { return menu_; }
  const PageCursor& pages() const { return pages_; }

  // Showing the page itself (not its window coming back from the tray) counts a visit; the
  // first time it also loads the rows.
  void setVisible(bool visible) override;

 protected:
  void OnInitDialog() override;

 private:
  CSKListCtrl* List() const;
  void InsertColumns();
  void FillStatuses();
  void FillGroupsAndTemplates();
  QString CellText(int row, int column) const;

  void ShowFirstPage();
  void ReloadRows();
  void RefreshCounters();
  void ReloadEverything();

  void OnSearch();
  void OnShowAll();
  void OnColumnClick(int column);
  void SetSortMarks();
  void OnContextMenu(const QPoint& position);
  void OnView(int row);
  void OnExport(int id);

  void OnSyncButton();
  void ShowSyncIdle();
  void ShowSyncText(int text);
  void SetProgressRange(std::int64_t maximum);
  void SetProgressFifths(int fifths);
  void OnSyncFinished();

  MyDomainStore& store_;
  DomainSync& sync_;
  PageCursor pages_;
  PagingBar* paging_ = nullptr;
  DomainFilterForm* filter_form_ = nullptr;
  std::vector<MyDomainRecord> rows_;  // the page shown, as the store delivered it
  QMenu* menu_ = nullptr;
  int menu_row_ = -1;
  bool first_show_ = true;
  bool stop_requested_ = false;  // the user stopped the running synchronisation
};

}  // namespace tessaro
