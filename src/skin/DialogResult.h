#pragma once

namespace tessaro {

// The end codes of dialogs and message boxes, numbered as callers compare them.
enum DialogResult {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

// The two message box types (MessageBox type bits) the program shows: a notice (one OK button,
// information icon) and a question (Yes and No), after which callers go on only on kIdYes.
inline constexpr unsigned kNoticeBox = 0x40;
inline constexpr unsigned kQuestionBox = 0x24;

}  // namespace tessaro
