#pragma once

#include <set>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "listtools/Notice.h"

// What the generate and analyze commands share: their input, their notices and their hand-over
// to a query run.
namespace tessaro::cli::ListToolsCli {

// A box's text from a file, or from standard input for "-", read as every list of names is.
// False when it cannot be read.
bool ReadBoxText(const std::string& source, std::u16string* text);

// Writes the notice's text (from the string table) to standard error and returns kExitFailure.
// A question is refused unless answered in advance by `answer_option`.
int ReportNotice(const Notice& notice, const std::string& answer_option = "");

// Splits an option's comma-separated words; every word must be one of `allowed`.
bool SplitWords(const std::string& text, const std::set<std::string>& allowed,
                std::set<std::string>* words);

// Usage error text when query options are given without --query; empty otherwise.
std::string CheckQueryOptions(const CliArgs& cli);

// Runs the engine's list as `tessaro-cli query` does, with the query options of the command.
int RunQueryOnEngine(CliArgs* cli);

}  // namespace tessaro::cli::ListToolsCli
