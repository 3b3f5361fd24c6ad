#include "updater/ShippedKey.h"
#include "updater/UpdaterProgram.h"

// tessaro-update: the updater beside the program; installs only releases signed with the
// shipped key.
int main(int argc, char** argv) {
  return tessaro::UpdaterProgram::Run(argc, argv, tessaro::kShippedReleaseKey);
}
