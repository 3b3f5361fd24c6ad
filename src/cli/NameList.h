#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one reader of every list a user hands to a command (query, followed add, analyze,
// generate): a file, or standard input for "-"; UTF-8 when the bytes are valid UTF-8, GB18030
// otherwise (this program's TXT exports), or what a byte-order mark says; lines ended by LF,
// CR LF or CR.
namespace tessaro::cli {

struct SourceLine {
  int number;  // from 1
  std::u16string text;
};

// How messages name a source: the path as typed, or "standard input".
std::string SourceName(const std::string& source);

// Every line of the source, in order. False when it cannot be read.
bool ReadSourceLines(const std::string& source, std::vector<SourceLine>* lines);

// The source as one text whose lines end in "\n" (the list tools' boxes).
bool ReadSourceText(const std::string& source, std::u16string* text);

// Whether a normalised line can be a domain name or a label at all: only letters, digits, "-",
// "_" and "." in ASCII, and no blank, sign, control character or undecodable byte beyond it. A
// name that passes may still be refused by the registry rules when it is queried.
bool LooksLikeName(std::u16string_view name);

// The query names of the source's lines: normalised as the query list does, empty lines
// skipped. A line whose name `accept` refuses (LooksLikeName for a query, a stricter rule for
// following) is reported on standard error with its source and line number and left out;
// *refused counts them.
bool ReadNames(const std::string& source, bool (*accept)(std::u16string_view name),
               std::vector<std::u16string>* names, int* refused);

// Reports a refused name on standard error: "SOURCE:LINE: "TEXT" is not a domain name; skipped".
void ReportRefusedName(const std::string& where, std::u16string_view text);

}  // namespace tessaro::cli
