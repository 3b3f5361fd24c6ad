#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "update/UpdateDisk.h"

namespace tessaro {

// The change from one version to the next inside the program directory D, made so that an
// interruption at any point leaves one whole version once the next start has recovered.
//
// Everything lives in D/.update/: new/ holds the staged files at their paths, old/ a second name
// (a hard link) of every file the switch replaces or removes, "journal" the list of changes.
// With the journal on the disk, the changes are renames in a fixed order; the change of the
// commit entry (the program itself, last of the program's files) completes the update. Recovery
// reads the journal: before the commit entry it puts the old names back, after it it finishes
// the remaining renames. The database, the log and the settings are never entries.
struct SwitchEntry {
  enum class Kind { kReplace, kAdd, kRemove };
  Kind kind;
  std::string path;  // relative to D; also the path below new/ and old/
};

struct SwitchPlan {
  std::string version;
  std::vector<std::string> folders;  // made in D for added files, parents first
  std::vector<SwitchEntry> entries;  // in the order they are made
  std::size_t commit = 0;            // the entry whose change completes the update
};

namespace UpdateSwitch {

enum class Recovery {
  kNothing,    // no switch was under way
  kUndone,     // an interrupted switch was undone: the old version is whole
  kCompleted,  // an interrupted switch was finished: the new version is whole
  kBusy,       // an updater is at work in the directory
  kFailed,     // the journal could not be read or the renames failed; it stays for another try
};

std::filesystem::path WorkFolder(const std::filesystem::path& dir);
std::filesystem::path NewFolder(const std::filesystem::path& dir);
std::filesystem::path OldFolder(const std::filesystem::path& dir);
std::filesystem::path JournalFile(const std::filesystem::path& dir);
std::filesystem::path LockFile(const std::filesystem::path& dir);
// The manifest of the release installed last, for the next update to know the program's files.
std::filesystem::path InstalledManifest(const std::filesystem::path& dir);
// The same, relative to D (an entry of every switch, after its commit).
std::string InstalledManifestEntry();

// Makes the switch: keeps the old files' second names, writes the journal, makes the entries'
// changes. A failure before the commit entry undoes the changes made; false, with the failure in
// *disk, and D as it was. The caller holds the update lock and has staged every added or
// replacing file in new/.
bool Run(const std::filesystem::path& dir, const SwitchPlan& plan, UpdateDisk* disk);

// Finishes or undoes a switch left by an interrupted run, and clears what such a run left in
// .update/. The caller holds the update lock.
Recovery Recover(const std::filesystem::path& dir, UpdateDisk* disk);

// What a starting program does before it reads any of its files: Recover, under the update lock.
// kBusy when an updater holds the lock. Quick when D holds no .update/ folder.
Recovery RecoverAtStart(const std::filesystem::path& dir);

// Writes and reads the journal's text.
std::string WriteJournal(const SwitchPlan& plan);
bool ParseJournal(const std::string& text, SwitchPlan* plan);

}  // namespace UpdateSwitch

}  // namespace tessaro
