#pragma once

namespace tessaro {

// A message box that a list-tool command asks its page to show: a question (Yes/No; the command
// goes on only after Yes) or a refusal (information; the command stops and changes nothing).
// Texts are string-table numbers, so the command-line front end prints the same words.
struct Notice {
  enum class Kind { kNone, kQuestion, kRefusal };

  static Notice Question(int text, int caption) { return {Kind::kQuestion, text, caption}; }
  static Notice Refusal(int text, int caption) { return {Kind::kRefusal, text, caption}; }

  bool IsNone() const { return kind == Kind::kNone; }
  bool operator==(const Notice&) const = default;

  Kind kind = Kind::kNone;
  int text = 0;
  int caption = 0;
};

}  // namespace tessaro
