#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "pages/DomainListPage.h"
#include "store/MyDomainRecord.h"

namespace tessaro {

class DomainSync;
class MyDomainStore;

// The my-domains page (dialog 132): the owned domains of the bound accounts, 50 rows a page,
// filtered (also by status, group and template), sorted by any column and counted by the
// process-wide MyDomainStore; the context menu (pop-up "我的域名界面菜单" of menu 137) views a
// domain and exports; the button beside the counters starts and stops the synchronisation with
// the registrar. The main window relays the store's rows (1230), the synchronisation's progress
// and end (1234-1244) and the settings page's reload (1239) to OnMessage.
class CDialogMyDomainName : public DomainListPage {
  Q_OBJECT

 public:
  explicit CDialogMyDomainName(QWidget* parent = nullptr);
  ~CDialogMyDomainName() override;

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
  std::u16string NameAt(int row) const override { return rows_[row].domain_name; }
  DomainListWriters Writers() override;
  void OnView(int row) override;
  void ReadMoreCriteria(DomainFilter* filter) override;

 private:
  void FillStatuses();
  void FillGroupsAndTemplates();
  void ReloadEverything();

  void OnSyncButton();
  void ShowSyncIdle();
  void ShowSyncText(int text);
  void SetProgressRange(std::int64_t maximum);
  void SetProgressFifths(int fifths);
  void OnSyncFinished();

  MyDomainStore& store_;
  DomainSync& sync_;
  std::vector<MyDomainRecord> rows_;  // the page shown, as the store delivered it
  bool stop_requested_ = false;       // the user stopped the running synchronisation
};

}  // namespace tessaro
