#include "update/UpdateFixture.h"
#include "updater/UpdaterProgram.h"

// tessaro-update as the tests build it: the same program with the tests' key built in, so the
// tests' releases install and the shipped key never signs anything a test makes.
int main(int argc, char** argv) {
  return tessaro::UpdaterProgram::Run(argc, argv, tessaro::test::UpdateFixture::TestKey());
}
