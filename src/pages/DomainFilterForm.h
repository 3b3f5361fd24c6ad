#pragma once

#include <QObject>

class QCheckBox;
class QDateEdit;

namespace tessaro {

class CSKDialog;
struct DomainFilter;

// The filter controls of a domain list page: the registration and the expiration date range,
// each used only while its check box is on (which enables its two pickers), the prefix lengths,
// the keyword with its position and the suffix. It fills the boxes, and reads the controls into
// the store's filter when the page searches. The followed-domains and my-domains pages each keep
// one; the my-domains page reads its status, group and template boxes itself.
class DomainFilterForm : public QObject {
  Q_OBJECT

 public:
  struct DateRangeIds {
    int check;
    int from;
    int to;
  };
  struct Ids {
    DateRangeIds registration;
    DateRangeIds expiration;
    int prefix_min;
    int prefix_max;
    int keyword;
    int position;
    int suffix;
  };

  // Sets the controls up: both ranges off with their pickers on today and disabled, the prefix
  // lengths "0", the keyword positions (StrRes 222-224) and the suffixes (SuffixChoices), each
  // box on its first entry.
  DomainFilterForm(CSKDialog* page, const Ids& ids);

  // Clears the filter's criteria (the sort stays) and sets them from the controls: a date range
  // only while its box is on, as "%Y-%m-%d". When the prefix lengths do not read, it shows the
  // message (StrRes 120, caption 121), leaves the filter as it was and returns false.
  bool ReadInto(DomainFilter* filter) const;

 private:
  void SetUpDateRange(const DateRangeIds& ids);
  // The range's two dates when its box is on; empty texts otherwise.
  void ReadDateRange(const DateRangeIds& ids, std::u16string* from, std::u16string* to) const;

  CSKDialog* page_;
  Ids ids_;
};

}  // namespace tessaro
