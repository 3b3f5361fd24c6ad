#pragma once

#include <chrono>

namespace tessaro {

// The waiting constants of the application shell. Tests may shorten them.
struct AppTimings {
  // How often the exit routine looks whether the background workers have stopped.
  std::chrono::milliseconds exit_poll{500};

  static AppTimings& Instance();
};

}  // namespace tessaro
