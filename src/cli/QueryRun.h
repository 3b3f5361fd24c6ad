#pragma once

#include <optional>
#include <set>
#include <string>

#include "cli/CliArgs.h"
#include "cli/RecordOutput.h"
#include "query/QueryEngine.h"

// A bulk query run of the command line over the engine's list: `query` and the --query of
// `generate` and `analyze`.
namespace tessaro::cli {

struct QueryOptions {
  int threads = QueryEngine::kDefaultThreads;
  int attempts = QueryEngine::kDefaultAttempts;
  int delay_seconds = 0;
  bool detail = false;
  RecordFormat format = RecordFormat::kJsonl;
  std::optional<std::string> output;  // a file instead of standard output
};

// The options and flags a run takes: --threads --attempts --delay --format --output, --detail.
const std::set<std::string>& QueryValueOptions();
const std::set<std::string>& QueryFlags();

// Reads the run's options (threads 1-15, attempts 1-30, delay 0-10). Empty, or the error for
// the user.
std::string ReadQueryOptions(CliArgs* cli, QueryOptions* options);

// Queries the engine's pending names and writes each result as soon as it and every earlier
// name are final, in list order, flushed, so a pipe or a killed run keeps what was answered.
// SIGINT, SIGTERM and SIGHUP stop the run after the queries in flight. A summary on standard
// error says how many names were answered and which were not. `refused` counts the input lines
// that were left out as no names. Returns the exit status: 0 every name answered, 1 the output
// could not be written, 3 some names not answered or refused, 128 + signal when stopped.
int RunQueryList(QueryEngine& engine, const QueryOptions& options, int refused);

}  // namespace tessaro::cli
