#pragma once

// The SQL that lays out the delivered database: the six tables, their indexes, the settings rows
// and the usage counters. Built from DeliveredDatabase.sql; the build makes bin/sqlite.dll from
// it, and SqliteDb runs it on an empty database file.
namespace tessaro {

const char* DeliveredSchemaSql();

}  // namespace tessaro
