#include "skin/ListEditText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace tessaro {
namespace {

// A chunk also ends after this many characters, so that a few very long lines do not make an
// edit copy much.
constexpr size_t kChunkChars = size_t{1} << 18;

bool IsBreak(char16_t c) { return c <= u'\r' && (c == u'\n' || c == u'\r'); }

// Where the next line break of `text` at or after `at` is, or the text's end. Four characters
// are looked at together (a character below 14 sets its lane's top bit in the sum), so a list
// of millions of lines is scanned several times faster than one character at a time.
size_t FindBreak(std::u16string_view text, size_t at) {
  constexpr std::uint64_t kLanes = 0x0001'0001'0001'0001;
  constexpr std::uint64_t kTopBits = 0x8000'8000'8000'8000;
  for (; at + 4 <= text.size(); at += 4) {
    std::uint64_t four;
    std::memcpy(&four, text.data() + at, sizeof four);
    if (((four - kLanes * 14) & ~four & kTopBits) == 0) continue;
    for (size_t i = at; i < at + 4; ++i) {
      if (IsBreak(text[i])) return i;
    }
  }
  for (; at < text.size(); ++at) {
    if (IsBreak(text[at])) return at;
  }
  return text.size();
}

// The characters of the line break at `at`: 2 for CR LF, else 1.
size_t BreakLength(std::u16string_view text, size_t at) {
  return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

// About how many lines the text has, from the lines of its start: a list's lines are much alike,
// so the line ends of a long text are reserved at once instead of grown step by step.
size_t EstimateLines(std::u16string_view text) {
  const std::u16string_view sample = text.substr(0, 1 << 16);
  size_t breaks = 0;
  for (size_t at = FindBreak(sample, 0); at < sample.size();
       at = FindBreak(sample, at + BreakLength(sample, at))) {
    ++breaks;
  }
  if (sample.empty()) return 1;
  return breaks * (text.size() / sample.size()) * 105 / 100 + breaks + 1;
}

}  // namespace

std::u16string_view ListEditText::Chunk::Line(size_t index) const {
  size_t begin = index == 0 ? 0 : ends[index - 1];
  if (adopted && index > 0) begin += BreakLength(chars, begin);
  return std::u16string_view(chars).substr(begin, ends[index] - begin);
}

// Lays lines out into new chunks: characters go into the open line, Break closes it and opens
// the next, in a new chunk when the current one is full.
class ListEditText::Builder {
 public:
  explicit Builder(size_t chunk_lines) : chunk_lines_(chunk_lines) { StartChunk(); }

  void Append(std::u16string_view piece) { chunks_.back().chars.append(piece); }

  void Break() {
    CloseLine();
    if (IsFull()) StartChunk();
  }

  // Appends text in which every line break breaks the open line. The lines that fit into the
  // open chunk are copied in one pass, so ten million lines take a fraction of a second.
  void AppendText(std::u16string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
      size_t break_chars = 0;
      const size_t end = EndOfRoom(text, begin, &break_chars);
      CopyLines(text.substr(begin, end - begin), break_chars);
      begin = end;
    }
  }

  // Where the next character would go: lines closed so far and the open line's length.
  TextPosition Position() const {
    const Chunk& chunk = chunks_.back();
    return {closed_, chunk.chars.size() - (chunk.ends.empty() ? 0 : chunk.ends.back())};
  }

  std::vector<Chunk> Finish() {
    CloseLine();
    chunks_.back().chars.shrink_to_fit();
    return std::move(chunks_);
  }

 private:
  // Where the lines of `text` from `begin` that the open chunk can still take end (after the
  // line break that fills it), or the end of the text; *break_chars counts the characters of
  // their line breaks.
  size_t EndOfRoom(std::u16string_view text, size_t begin, size_t* break_chars) const {
    const Chunk& chunk = chunks_.back();
    const size_t room = chunk_lines_ - chunk.LineCount();
    const size_t char_room = kChunkChars - std::min(kChunkChars, chunk.chars.size());
    size_t breaks = 0;
    size_t at = begin;
    while ((at = FindBreak(text, at)) < text.size()) {
      const size_t length = BreakLength(text, at);
      *break_chars += length;
      at += length;
      if (++breaks == room || at - begin >= char_room) break;
    }
    return at;
  }

