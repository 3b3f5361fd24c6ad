/*
 * Opens the help page from the program directory and falls back to a notice box.
 */
#include "app/HelpFile.h"

#include <filesystem>

#include "base/ProgramDir.h"
#include "base/StrRes.h"
#include "platform/Shell.h"
#include "skin/CSKMessagebox.h"
#include "skin/DialogResult.h"
#include "store/UsageStats.h"

namespace tessaro {
namespace {

constexpr char kHelpFile[] = "help.html";
constexpr int kCannotOpenText = 676;
constexpr int kCannotOpenCaption = 677;

}  // namespace

void OpenHelpFile() {
  UsageStats::Bump(u"use_help");
  const std::filesystem::path help = ProgramDir::Path() / kHelpFile;
  // A missing file and a failed Shell::OpenFile both fall through to the notice box; the usage
  // count has already been bumped either way.
  if (std::filesystem::is_regular_file(help) && Shell::OpenFile(help)) return;
  ShowMessageBox(StrRes::Instance().Get(kCannotOpenCaption),
                 StrRes::Instance().Get(kCannotOpenText), kNoticeBox);
}

}  // namespace tessaro
