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

}  // namespace tessaro