  // Copies the lines into the open chunk, closing one at every break; a break that fills the
  // chunk starts the next. The chunk grows by exactly the characters it keeps.
  void CopyLines(std::u16string_view lines, size_t break_chars) {
    Chunk& chunk = chunks_.back();
    size_t out = chunk.chars.size();
    chunk.chars.resize(out + lines.size() - break_chars);
    char16_t* chars = chunk.chars.data();
    bool broke = false;
    for (size_t i = 0; i < lines.size();) {
      const size_t at = FindBreak(lines, i);
      std::copy(lines.data() + i, lines.data() + at, chars + out);
      out += at - i;
      broke = at < lines.size();
      if (!broke) break;
      CloseLine(out);
      i = at + BreakLength(lines, at);
    }
    if (broke && IsFull()) StartChunk();
  }

  bool IsFull() const {
    const Chunk& chunk = chunks_.back();
    return chunk.LineCount() >= chunk_lines_ || chunk.chars.size() >= kChunkChars;
  }

  void CloseLine() { CloseLine(chunks_.back().chars.size()); }

  void CloseLine(size_t end) {
    Chunk& chunk = chunks_.back();
    const size_t begin = chunk.ends.empty() ? 0 : chunk.ends.back();
    if (chunk.ends.empty() || end - begin > longest_length_) {
      chunk.longest = chunk.ends.size();
      longest_length_ = end - begin;
    }
    chunk.ends.push_back(static_cast<std::uint32_t>(end));
    ++closed_;
  }

  void StartChunk() {
    // A finished chunk gives back what its growth reserved.
    if (!chunks_.empty()) chunks_.back().chars.shrink_to_fit();
    chunks_.emplace_back().ends.reserve(chunk_lines_);
    longest_length_ = 0;
  }

  size_t chunk_lines_;
  std::vector<Chunk> chunks_;
  size_t longest_length_ = 0;
  size_t closed_ = 0;
};

ListEditText::ListEditText(size_t chunk_lines) : chunk_lines_(std::max<size_t>(chunk_lines, 1)) {
  chunks_.push_back(Builder(chunk_lines_).Finish().front());
  first_lines_.push_back(0);
}

std::u16string_view ListEditText::Line(size_t line) const {
  const auto [chunk, index] = Locate(line);
  return chunks_[chunk].Line(index);
}

TextPosition ListEditText::End() const {
  return {line_count_ - 1, chunks_.back().Line(chunks_.back().LineCount() - 1).size()};
}

TextPosition ListEditText::Clamp(TextPosition position) const {
  position.line = std::min(position.line, line_count_ - 1);
  position.column = std::min(position.column, Line(position.line).size());
  return position;
}

size_t ListEditText::LongestLine() const {
  size_t longest = 0;
  size_t length = 0;
  for (size_t c = 0; c < chunks_.size(); ++c) {
    const size_t candidate = chunks_[c].Line(chunks_[c].longest).size();
    if (c == 0 || candidate > length) {
      longest = first_lines_[c] + chunks_[c].longest;
      length = candidate;
    }
  }
  return longest;
}

TextPosition ListEditText::Replace(TextPosition from, TextPosition to, std::u16string_view text) {
  const auto [first_chunk, first_index] = Locate(from.line);
  const auto [last_chunk, last_index] = Locate(to.line);
  // A small chunk after the edited ones is laid out again with them, so chunks do not dwindle.
  size_t end_chunk = last_chunk + 1;
  if (end_chunk < chunks_.size() && chunks_[end_chunk].LineCount() < chunk_lines_ / 2) ++end_chunk;

  Builder builder(chunk_lines_);
  const Chunk& first = chunks_[first_chunk];
  for (size_t i = 0; i < first_index; ++i) {
    builder.Append(first.Line(i));
    builder.Break();
  }
  builder.Append(first.Line(first_index).substr(0, from.column));
  builder.AppendText(text);
  TextPosition end = builder.Position();
  end.line += first_lines_[first_chunk];
  builder.Append(chunks_[last_chunk].Line(last_index).substr(to.column));
  for (size_t c = last_chunk, i = last_index + 1; c < end_chunk; ++c, i = 0) {
    for (; i < chunks_[c].LineCount(); ++i) {
      builder.Break();
      builder.Append(chunks_[c].Line(i));
    }
  }
  std::vector<Chunk> laid_out = builder.Finish();

  const auto old_begin = chunks_.begin() + static_cast<std::ptrdiff_t>(first_chunk);
  const auto old_end = chunks_.begin() + static_cast<std::ptrdiff_t>(end_chunk);
  for (auto it = old_begin; it != old_end; ++it) char_count_ -= it->LineChars();
  for (const Chunk& chunk : laid_out) char_count_ += chunk.LineChars();
  // Reuse the places of the old chunks; only a difference in their number moves the rest.
  const size_t old_count = end_chunk - first_chunk;
  const size_t common = std::min(old_count, laid_out.size());
  std::move(laid_out.begin(), laid_out.begin() + static_cast<std::ptrdiff_t>(common), old_begin);
  if (laid_out.size() > old_count) {
    chunks_.insert(old_begin + static_cast<std::ptrdiff_t>(common),
                   std::make_move_iterator(laid_out.begin() + static_cast<std::ptrdiff_t>(common)),
                   std::make_move_iterator(laid_out.end()));
  } else {
    chunks_.erase(old_begin + static_cast<std::ptrdiff_t>(common), old_end);
  }
  Renumber(first_chunk);
  return end;
}

