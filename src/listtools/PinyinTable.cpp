/*
 * Holds a set of pinyin syllables and tests whether a text splits into one, two or three of them
 * by trying every cut. The process-wide table is filled by LoadInstalled and handed out by
 * Instance.
 */
#include "listtools/PinyinTable.h"

#include "base/Log.h"
#include "base/StrRes.h"
#include "base/TextFile.h"

namespace tessaro {

PinyinTable::PinyinTable(const std::vector<std::u16string>& syllables)
    : syllables_(syllables.begin(), syllables.end()) {}

bool PinyinTable::Load(const std::filesystem::path& path) {
  // Cleared first, so a file that cannot be read leaves the table empty.
  syllables_.clear();
  std::vector<std::u16string> lines;
  if (!ReadTextLines(path, &lines)) return false;
  syllables_.insert(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  return true;
}

bool PinyinTable::IsOneSyllable(std::u16string_view text) const {
  return syllables_.find(text) != syllables_.end();
}

bool PinyinTable::IsTwoSyllables(std::u16string_view text) const {
  // Cuts run from 1 to size-1, so both parts are non-empty and texts shorter than two never match;
  // "xian" tries "x|ian", "xi|an" and "xia|n".
  for (size_t cut = 1; cut < text.size(); ++cut) {
    if (IsOneSyllable(text.substr(0, cut)) && IsOneSyllable(text.substr(cut))) return true;
  }
  return false;
}

bool PinyinTable::IsThreeSyllables(std::u16string_view text) const {
  // A first part that is no syllable decides no cut after it, so it is looked up only once.
  for (size_t first = 1; first + 1 < text.size(); ++first) {
    if (IsOneSyllable(text.substr(0, first)) && IsTwoSyllables(text.substr(first))) return true;
  }
  return false;
}

PinyinTable& PinyinTable::Shared() {
  static PinyinTable table;
  return table;
}

const PinyinTable& PinyinTable::Instance() {
  // The resource store is started first, so its loading has run before the table is returned.
  StrRes::Instance();
  return Shared();
}

void PinyinTable::LoadInstalled() {
  if (!Shared().Load("res/pin.str")) Log::Error("Can't open file res\\pin.str!");
}

}  // namespace tessaro
