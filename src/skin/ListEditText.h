#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// A place in a ListEditText: a line and a column (UTF-16 code units into the line).
struct TextPosition {
  size_t line = 0;
  size_t column = 0;

  auto operator<=>(const TextPosition&) const = default;
};

// The text of a list box: its lines without their line breaks, kept in chunks of a few thousand
// lines, so that an edit costs the same in a box of ten lines and in one of ten million, and a
// line is found by a binary search over the chunks. There is always at least one line, possibly
// empty: a line break opens the next line, as in the system's edit control.
class ListEditText {
 public:
  static constexpr size_t kChunkLines = 4096;

  // `chunk_lines` is for tests that look at what happens where chunks meet.
  explicit ListEditText(size_t chunk_lines = kChunkLines);

  size_t LineCount() const { return line_count_; }
  // Characters of all lines, line breaks not counted.
  size_t CharCount() const { return char_count_; }
  bool IsEmpty() const { return line_count_ == 1 && char_count_ == 0; }
  // Valid until the next change.
  std::u16string_view Line(size_t line) const;
  TextPosition End() const;
  // The same place moved into the text: a line beyond the last is the last, a column beyond
  // its line's end is the end.
  TextPosition Clamp(TextPosition position) const;
  // The line with the most characters (the first of them).
  size_t LongestLine() const;

  // Replaces what lies between `from` and `to` (from <= to, both within the text) by `text`, in
  // which LF, CR LF and a lone CR each break a line. Returns the end of the inserted text.
  TextPosition Replace(TextPosition from, TextPosition to, std::u16string_view text);
  // Replaces the whole text by `text` without copying it: its lines stay where they are, breaks
  // and all, until an edit lays them out again.
  void Adopt(std::u16string&& text);
  // Everything between the two positions, lines joined by `separator`.
  std::u16string Slice(TextPosition from, TextPosition to, std::u16string_view separator) const;
  // Where `text` inserted at `from` ends, by the line-break rules of Replace.
  static TextPosition EndOfInsert(TextPosition from, std::u16string_view text);

 private:
  struct Chunk {
    std::u16string chars;             // the lines one after another
    std::vector<std::uint32_t> ends;  // where each line ends in chars
    size_t longest = 0;               // index of its longest line
    bool adopted = false;             // chars still holds the line breaks of an adopted text
    size_t break_chars = 0;           // how many of chars are those breaks

    size_t LineCount() const { return ends.size(); }
    size_t LineChars() const { return chars.size() - break_chars; }
    std::u16string_view Line(size_t index) const;
  };
  class Builder;

  // The chunk holding the line, and the line's index in it.
  std::pair<size_t, size_t> Locate(size_t line) const;
  void Renumber(size_t first_chunk);

  size_t chunk_lines_;
  std::vector<Chunk> chunks_;
  std::vector<size_t> first_lines_;  // the number of the first line of each chunk
  size_t line_count_ = 1;
  size_t char_count_ = 0;
};

}  // namespace tessaro
