/*
 * Shows a list-tool Notice's message box from its StrRes numbers and turns the answer into a
 * go-ahead.
 */
#include "pages/ListToolNotice.h"

#include "base/StrRes.h"
#include "listtools/Notice.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"

namespace tessaro {

bool AskListToolNotice(const Notice& notice) {
  if (notice.IsNone()) return true;
  const StrRes& strings = StrRes::Instance();
  const bool question = notice.kind == Notice::Kind::kQuestion;
  const int answer = ShowMessageBox(strings.Get(notice.caption), strings.Get(notice.text),
                                    question ? kQuestionBox : kNoticeBox);
  // A refusal box returns false whatever is clicked.
  return question && answer == kIdYes;
}

}  // namespace tessaro
