#pragma once

// The program's private messages to the main window (WM_USER + 200 onwards). Only append; never
// renumber: pages, workers and tests know them by these values.
namespace tessaro::msg {

inline constexpr int kQueryItemDone = 1224;        // wParam: item index (final text, or put back)
inline constexpr int kQueryRunFinished = 1225;     // the last query worker ended
inline constexpr int kFollowedExported = 1226;     // query rows were copied to the followed list
inline constexpr int kGeneratorToQuery = 1227;     // the generator hands its names to the query
inline constexpr int kFollowedRow = 1228;          // Send; wParam: const WhoisResult*
inline constexpr int kAnalyzerToQuery = 1229;      // the analyzer hands its names to the query
inline constexpr int kMyDomainRow = 1230;          // Send; wParam: const MyDomainRecord*
inline constexpr int kTrayNotify = 1232;           // tray icon callback
inline constexpr int kSyncFinished = 1234;         // the synchronisation worker ends
inline constexpr int kSyncFullBegins = 1235;       // wParam: the account's domain count
inline constexpr int kSyncCompareBegins = 1236;    // wParam: the account's domain count
inline constexpr int kSyncRecordsReceived = 1237;  // wParam: records received so far
inline constexpr int kSyncEntriesReceived = 1238;  // wParam: name-list entries received so far
inline constexpr int kMyDomainsReload = 1239;      // accounts were removed: reload everything
inline constexpr int kSyncAccountBegins = 1240;    // current account set
inline constexpr int kSyncFetchChanged = 1241;
inline constexpr int kSyncFetchNew = 1242;
inline constexpr int kSyncListRemoved = 1243;
inline constexpr int kSyncWriteChanges = 1244;
inline constexpr int kQueryItemAttempt = 1248;  // wParam: item index (being-queried text)
inline constexpr int kQueryItemFailed = 1249;   // wParam: item index (failed text)
// The followed re-query ended; wParam: how many of its answers the database did not store.
inline constexpr int kRequeryFinished = 1251;
inline constexpr int kExitProgram = 1252;  // run the exit routine
// The re-query's 1254 and 1255: wParam the rowid, lParam the index of the row's new record.
inline constexpr int kRequeryDomainDone = 1254;
inline constexpr int kRequeryDomainFailed = 1255;
inline constexpr int kRestartReminderTimer = 1256;
inline constexpr int kShowExpireList = 1257;

}  // namespace tessaro::msg
