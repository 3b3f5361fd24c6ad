#pragma once

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pages/DomainListPage.h"
#include "query/WhoisResult.h"

namespace tessaro {

class OtherDomainStore;

// The followed-domains page (dialog 133): one page of 10,000 rows of the followed domains,
// filtered and sorted by the process-wide OtherDomainStore; the context menu (pop-up "关注界面菜单"
// of menu 137) views, adds, edits, deletes and exports, and the button beside the counters
// re-queries the selected rows in the background. The main window relays the store's rows
// (1228), the re-query's messages (1251, 1254, 1255) and the query page's hand-over (1226).
class CDialogOtherDomainName : public DomainListPage {
  Q_OBJECT

 public:
  explicit CDialogOtherDomainName(QWidget* parent = nullptr);
  ~CDialogOtherDomainName() override;

  std::intptr_t OnMessage(int message, std::intptr_t wparam, std::intptr_t lparam) override;

 protected:
  void OnInitDialog() override;

  DomainFilter& Filter() override;
  int CountRows() override;
  void LoadRows(int page) override;
  int RowsHeld() const override { return static_cast<int>(rows_.size()); }
  std::array<int, 3> Counts() override;
  bool WorkerRunning() const override;
  QString CellText(int row, int column) const override;
  int RowIdAt(int row) const override;
  std::u16string NameAt(int row) const override { return rows_[row].domain; }
  DomainListWriters Writers() override;
  void OnView(int row) override;
  void OnPageCommand(int id, int menu_row) override;

 private:
  void OnAdd();
  void OnEdit(int row);
  void OnDeleteSelected();
  void OnDeleteAll();
  void AfterDeleting(bool deleted);

  void OnRequery();
  void StartRequery();
  void ShowRequeryProgress();
  void ShowRequeryIdle();
  void OnRequeryProgress(int row_id, std::size_t index, bool failed);
  // unwritten: how many answers the database did not store.
  void OnRequeryFinished(int unwritten);

  OtherDomainStore& store_;
  // The rows of the page shown, and where each rowid stands among them.
  std::vector<WhoisResult> rows_;
  std::unordered_map<int, int> row_of_id_;
  int total_ = 0;
  int done_ = 0;
  int failed_ = 0;
};

}  // namespace tessaro
