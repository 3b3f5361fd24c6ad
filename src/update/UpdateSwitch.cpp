/*
 * Carries out and recovers the switch of a program directory from one release to the next as a
 * journaled series of renames. Run gives each file to be replaced or removed a second name in
 * old/, writes and syncs the journal, then applies the entries in plan order, moving staged files
 * out of new/. Close then syncs the changed folders and deletes the journal, new/ and old/.
 * Recover reads the journal back and decides by the commit entry alone whether to finish or
 * reverse. Making and undoing a change both look at the disk first, so either can repeat after an
 * interruption.
 */
#include "update/UpdateSwitch.h"

#include <charconv>
#include <system_error>

#include "base/TextFile.h"
#include "platform/FileLock.h"
#include "update/ReleaseManifest.h"

namespace tessaro::UpdateSwitch {
namespace {

namespace fs = std::filesystem;
using Kind = SwitchEntry::Kind;

constexpr std::string_view kJournalFirstLine = "tessaro-update-journal 1";

// A symbolic link counts by itself, even when it dangles; a failed status query counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

const char* KindWord(Kind kind) {
  switch (kind) {
    case Kind::kReplace:
      return "replace";
    case Kind::kAdd:
      return "add";
    case Kind::kRemove:
      return "remove";
  }
  return "";
}

// Whether the entry's change has been made.
bool Done(const fs::path& dir, const SwitchEntry& entry) {
  // A replace or add is done once its staged file has left new/, since the rename moved it.
  // Recover uses this on the commit entry to choose between completing and undoing.
  if (entry.kind == Kind::kRemove) return !Exists(dir / entry.path);
  return !Exists(NewFolder(dir) / entry.path);
}

// Safe to repeat: a target already gone, or a staged file already moved, counts as success. The
// parent is made here because MakeFolders ignores its own failures.
bool MakeChange(const fs::path& dir, const SwitchEntry& entry, UpdateDisk* disk) {
  const fs::path target = dir / entry.path;
  if (entry.kind == Kind::kRemove) return !Exists(target) || disk->Remove(target);
  const fs::path staged = NewFolder(dir) / entry.path;
  if (!Exists(staged)) return true;
  return (Exists(target.parent_path()) || disk->MakeFolders(target.parent_path())) &&
         disk->Rename(staged, target);
}

// Works whether or not the change was made. A removed file comes back only while nothing sits at
// its target. An added file is deleted only once its staged copy has left new/.
bool UndoChange(const fs::path& dir, const SwitchEntry& entry, UpdateDisk* disk) {
  const fs::path target = dir / entry.path;
  const fs::path kept = OldFolder(dir) / entry.path;
  switch (entry.kind) {
    case Kind::kReplace:
      // Also when the change was not made yet: both names are then the same file.
      return !Exists(kept) || disk->Rename(kept, target);
    case Kind::kRemove:
      return !Exists(kept) || Exists(target) || disk->Rename(kept, target);
    case Kind::kAdd:
      return !Done(dir, entry) || disk->Remove(target);
  }
  return false;
}

void MakeFolders(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  for (const std::string& folder : plan.folders) {
    if (!Exists(dir / folder)) disk->MakeFolders(dir / folder);
  }
}

// Removes the folders the switch made, deepest first, where they stayed empty.
void RemoveMadeFolders(const fs::path& dir, const SwitchPlan& plan) {
  // plan.folders lists parents first, so going backwards removes children before parents; a
  // missing or non-empty folder is left.
  for (auto folder = plan.folders.rbegin(); folder != plan.folders.rend(); ++folder) {
    std::error_code error;
    if (fs::is_empty(dir / *folder, error)) fs::remove(dir / *folder, error);
  }
}

bool Complete(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  MakeFolders(dir, plan, disk);
  for (const SwitchEntry& entry : plan.entries) {
    if (!MakeChange(dir, entry, disk)) return false;
  }
  return true;
}

// Later changes are undone first. The first entry that cannot be undone stops it, leaving the
// journal and old/ for another try.
bool Undo(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  for (auto entry = plan.entries.rbegin(); entry != plan.entries.rend(); ++entry) {
    if (!UndoChange(dir, *entry, disk)) return false;
  }
  RemoveMadeFolders(dir, plan);
  return true;
}

// Puts the renames on the disk, then lets the journal go; new/ and old/ go last, so a recovery
// never finds them without the journal that explains them.
void Close(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  disk->SyncFolder(dir);
  for (const SwitchEntry& entry : plan.entries) disk->SyncFolder((dir / entry.path).parent_path());
  disk->Remove(JournalFile(dir));
  // The journal's removal becomes durable before new/ and old/ are deleted.
  disk->SyncFolder(WorkFolder(dir));
  disk->Remove(NewFolder(dir));
  disk->Remove(OldFolder(dir));
}

// Gives every file the switch replaces or removes its second name in old/.
bool KeepOldFiles(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  // The hard link in old/ keeps the old file reachable after its name in D is renamed over or
  // removed; UndoChange renames it back.
  for (const SwitchEntry& entry : plan.entries) {
    if (entry.kind == Kind::kAdd) continue;
    const fs::path kept = OldFolder(dir) / entry.path;
    if (!disk->MakeFolders(kept.parent_path()) || !disk->Keep(dir / entry.path, kept)) {
      return false;
    }
  }
  return true;
}

bool ParseEntry(std::string_view line, SwitchEntry* entry) {
  for (const Kind kind : {Kind::kReplace, Kind::kAdd, Kind::kRemove}) {
    const std::string prefix = std::string(KindWord(kind)) + " ";
    if (!line.starts_with(prefix)) continue;
    entry->kind = kind;
    entry->path = line.substr(prefix.size());
    return !entry->path.empty();
  }
  return false;
}

}  // namespace

fs::path WorkFolder(const fs::path& dir) { return dir / ReleaseFormat::kWorkFolder; }
fs::path NewFolder(const fs::path& dir) { return WorkFolder(dir) / "new"; }
fs::path OldFolder(const fs::path& dir) { return WorkFolder(dir) / "old"; }
fs::path JournalFile(const fs::path& dir) { return WorkFolder(dir) / "journal"; }
fs::path LockFile(const fs::path& dir) { return WorkFolder(dir) / "lock"; }
fs::path InstalledManifest(const fs::path& dir) { return dir / InstalledManifestEntry(); }
std::string InstalledManifestEntry() {
  return std::string(ReleaseFormat::kWorkFolder) + "/installed";
}

std::string WriteJournal(const SwitchPlan& plan) {
  std::string text = std::string(kJournalFirstLine) + "\nversion " + plan.version + "\ncommit " +
                     std::to_string(plan.commit) + "\n";
  for (const std::string& folder : plan.folders) text += "folder " + folder + "\n";
  for (const SwitchEntry& entry : plan.entries) {
    text += std::string(KindWord(entry.kind)) + " " + entry.path + "\n";
  }
  return text;
}

// Builds a local plan and assigns *plan only on success. Empty text, a missing final line end, a
// wrong first line or an unknown line is refused, and a repeated version or commit line overrides
// the earlier one. The commit must parse and index an entry, which Recover relies on for
// plan.entries[plan.commit].
bool ParseJournal(const std::string& text, SwitchPlan* plan) {
  SwitchPlan parsed;
  std::size_t number = 0;
  bool has_commit = false;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) return false;  // a journal always ends with a line end
    const std::string_view line(text.data() + begin, end - begin);
    begin = end + 1;
    ++number;
    SwitchEntry entry;
    if (number == 1) {
      if (line != kJournalFirstLine) return false;
    } else if (line.starts_with("version ")) {
      parsed.version = line.substr(8);
    } else if (line.starts_with("commit ")) {
      const std::string_view value = line.substr(7);
      has_commit = std::from_chars(value.data(), value.data() + value.size(), parsed.commit).ec ==
                   std::errc();
    } else if (line.starts_with("folder ")) {
      parsed.folders.emplace_back(line.substr(7));
    } else if (ParseEntry(line, &entry)) {
      parsed.entries.push_back(std::move(entry));
    } else {
      return false;
    }
  }
  if (!has_commit || parsed.commit >= parsed.entries.size()) return false;
  *plan = std::move(parsed);
  return true;
}

