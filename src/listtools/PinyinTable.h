#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The pinyin syllables the analyzer spells names with: an ordered set of lower-case syllables,
// compared exactly. The process-wide table is read from res/pin.str when the resource store
// starts; until then, or when the file is missing, it is empty and every test says no.
class PinyinTable {
 public:
  PinyinTable() = default;
  explicit PinyinTable(const std::vector<std::u16string>& syllables);

  // Replaces the table by the lines of a GB18030 text file, every line exactly as read (no
  // trimming, no case change). False, with the table left empty, when the file cannot be opened.
  bool Load(const std::filesystem::path& path);

  // The text is one syllable.
  bool IsOneSyllable(std::u16string_view text) const;
  // Some cut divides the text into two syllables.
  bool IsTwoSyllables(std::u16string_view text) const;
  // Some two cuts divide the text into three syllables.
  bool IsThreeSyllables(std::u16string_view text) const;

  size_t size() const { return syllables_.size(); }

  // The process-wide table; makes sure the resource store has loaded it.
  static const PinyinTable& Instance();
  // The resource store's loader for the pinyin slot: reads res/pin.str into the process-wide
  // table and logs "Can't open file res\pin.str!" when it cannot.
  static void LoadInstalled();

 private:
  static PinyinTable& Shared();

  std::set<std::u16string, std::less<>> syllables_;
};

}  // namespace tessaro
