#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/StoreCli.h"
#include "registrar/AccountStore.h"
#include "registrar/RegistrarApi.h"

namespace tessaro::cli {
namespace {

constexpr int kIdMissingText = 290;
constexpr int kPasswordMissingText = 291;
constexpr int kAlreadyBoundText = 292;
constexpr int kBoundText = 294;
constexpr int kNotStoredText = 296;
constexpr int kNoConnectionText = 297;

std::string Text(int number) { return Utf16ToUtf8(StrRes::Instance().Get(number)); }

// The first line of standard input: a password never goes on the command line, where other
// users of the machine could read it. At a terminal it is asked for without echo.
std::string ReadPassword() {
  const bool terminal = isatty(STDIN_FILENO);
  termios saved = {};
  if (terminal) {
    std::cerr << "password: " << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

// The steps of the add-account dialog: trimmed id, both fields given, not yet bound, the
// password checked with the registrar, then stored.
int Add(const std::vector<std::string>& words) {
  if (words.size() != 1)
    return UsageError("accounts add: say one ID; the password comes on standard input");
  const std::u16string id = Trim(Utf8ToUtf16(words.front()));
  if (id.empty()) return Failure(Text(kIdMissingText));
  const std::u16string password = Utf8ToUtf16(ReadPassword());
  if (password.empty()) return Failure(Text(kPasswordMissingText));
  if (!StoreCli::OpenDatabase("accounts add")) return kExitFailure;
  if (AccountStore::Contains(id)) return Failure(Text(kAlreadyBoundText));
  std::u16string message;
  if (!AccountStore::VerifyAccount(&message, id, password)) {
    std::string text = Utf16ToUtf8(message);
    // No usable reply at all: say where the registrar was looked for.
    if (message == StrRes::Instance().Get(kNoConnectionText)) {
      text += " (registrar API tried: " + RegistrarApi::ApiBase() + "; set TESSARO_API_BASE)";
    }
    return Failure(text);
  }
  if (!AccountStore::Add(id, password)) {
    // Bound by another process while the password was being checked.
    return Failure(Text(AccountStore::Contains(id) ? kAlreadyBoundText : kNotStoredText));
  }
  std::cerr << Text(kBoundText) << "\n";
  return kExitOk;
}

// One JSON line per bound account, in list order; passwords stay where they are.
int List(const std::vector<std::string>& words) {
  if (!words.empty()) return UsageError("accounts list: unexpected \"" + words.front() + "\"");
  if (!StoreCli::OpenDatabase("accounts list")) return kExitFailure;
  for (const AccountRecord& account : AccountStore::Accounts()) {
    std::cout << StoreCli::AccountJsonLine(account);
  }
  return kExitOk;
}

// Unbinds the account and deletes its owned domains with it.
int Remove(const std::vector<std::string>& words) {
  if (words.size() != 1) return UsageError("accounts remove: say one ID");
  const std::u16string id = Utf8ToUtf16(words.front());
  if (!StoreCli::OpenDatabase("accounts remove")) return kExitFailure;
  if (!AccountStore::Contains(id))
    return Failure("accounts remove: " + words.front() + " is not bound");
  if (!AccountStore::Remove(id))
    return Failure("accounts remove: the database refused; nothing was removed");
  return kExitOk;
}

}  // namespace

std::string AccountsHelp() {
  return "usage: tessaro-cli accounts add ID\n"
         "       tessaro-cli accounts list\n"
         "       tessaro-cli accounts remove ID\n"
         "\n"
         "The registrar accounts bound to this installation.\n"
         "  add     bind an account: its password is read from standard input (asked for\n"
         "          without echo at a terminal; never on the command line) and checked with\n"
         "          the registrar at TESSARO_API_BASE\n"
         "  list    one JSON line per account: account, update_time, synchronization_time\n"
         "  remove  unbind the account and delete its owned domains\n";
}

int RunAccounts(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("accounts: say add, list or remove");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args.front() == "add") return Add(rest);
  if (args.front() == "list") return List(rest);
  if (args.front() == "remove") return Remove(rest);
  return UsageError("accounts: say add, list or remove");
}

}  // namespace tessaro::cli
