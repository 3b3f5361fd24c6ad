#pragma once

#include <string_view>

// The program log: "Test.log" in the data directory (DataDir), rolled over at 10 MiB into one
// backup, every line flushed at once, INFO and above. Created on first use; safe from any
// thread. A log that cannot be written is silently not written.
namespace tessaro::Log {

void Info(std::u16string_view message);
void Error(std::u16string_view message);
void Debug(std::u16string_view message);

// The same for messages that are already UTF-8 (SQL text, replies, literals).
void Info(std::string_view message);
void Error(std::string_view message);
void Debug(std::string_view message);

}  // namespace tessaro::Log
