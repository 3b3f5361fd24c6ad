#pragma once

#include <QObject>

namespace tessaro {

class CSKDialog;
class CSKImageButton;
class CSKStatic;
class PageCursor;

// The paging controls of a list page over the page's PageCursor: the previous and next buttons,
// the page label (StrRes 715: current page, page count) and the jump box, which goes to the page
// it names on Enter. Whenever the controls make another page current they emit PageChosen and
// the page loads it; after the page moves the cursor itself it calls Show. The followed-domains
// and my-domains pages each keep one.
class PagingBar : public QObject {
  Q_OBJECT

 public:
  struct Ids {
    int previous;
    int next;
    int label;
    int jump;
  };

  // The controls are the page's, found by id; the cursor must outlive the bar.
  PagingBar(CSKDialog* page, const Ids& ids, PageCursor* cursor);

  // The label, and each button enabled only when its page exists.
  void Show();

 signals:
  void PageChosen();

 private:
  void Go(int page);
  void OnJump();

  CSKDialog* page_;
  Ids ids_;
  PageCursor* cursor_;
};

}  // namespace tessaro
