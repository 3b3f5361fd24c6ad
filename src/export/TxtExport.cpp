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

bool LoadTxtIntoEdit(const std::filesystem::path& path, std::u16string* box_text) {
  // Only a regular file is a list; a folder or a device would be read as garbage or not at all.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  std::vector<std::u16string> lines;
  if (!ReadTextLines(path, &lines)) return false;
  box_text->clear();
  for (const auto& line : lines) {
    *box_text += line;
    *box_text += kLineBreak;
  }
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
