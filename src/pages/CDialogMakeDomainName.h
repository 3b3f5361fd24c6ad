#pragma once

#include "skin/CSKDialog.h"

class QCheckBox;

namespace tessaro {

class CSKListEdit;
struct SuffixChoice;

// The domain generator page (dialog 130): word parts in a front and a back box (typed, imported
// or every combination of a few letters and digits), "开始生成" joining every front line with
// every back line into the prefix list, and "加入查询列表" handing every prefix with every chosen
// suffix to the query page (message 1227). The boxes hold lists of any length; the work is the
// DomainGenerator's, on the UI thread under the busy cursor.
class CDialogMakeDomainName : public CSKDialog {
  Q_OBJECT

 public:
  explicit CDialogMakeDomainName(QWidget* parent = nullptr);
  ~CDialogMakeDomainName() override;

 protected:
  void OnInitDialog() override;

 private:
  CSKListEdit* Box(int id) const;
  QCheckBox* Check(int id) const;
  void SetCaptions();
  void SetUpCombinations();
  void ConnectCommands();
  void ConnectBoxCommands();
  void UpdateCombinationControls();

  // "生成到前输入框" and "生成到后输入框".
  void OnGenerate(int box);
  // "开始生成".
  void OnJoin();
  // "加入查询列表".
  void OnAddToQuery();
  SuffixChoice ChosenSuffixes() const;
};

}  // namespace tessaro
