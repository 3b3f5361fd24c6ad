#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "query/WhoisResult.h"

// TXT list files: GB18030 text without byte order mark, one domain name per line, every line
// (the last one included) ended by CR LF; an existing file is replaced only by a complete new one
// (PendingFile), so a failed export leaves it as it was. Also the file side of
// the list tools' edit boxes, whose text uses CR LF line breaks.
// Every export returns false for empty input, an empty path, or a file that cannot be fully
// written. All of it runs synchronously on the caller's thread.
namespace tessaro::TxtExport {

bool ExportNameListTxt(const std::vector<std::u16string>& names, const std::filesystem::path& path);

// Every domain name of the my-domains store, as ExportNameListTxt writes a list, read in one pass.
// A failed read writes nothing.
bool ExportAllMyNamesTxt(const std::filesystem::path& path);
// Every domain name of the followed-domains store, the same way.
bool ExportAllFollowedNamesTxt(const std::filesystem::path& path);
// The domain names of the page's rows (0: every row) as the store's filter and sort select them,
// in their order; *rows gets their number. No row writes nothing and returns false.
bool ExportMyDomainsPageTxt(int page, const std::filesystem::path& path, size_t* rows);
bool ExportFollowedPageTxt(int page, const std::filesystem::path& path, size_t* rows);

// The domain names of the results at the given indexes, in index order; an index that is not
// below the number of results is skipped.
bool ExportResultsTxt(const std::vector<WhoisResult>& results, const std::vector<size_t>& indexes,
                      const std::filesystem::path& path);
bool ExportAllResultsTxt(const std::vector<WhoisResult>& results,
                         const std::filesystem::path& path);
// The results whose registrant status is exactly the unregistered state text. When there is none,
// *none_unregistered is set, no file is written and the result is false.
bool ExportUnregisteredTxt(const std::vector<WhoisResult>& results,
                           const std::filesystem::path& path, bool* none_unregistered);

// The largest list file a list tool's edit box loads: over twice the longest list the generator
// makes. A larger file is refused instead of taking the program's memory.
inline constexpr std::uintmax_t kMaxEditFileBytes = std::uintmax_t{256} << 20;

// The text a list tool's edit box gets from a TXT file: every line, the last one included even
// without a line break, followed by CR LF. A line ends at LF; a CR just before it is dropped.
// The file is decoded as a user's list is (DecodeUserText): by its byte-order mark, else as
// UTF-8 when it is valid UTF-8, else as GB18030, so lists written by this program and by other
// Linux programs both load right. False (and *box_text untouched) for an empty path, a file that
// cannot be read, or one larger than kMaxEditFileBytes, which also sets *too_large.
bool LoadTxtIntoEdit(const std::filesystem::path& path, std::u16string* box_text,
                     bool* too_large = nullptr);

// Writes an edit box's text unchanged as GB18030; a line feed without its carriage return (as
// toolkits other than the system's edit box give) is written as CR LF. False for an empty path
// or a file that cannot be fully written.
bool SaveEditAsTxt(std::u16string_view box_text, const std::filesystem::path& path);

}  // namespace tessaro::TxtExport
