#pragma once

#include "update/ReleaseKey.h"
#include "update/Updater.h"

// The updater program, `tessaro-update 1`, started by the program after the user accepted an
// update and the program's windows are gone. It installs the newest release of the update host
// into its own folder (RunUpdate) with its progress in a small window, then starts the program
// again: the new version, or after a refusal the old one, untouched. The key is the only one whose
// releases it installs: built in, never read from the environment.
namespace tessaro::UpdaterProgram {

// Returns the exit status: 0 updated, 1 not updated, 2 a wrong command line.
int Run(int argc, char** argv, const ReleasePublicKey& key);

// The update in its window: RunUpdate on a worker thread, its progress shown as it comes. Returns
// once the window closes: by itself shortly after a success, by the user after anything else.
// Needs a QApplication; UI thread.
UpdateOutcome InstallWithWindow(UpdaterOptions options);

}  // namespace tessaro::UpdaterProgram
