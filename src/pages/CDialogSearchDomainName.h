#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "skin/CSKDialog.h"

class QMenu;

namespace tessaro {

class CSKListCtrl;
class QueryEngine;

// The WHOIS query page (dialog 131): the query list of the process-wide QueryEngine in a virtual
// list that asks the engine for the visible cells only, the three run settings, start and stop,
// progress, sorting by any column, and the context menu (pop-up "查询界面菜单" of menu 137) that
// adds, views, removes and exports names. The main window relays the engine's messages
// (1224, 1225, 1248, 1249) and the list tools' hand-overs (1227, 1229) to OnMessage.
// While a run goes on the page changes nothing in the list's structure.
class CDialogSearchDomainName : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogSearchDomainName(QWidget* parent = nullptr);
  ~CDialogSearchDomainName() override;

  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override;
  // A command of the context menu (32782 ... 32825).
  void OnCommand(int id);
  QMenu* ContextMenu() const { return menu_; }

 protected:
  void OnInitDialog() override;

 private:
  CSKListCtrl* List() const;
  void InsertColumns();
  void SetUpRunSettings();
  void SetUpToolTips();
  void ShowIdle();
  void RefreshRowCount();
  QString CellText(int row, int column) const;

  void OnStartStop();
  void ApplyRunSettings();
  void ShowProgress();
  void OnItemChanged(int row);
  void OnItemFinished(int row, bool failed);
  void OnRunFinished();

  void OnColumnClick(int column);
  void SetSortMarks();
  void OnContextMenu(const QPoint& position);
  void OnViewInfo(int row);
  void OnAddNames();
  void OnDeleteSelected();
  void OnClearList();
  void OnExportToFollowed();
  void OnExport(int id);

  QueryEngine& engine_;
  QMenu* menu_ = nullptr;
  bool run_shown_ = false;  // from a start the page made to the run's last message
  int right_click_row_ = -1;
  int total_ = 0;
  int done_ = 0;
  int failed_ = 0;
};

}  // namespace tessaro
