#pragma once

namespace tessaro {

// The help action of the settings page and the tray menu: counts "use_help", then opens
// help.html of the program directory with the desktop's program for it; a box says so when that
// cannot be done (no such file, no program to open it). UI thread.
void OpenHelpFile();

}  // namespace tessaro
