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
  std::vector<std::u16string> names;
  MyDomainStore::Instance().GetAllDomainName(&names);
  return ExportNameListTxt(names, path);
}

bool ExportAllFollowedNamesTxt(const std::filesystem::path& path) {
  std::vector<std::u16string> names;
  OtherDomainStore::Instance().GetAllDomainName(&names);
  return ExportNameListTxt(names, path);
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
