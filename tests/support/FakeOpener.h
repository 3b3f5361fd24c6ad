#pragma once

#include <filesystem>
#include <string>

namespace tessaro::test {

// An `xdg-open` of the test's own, first on PATH for the life of the object: it records the
// argument it was given and then behaves as asked. Without a behaviour (kMissing) PATH holds no
// opener at all.
class FakeOpener {
 public:
  enum class Behaviour {
    kSucceeds,      // exits with 0 at once
    kFails,         // exits with 4, as xdg-open does when no program takes the file
    kKeepsRunning,  // runs on for seconds, as a program started in the foreground
    kKilled,        // ends by a signal
    kMissing,       // there is no opener
  };

  explicit FakeOpener(Behaviour behaviour);
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The argument of the last call, empty when the opener was not called.
  std::string OpenedPath() const;

 private:
  std::filesystem::path dir_;
  std::string previous_path_;
};

}  // namespace tessaro::test
