// update-kill-child DIR BASE_URL STEP [nobody]
// Runs the core updater on DIR against the update host at BASE_URL with the tests' key, and kills
// itself with SIGKILL just before its STEPth change of the disk, as a power cut or `kill -9`
// would end it there (STEP 0: never). With "nobody" it first becomes the unprivileged user
// nobody. Prints "steps N journal-from J outcome E": how many changes it made, the first one made
// with the journal on the disk (0: none), and the UpdateError it ended with.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "update/UpdateFixture.h"
#include "update/UpdateSwitch.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: update-kill-child DIR BASE_URL STEP [nobody]\n";
    return 2;
  }
  if (argc > 4 && std::string(argv[4]) == "nobody" && (setgid(65534) != 0 || setuid(65534) != 0)) {
    std::cerr << "update-kill-child: cannot become nobody\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int kill_at = std::stoi(argv[3]);
  int steps = 0;
  int journal_from = 0;
  tessaro::UpdaterOptions options;
  options.program_dir = dir;
  options.base_url = argv[2];
  options.key = tessaro::test::UpdateFixture::TestKey();
  options.faults.before_step = [&](int step) {
    steps = step;
    if (journal_from == 0 && std::filesystem::exists(tessaro::UpdateSwitch::JournalFile(dir))) {
      journal_from = step;
    }
    if (step == kill_at) raise(SIGKILL);
  };
  const tessaro::UpdateOutcome outcome = tessaro::RunUpdate(options, {});
  std::cout << "steps " << steps << " journal-from " << journal_from << " outcome "
            << static_cast<int>(outcome.error) << std::endl;
  return outcome.ok() ? 0 : 1;
}