bool Run(const fs::path& dir, const SwitchPlan& plan, UpdateDisk* disk) {
  if (plan.commit >= plan.entries.size()) return false;
  // The journal is written only after every second name exists; until then D is untouched, and
  // dropping old/ undoes everything.
  if (!KeepOldFiles(dir, plan, disk) ||
      !disk->WriteFile(JournalFile(dir), WriteJournal(plan), false)) {
    disk->Remove(OldFolder(dir));
    return false;
  }
  disk->SyncFolder(WorkFolder(dir));
  MakeFolders(dir, plan, disk);
  for (std::size_t index = 0; index < plan.entries.size(); ++index) {
    if (MakeChange(dir, plan.entries[index], disk)) continue;
    // Before the commit the old version comes back; after it, the next start finishes the rest.
    if (index > plan.commit) return false;
    // A separate UpdateDisk does the undo, so *disk keeps the first failure. If the undo fails,
    // nothing is closed and the journal stays for the next start.
    UpdateDisk undo;
    if (Undo(dir, plan, &undo)) Close(dir, plan, &undo);
    return false;
  }
  Close(dir, plan, disk);
  return true;
}

Recovery Recover(const fs::path& dir, UpdateDisk* disk) {
  std::string text;
  // With no journal, no rename had begun, so whatever staging left in new/ and old/ is cleared.
  if (!Exists(JournalFile(dir))) {
    disk->Remove(NewFolder(dir));
    disk->Remove(OldFolder(dir));
    return Recovery::kNothing;
  }
  SwitchPlan plan;
  if (!ReadFileBytes(JournalFile(dir), &text) || !ParseJournal(text, &plan)) {
    return Recovery::kFailed;
  }
  // Example: entries remove a, replace lib, replace program (commit 2), add installed. If the
  // program's staged copy is gone from new/, the rest is completed; otherwise all four are undone
  // in reverse order.
  const bool committed = Done(dir, plan.entries[plan.commit]);
  if (!(committed ? Complete(dir, plan, disk) : Undo(dir, plan, disk))) return Recovery::kFailed;
  Close(dir, plan, disk);
  return committed ? Recovery::kCompleted : Recovery::kUndone;
}

Recovery RecoverAtStart(const fs::path& dir) {
  std::error_code error;
  if (!fs::is_directory(WorkFolder(dir), error)) return Recovery::kNothing;
  FileLock lock(LockFile(dir));
  // A lock file that cannot be opened is a failure only when a journal is waiting.
  if (!lock.opened()) return Exists(JournalFile(dir)) ? Recovery::kFailed : Recovery::kNothing;
  if (!lock.held()) return Recovery::kBusy;
  UpdateDisk disk;
  return Recover(dir, &disk);
}

}  // namespace tessaro::UpdateSwitch
