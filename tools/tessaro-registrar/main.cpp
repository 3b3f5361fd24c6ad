// tessaro-registrar: the reference registrar API server.
//   tessaro-registrar [--host ADDRESS] [--port N] [--seed FILE] [--db FILE] [--update-dir DIR]
// Serves /clientapi/ on 127.0.0.1:8095 by default, seeded from registrar-demo.json beside the
// program (a demo account) unless --seed names another file, and with --update-dir the update
// host's files under /update/. Stops on SIGINT or SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "RegistrarServer.h"

namespace {

using tessaro::registrar::RegistrarServer;

constexpr int kDefaultPort = 8095;

constexpr char kUsage[] =
    "usage: tessaro-registrar [--host ADDRESS] [--port N] [--seed FILE] [--db FILE]\n"
    "                         [--update-dir DIR]\n";

// Reports a command-line problem on stderr with the usage text; exit status 2 keeps it apart from
// status 1, which marks failures while starting.
int Usage(const std::string& problem) {
  std::cerr << "tessaro-registrar: " << problem << "\n" << kUsage;
  return 2;
}

int Help() {
  std::cout << kUsage
            << "\n"
               "The reference registrar API: the endpoints under /clientapi/ that the desktop\n"
               "program and tessaro-cli sign in to and synchronise owned domains from.\n"
               "\n"
               "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
               "  --port N        port, 0-65535; 0 picks a free one (default 8095)\n"
               "  --seed FILE     accounts and domains to start with, JSON (default\n"
               "                  registrar-demo.json beside the program: a demo account)\n"
               "  --db FILE       keep the registrar's data in this SQLite file (default: in\n"
               "                  memory, gone when the server stops)\n"
               "  --update-dir DIR  also be the update host: serve DIR under /update/ (the\n"
               "                  version.txt and releases tessaro-release makes there)\n"
               "\n"
               "Prints the URL it listens on; point the programs at it with\n"
               "TESSARO_API_BASE=http://HOST:PORT (and TESSARO_UPDATE_BASE, whose default is\n"
               "the same address). Stops on SIGINT or SIGTERM.\n";
  return 0;
}

std::filesystem::path ProgramFolder() {
  // Resolves the running executable through the /proc/self/exe link, which exists on Linux; this
  // overload of read_symlink throws filesystem_error when the link cannot be read.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  RegistrarServer::Options options;
  options.port = kDefaultPort;
  // The default seed is looked for beside the executable, not in the working directory, so the
  // demo account loads wherever the program is started from.
  std::string seed = (ProgramFolder() / "registrar-demo.json").string();
  std::string update_dir;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is searched for in every argument before the pairs are parsed, so "--port --help" prints
  // help instead of a number error.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return Help();
  }
  // Arguments are read strictly as name-value pairs. A name left without a value is a usage error,
  // and a repeated option keeps its last value.
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    const std::string& value = args[i + 1];
    if (args[i] == "--host") {
      options.host = value;
    } else if (args[i] == "--port") {
      try {
        // stoi throws invalid_argument for text without a leading number and out_of_range beyond
        // int; both land here.
        options.port = std::stoi(value);
      } catch (const std::exception&) {
        return Usage("--port needs a number");
      }
      if (options.port < 0 || options.port > 65535) return Usage("--port needs 0 to 65535");
    } else if (args[i] == "--seed") {
      seed = value;
    } else if (args[i] == "--db") {
      options.database = value;
    } else if (args[i] == "--update-dir") {
      update_dir = value;
    } else {
      return Usage("unknown option " + args[i]);
    }
  }

  // Block the stop signals before any thread starts, so that only sigwait receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // New threads inherit this mask, so it has to be set before Start creates the serving thread.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  std::unique_ptr<RegistrarServer> server;
  try {
    server = std::make_unique<RegistrarServer>(options);
  } catch (const std::runtime_error& failure) {
    std::cerr << "tessaro-registrar: " << failure.what() << "\n";
    return 1;
  }
  std::string error;
  // Seeding comes before Start, so the accounts exist before the first request can arrive; a
  // failed seed stops the program.
  if (!server->SeedFile(seed, &error)) {
    std::cerr << "tessaro-registrar: " << error << "\n";
    return 1;
  }
  if (!update_dir.empty()) {
    // ServeUpdates returns nothing, so the folder's existence is checked here, before serving
    // starts.
    if (!std::filesystem::is_directory(update_dir)) {
      std::cerr << "tessaro-registrar: the update folder " << update_dir << " does not exist\n";
      return 1;
    }
    server->ServeUpdates(update_dir);
  }
  if (!server->Start()) {
    std::cerr << "tessaro-registrar: cannot listen on " << options.host << ":" << options.port
              << "\n";
    return 1;
  }
  // endl flushes, so a process reading standard output gets the address at once.
  std::cout << "tessaro-registrar: listening on " << server->BaseUrl() << std::endl;
  int received = 0;
  // Waits for SIGINT or SIGTERM. Because both are blocked in every thread, their default action,
  // which ends the process without Stop, never happens.
  sigwait(&stop_signals, &received);
  server->Stop();
  return 0;
}
