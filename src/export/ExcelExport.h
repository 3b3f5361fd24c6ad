#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "query/WhoisResult.h"

// Excel workbooks (.xlsx) of one worksheet: `myname` for owned domains, `guanzhu` for followed
// domains, `chaxun` for query results, each with its Chinese column titles in the first row and
// one row per record below. An existing file at the path is replaced only by a complete workbook:
// when the writer fails (a full disk), it stays as it was. Every export returns false for empty
// input or an empty path, and false after logging when the writer fails. All of it runs
// synchronously on the caller's thread.
namespace tessaro::ExcelExport {

// The owned domains of these rowids of my_domain_name, in list order. The account id becomes a
// number cell when it is a plain decimal that a spreadsheet holds exactly, an empty cell when it
// is empty, and a text cell otherwise. A rowid whose row is gone (or whose domain name is empty)
// is skipped; a failed read fails the export. The rows are read in one pass.
bool ExportMyDomainsExcel(const std::vector<int>& row_ids, const std::filesystem::path& path);
// The followed domains of these rowids of other, in list order. A rowid whose row is gone is
// skipped; a failed read fails the export.
bool ExportFollowedDomainsExcel(const std::vector<int>& row_ids, const std::filesystem::path& path);

// The rows of the page (0: every row) as the store's filter and sort select them, in their order,
// read in one pass; *rows gets the number of rows selected (a row without a domain name among
// them is left out of the sheet). No row writes nothing and returns false.
bool ExportMyDomainsPageExcel(int page, const std::filesystem::path& path, size_t* rows);
bool ExportFollowedPageExcel(int page, const std::filesystem::path& path, size_t* rows);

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
