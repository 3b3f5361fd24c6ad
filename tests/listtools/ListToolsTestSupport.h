#pragma once

#include <string>
#include <vector>

#include "base/TextFile.h"
#include "store/SqliteDb.h"

namespace tessaro::test {

// The lines of a box text, each without its line break.
inline std::vector<std::u16string> BoxLines(const std::u16string& text) { return SplitLines(text); }

// How often the usage counter of the item was raised, from the database of the program directory.
inline std::u16string UsageTimes(const std::u16string& item) {
  return SqliteDb::Scalar(u"SELECT times FROM statistics_use_info WHERE item = '" + item + u"';",
                          SqliteDb::Handle());
}

}  // namespace tessaro::test
