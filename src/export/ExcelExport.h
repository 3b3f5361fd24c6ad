#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "query/WhoisResult.h"

// Excel workbooks (.xlsx) of one worksheet: `myname` for owned domains, `guanzhu` for followed
// domains, `chaxun` for query results, each with its Chinese column titles in the first row and
// one row per record below. An existing file at the path is deleted first. Every export returns
// false for empty input or an empty path, and false after logging when the writer fails; rows
// written before such a failure are not promised. All of it runs synchronously on the caller's
// thread.
namespace tessaro::ExcelExport {

// The results at the given indexes, in index order; an index that is not below the number of
// results is skipped.
bool ExportResultsExcel(const std::vector<WhoisResult>& results, const std::vector<size_t>& indexes,
                        const std::filesystem::path& path);
bool ExportAllResultsExcel(const std::vector<WhoisResult>& results,
                           const std::filesystem::path& path);
// The results whose registrant status is exactly the unregistered state text. When there is none,
// *none_unregistered is set, no file is written and the result is false.
bool ExportUnregisteredExcel(const std::vector<WhoisResult>& results,
                             const std::filesystem::path& path, bool* none_unregistered);

}  // namespace tessaro::ExcelExport
