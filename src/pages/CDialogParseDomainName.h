#pragma once

#include "skin/CSKDialog.h"

class QCheckBox;

namespace tessaro {

class CSKEdit;
class CSKListEdit;
struct AnalyzerConditions;

// The domain analyzer page (dialog 134): a list of names pasted or imported into the input box is
// cleaned (written back into the box), and "手动分析" keeps the names that pass the conditions
// set beside it, "自动分析" sorts them into the groups traders look for; the result box can be
// exported or handed to the query page (message 1229). The work is the DomainAnalyzer's, on the
// UI thread under the busy cursor.
class CDialogParseDomainName : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogParseDomainName(QWidget* parent = nullptr);
  ~CDialogParseDomainName() override;

 protected:
  void OnInitDialog() override;

 private:
  CSKListEdit* Box(int id) const;
  QCheckBox* Check(int id) const;
  CSKEdit* Edit(int id) const;
  void ConnectCommands();
  AnalyzerConditions Conditions() const;

  // "手动分析" and "自动分析".
  void OnAnalyze(bool automatic);
  // The check box of the custom suffixes.
  void OnCustomToggled(bool checked);
  // "导出到查询".
  void OnSendToQuery();
};

}  // namespace tessaro
