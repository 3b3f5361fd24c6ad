#pragma once

#include <filesystem>

// A new copy of the updater, staged by the updater in "SelfUpdate_Template" beside the program
// (a running program cannot be replaced by itself on every system), put in place by the program
// at its next start.
namespace tessaro::StagedUpdate {

// The staging folder of the program directory `dir`.
std::filesystem::path Folder(const std::filesystem::path& dir);

// Copies everything below the staging folder into `dir`, folders too, each file complete before
// it takes its target's name, then removes the staging folder. Nothing staged: nothing happens.
// False when a copy failed; the staging folder then stays and the next start tries again.
bool ApplyStagedUpdate(const std::filesystem::path& dir);

}  // namespace tessaro::StagedUpdate
