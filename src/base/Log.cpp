/*
 * Writes the program log through log4cplus. A single logger, built on first use, appends to
 * Test.log in the data directory through a rolling file appender. Each public function fixes a
 * level and a constant line number and passes the text on; the UTF-16 overloads convert to UTF-8
 * first.
 */
#include "base/Log.h"

#include <log4cplus/fileappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>
#include <log4cplus/logger.h>

#include <memory>
#include <string>

#include "base/DataDir.h"
#include "base/Text.h"

namespace tessaro::Log {
namespace {

constexpr long kMaxFileSize = 10 * 1024 * 1024;
constexpr int kMaxBackupIndex = 1;
constexpr char kSourceName[] = "src\\VarnelLog";
constexpr int kInfoLine = 86;
constexpr int kErrorLine = 119;
constexpr int kDebugLine = 134;

log4cplus::Logger CreateLogger() {
  // This static initialises log4cplus before the first logger is made and keeps it alive for the
  // rest of the process.
  static log4cplus::Initializer initializer;
  // The data directory is read once, at the first log call, so DataDir::Prepare must have run by
  // then.
  const std::string file = (DataDir::Path() / "Test.log").string();
  log4cplus::SharedAppenderPtr appender(new log4cplus::RollingFileAppender(
      file, kMaxFileSize, kMaxBackupIndex, /*immediateFlush=*/true));
  appender->setName(LOG4CPLUS_TEXT("varnellog"));
  appender->setLayout(std::make_unique<log4cplus::PatternLayout>(
      LOG4CPLUS_TEXT("%p: %m - %D{%Y-%m-%d %H:%M:%S}%n")));
  log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("mylog"));
  logger.addAppender(appender);
  // At INFO, Debug calls are filtered out before anything is formatted.
  logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);
  return logger;
}

log4cplus::Logger& TheLogger() {
  // C++ runs this static initialisation exactly once, even when several threads log at the same
  // moment.
  static log4cplus::Logger logger = CreateLogger();
  return logger;
}

void Write(log4cplus::LogLevel level, int line, std::string_view utf8) {
  log4cplus::Logger& logger = TheLogger();
  // forcedLog skips the level test itself, so the test is made here first.
  if (!logger.isEnabledFor(level)) return;
  // kSourceName and the line constant become the event's file and line.
  logger.forcedLog(level, std::string(utf8), kSourceName, line);
}

}  // namespace

void Info(std::string_view message) { Write(log4cplus::INFO_LOG_LEVEL, kInfoLine, message); }
void Error(std::string_view message) { Write(log4cplus::ERROR_LOG_LEVEL, kErrorLine, message); }
void Debug(std::string_view message) { Write(log4cplus::DEBUG_LOG_LEVEL, kDebugLine, message); }

void Info(std::u16string_view message) { Info(Utf16ToUtf8(message)); }
void Error(std::u16string_view message) { Error(Utf16ToUtf8(message)); }
void Debug(std::u16string_view message) { Debug(Utf16ToUtf8(message)); }

}  // namespace tessaro::Log