void ListEditText::Adopt(std::u16string&& text) {
  *this = ListEditText(chunk_lines_);
  // The line ends are kept as 32-bit offsets into the one chunk.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    Replace({}, {}, text);
    return;
  }
  Chunk chunk;
  chunk.adopted = true;
  size_t longest_length = 0;
  size_t begin = 0;
  size_t break_chars = 0;
  const auto close_line = [&](size_t end) {
    if (end - begin > longest_length || chunk.ends.empty()) {
      chunk.longest = chunk.ends.size();
      longest_length = end - begin;
    }
    chunk.ends.push_back(static_cast<std::uint32_t>(end));
  };
  chunk.ends.reserve(EstimateLines(text));
  for (size_t at = FindBreak(text, 0); at < text.size(); at = FindBreak(text, begin)) {
    close_line(at);
    const size_t length = BreakLength(text, at);
    break_chars += length;
    begin = at + length;
  }
  close_line(text.size());
  if (chunk.ends.capacity() - chunk.ends.size() > chunk.ends.size() / 8) chunk.ends.shrink_to_fit();
  chunk.break_chars = break_chars;
  char_count_ = text.size() - break_chars;
  line_count_ = chunk.ends.size();
  chunk.chars = std::move(text);
  chunks_.front() = std::move(chunk);
}

std::u16string ListEditText::Slice(TextPosition from, TextPosition to,
                                   std::u16string_view separator) const {
  auto [chunk, index] = Locate(from.line);
  // An upper bound of the size first, so that a slice of millions of lines is written into one
  // allocation, line by line without further checks.
  size_t size = separator.size() * (to.line - from.line) + to.column;
  for (size_t c = chunk, i = index, line = from.line; line < to.line; ++c, i = 0) {
    const Chunk& current = chunks_[c];
    const size_t stop = std::min(current.LineCount(), i + (to.line - line));
    size += current.ends[stop - 1] - (i == 0 ? 0 : current.ends[i - 1]);
    line += stop - i;
  }
  std::u16string slice(size, u'\0');
  char16_t* out = slice.data();
  for (size_t line = from.line;; ++chunk, index = 0) {
    const Chunk& current = chunks_[chunk];
    for (; index < current.LineCount(); ++index, ++line) {
      const std::u16string_view text = current.Line(index);
      const size_t begin = line == from.line ? from.column : 0;
      const size_t end = line == to.line ? to.column : text.size();
      out = std::copy(text.data() + begin, text.data() + end, out);
      if (line == to.line) {
        slice.resize(static_cast<size_t>(out - slice.data()));
        return slice;
      }
      out = std::copy(separator.begin(), separator.end(), out);
    }
  }
}

TextPosition ListEditText::EndOfInsert(TextPosition from, std::u16string_view text) {
  size_t begin = 0;
  for (size_t at = FindBreak(text, 0); at < text.size(); at = FindBreak(text, begin)) {
    ++from.line;
    from.column = 0;
    begin = at + BreakLength(text, at);
  }
  from.column += text.size() - begin;
  return from;
}

std::pair<size_t, size_t> ListEditText::Locate(size_t line) const {
  const auto after = std::upper_bound(first_lines_.begin(), first_lines_.end(), line);
  const size_t chunk = static_cast<size_t>(after - first_lines_.begin()) - 1;
  return {chunk, line - first_lines_[chunk]};
}

void ListEditText::Renumber(size_t first_chunk) {
  first_lines_.resize(chunks_.size());
  for (size_t c = std::max<size_t>(first_chunk, 1); c < chunks_.size(); ++c) {
    first_lines_[c] = first_lines_[c - 1] + chunks_[c - 1].LineCount();
  }
  line_count_ = first_lines_.back() + chunks_.back().LineCount();
}

}  // namespace tessaro
