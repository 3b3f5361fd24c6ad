/*
 * Builds an XDG desktop entry that starts the program from its own directory, and writes it to or
 * removes it from the user's autostart folder. To enable, SetAutoRun resolves the program
 * directory to an absolute path, has EntryText check both paths and compose the text, creates the
 * folder, then writes the file. Each failing step is logged through LogFailure with the call's
 * name and an error number, and it stops the sequence.
 */
#include "platform/AutoStart.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include "base/Log.h"
#include "base/ProgramDir.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "platform/UserConfigDir.h"

namespace tessaro::AutoStart {
namespace {

constexpr char kProgramFile[] = "tessaro";
constexpr char kIconFile[] = "skin/logo.png";

void LogFailure(const char* call, int result) {
  Log::Error(std::string("SetAutoRun() - ") + call + "() return: " + std::to_string(result));
}

// Rejects a path that an entry line cannot carry: invalid UTF-8, or any C0 control byte or DEL. A
// newline in a path therefore cannot start a key of its own.
bool Writable(std::string_view path) {
  if (!IsValidUtf8(path)) return false;
  for (const unsigned char byte : path) {
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// A value of type string: a backslash is written as two.
std::string EscapeValue(std::string_view value) {
  std::string escaped;
  for (const char c : value) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// One argument of Exec, quoted: '"', '`', '$' and '\' take a backslash before them, and a
// percent sign, which would start a field code, is doubled.
std::string QuoteArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::filesystem::path EntryFile() { return UserConfigDir() / "autostart" / "tessaro.desktop"; }

bool EntryText(const std::filesystem::path& program, const std::filesystem::path& icon,
               std::string* text) {
  // The Exec argument is quoted first and then escaped as a whole value. A '$' in the path ends up
  // as \\$ in the file: one backslash from quoting, doubled by the value escape.
  if (!Writable(program.string()) || !Writable(icon.string())) return false;
  *text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=Tessaro\n"
      "Name[zh_CN]=Tessaro 域名管理工具\n"
      "Comment=Domain name management: WHOIS queries, owned and followed domains, expiry "
      "reminders\n"
      "Comment[zh_CN]=登录后在通知区域运行，按时提醒即将到期的域名\n"
      "Exec=" +
      EscapeValue(QuoteArgument(program.string()) + " start") +
      "\n"
      "Icon=" +
      EscapeValue(icon.string()) +
      "\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  return true;
}

bool SetAutoRun(bool enable) {
  const std::filesystem::path entry = EntryFile();
  std::error_code error;
  if (!enable) {
    std::filesystem::remove(entry, error);
    if (error) LogFailure("remove", error.value());
    return !error;
  }
  // Made absolute so the entry does not depend on the working directory of whoever runs it.
  const std::filesystem::path dir = std::filesystem::absolute(ProgramDir::Path(), error);
  std::string text;
  if (error || !EntryText(dir / kProgramFile, dir / kIconFile, &text)) {
    // EntryText sets no error number, so a refused path is logged as EINVAL.
    LogFailure("EntryText", error ? error.value() : EINVAL);
    return false;
  }
  std::filesystem::create_directories(entry.parent_path(), error);
  if (error) {
    LogFailure("create_directories", error.value());
    return false;
  }
  // Cleared so a write failure that sets no errno logs 0 rather than a stale value.
  errno = 0;
  if (WriteFileBytes(entry, text)) return true;
  LogFailure("WriteFileBytes", errno);
  return false;
}

}  // namespace tessaro::AutoStart
