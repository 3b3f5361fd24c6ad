#pragma once

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "query/WhoisResult.h"
#include "skin/CSKDialog.h"
#include "store/PageCursor.h"

class QMenu;

namespace tessaro {

class CSKListCtrl;
class DomainFilterForm;
class OtherDomainStore;
class PagingBar;

// The followed-domains page (dialog 133): one page of 10,000 rows of the followed domains,
// filtered and sorted by the process-wide OtherDomainStore, in a list that draws only the rows
// in view; the three counters, the filter controls, paging, sorting by a column click, the
// context menu (pop-up "关注界面菜单" of menu 137) that views, adds, edits, deletes and exports,
// and the background re-query of the selected rows. The main window relays the store's rows
// (1228), the re-query's messages (1251, 1254, 1255) and the query page's hand-over (1226).
// While a re-query runs the menu offers only viewing.
class CDialogOtherDomainName : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogOtherDomainName(QWidget* parent = nullptr);
  ~CDialogOtherDomainName() override;

  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  // A command of the context menu (32782 ... 32827).
  void OnCommand(int id);
  QMenu* ContextMenu() const { return menu_; }
  const PageCursor& Cursor() const { return cursor_; }

 protected:
  void OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  CSKListCtrl* List() const;
  void InsertColumns();
  void SetSortMarks();
  QString CellText(int row, int column) const;
  int RowIdAt(int row) const;

  // Loading: the rows of the current page, the counters, and the first page anew.
  void Reload();
  void RefreshCounters();
  void LoadFirstPage();
  void ReloadIfChangedElsewhere();

  void OnSearch();
  void OnShowAll();
  void OnColumnClick(int column);
  void OnContextMenu(const QPoint& position);
  void OnView(int row);
  void OnAdd();
  void OnEdit(int row);
  void OnDeleteSelected();
  void OnDeleteAll();
  void AfterDeleting(bool deleted);
  void OnExport(int id);
  void SelectRow(int row);

  void OnRequery();
  void StartRequery();
  void ShowRequeryProgress();
  void ShowRequeryIdle();
  void OnRequeryProgress(int row_id, std::size_t index, bool failed);
  // unwritten: how many answers the database did not store.
  void OnRequeryFinished(int unwritten);

  OtherDomainStore& store_;
  PageCursor cursor_;
  PagingBar* paging_ = nullptr;
  DomainFilterForm* filter_form_ = nullptr;
  QMenu* menu_ = nullptr;
  // The rows of the page shown, and where each rowid stands among them.
  std::vector<WhoisResult> rows_;
  std::unordered_map<int, int> row_of_id_;
  int menu_row_ = -1;
  bool first_show_ = true;
  long long loaded_version_ = 0;
  int total_ = 0;
  int done_ = 0;
  int failed_ = 0;
};

}  // namespace tessaro
