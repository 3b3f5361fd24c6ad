#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The program's own text files (resources, TXT lists) are GB18030 and read line by line.
namespace tessaro {

// Splits text into lines: a line feed ends a line and a carriage return just before it is
// dropped. A last line without a line feed is kept; the empty rest after a final line feed is not
// a line.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// Reads a whole file as raw bytes. False when the file cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string* bytes);

// Reads a GB18030 text file into lines (see SplitLines). False when it cannot be opened.
bool ReadTextLines(const std::filesystem::path& path, std::vector<std::u16string>* lines);

// Replaces the file with the given bytes, only once they are all written (PendingFile): false,
// and the old file as it was, when the file cannot be created or fully written.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessaro
