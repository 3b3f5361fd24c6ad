#include "export/TxtExport.h"

#include "base/Text.h"
#include "base/TextFile.h"
#include "export/ResultSelection.h"
#include "store/MyDomainStore.h"
#include "store/OtherDomainStore.h"

namespace tessaro::TxtExport {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// The whole file is encoded at once: one conversion instead of one per line.
bool WriteTxt(std::u16string_view text, const std::filesystem::path& path) {
  return WriteFileBytes(path, Utf16ToGb18030(text));
}

bool IsAscii(std::string_view text) {
  unsigned char bits = 0;
  for (char c : text) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

// The same for well-formed UTF-8; ASCII, as most names are, is the same bytes in GB18030.
bool WriteUtf8Txt(const std::string& utf8, const std::filesystem::path& path) {
  if (IsAscii(utf8)) return WriteFileBytes(path, utf8);
  return WriteTxt(Utf8ToUtf16(utf8), path);
}

// The names (cell 0) of the rows a store read gives, one per line. False, with nothing written,
// for a failed read or none; *counted (when given) gets the number of rows read.
template <typename Read>
bool ExportReadNames(const std::filesystem::path& path, const Read& read,
                     size_t* counted = nullptr) {
  if (counted != nullptr) *counted = 0;
  if (path.empty()) return false;
  std::string text;
  size_t rows = 0;
  const bool read_all = read([&](const TextRow& row) {
    text += row.Cell(0);
    text += "\r\n";
    ++rows;
    return true;
  });
  if (counted != nullptr) *counted = rows;
  return read_all && rows > 0 && WriteUtf8Txt(text, path);
}

// Every line followed by CR LF, the last one too: a line ends at LF and a CR just before it is
// not part of it. A text that already has its breaks so (this program's own lists) is kept as
// it is, without a copy.
std::u16string WithCrLfLines(std::u16string text) {
  size_t lone_feeds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++lone_feeds;
  }
  if (lone_feeds > 0) {
    std::u16string broken;
    broken.reserve(text.size() + lone_feeds + kLineBreak.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) broken += u'\r';
      broken += text[i];
    }
    text = std::move(broken);
  }
  if (!text.empty() && text.back() != u'\n') text += kLineBreak;
  return text;
}

}  // namespace

bool ExportNameListTxt(const std::vector<std::u16string>& names,
                       const std::filesystem::path& path) {
  if (names.empty() || path.empty()) return false;
  std::u16string text;
  for (const auto& name : names) {
    text += name;
    text += kLineBreak;
  }
  return WriteTxt(text, path);
}

bool ExportAllMyNamesTxt(const std::filesystem::path& path) {
  return ExportReadNames(path, [](const TextRowVisit& visit) {
    return MyDomainStore::Instance().ReadAllNames(visit);
  });
}

bool ExportAllFollowedNamesTxt(const std::filesystem::path& path) {
  return ExportReadNames(path, [](const TextRowVisit& visit) {
    return OtherDomainStore::Instance().ReadAllNames(visit);
  });
}

bool ExportMyDomainsPageTxt(int page, const std::filesystem::path& path, size_t* rows) {
  return ExportReadNames(
      path,
      [page](const TextRowVisit& visit) {
        return MyDomainStore::Instance().ReadPageNames(page, visit);
      },
      rows);
}

bool ExportFollowedPageTxt(int page, const std::filesystem::path& path, size_t* rows) {
  return ExportReadNames(
      path,
      [page](const TextRowVisit& visit) {
        return OtherDomainStore::Instance().ReadPageNames(page, visit);
      },
      rows);
}

bool ExportResultsTxt(const std::vector<WhoisResult>& results, const std::vector<size_t>& indexes,
                      const std::filesystem::path& path) {
  if (results.empty() || indexes.empty() || path.empty()) return false;
  std::u16string text;
  for (size_t index : indexes) {
    if (index >= results.size()) continue;
    text += results[index].domain;
    text += kLineBreak;
  }
  return WriteTxt(text, path);
}

bool ExportAllResultsTxt(const std::vector<WhoisResult>& results,
                         const std::filesystem::path& path) {
  return ExportResultsTxt(results, ResultSelection::AllIndexes(results.size()), path);
}

bool ExportUnregisteredTxt(const std::vector<WhoisResult>& results,
                           const std::filesystem::path& path, bool* none_unregistered) {
  const std::vector<size_t> indexes = ResultSelection::UnregisteredIndexes(results);
  *none_unregistered = indexes.empty();
  return ExportResultsTxt(results, indexes, path);
}

bool LoadTxtIntoEdit(const std::filesystem::path& path, std::u16string* box_text, bool* too_large) {
  if (too_large != nullptr) *too_large = false;
  // Only a regular file is a list; a folder or a device would be read as garbage or not at all.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  if (size > kMaxEditFileBytes) {
    if (too_large != nullptr) *too_large = true;
    return false;
  }
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  std::u16string text = DecodeUserText(bytes);
  bytes = std::string();
  *box_text = WithCrLfLines(std::move(text));
  return true;
}

bool SaveEditAsTxt(std::u16string_view box_text, const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::u16string text;
  text.reserve(box_text.size());
  for (size_t i = 0; i < box_text.size(); ++i) {
    if (box_text[i] == u'\n' && (i == 0 || box_text[i - 1] != u'\r')) text += u'\r';
    text += box_text[i];
  }
  return WriteTxt(text, path);
}

}  // namespace tessaro::TxtExport
