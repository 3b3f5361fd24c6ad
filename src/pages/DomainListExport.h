#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaro {

// The writers of one domain store for the four exports of its list page.
struct DomainListWriters {
  std::function<int()> total_count;
  std::function<void(std::vector<int>*)> all_row_ids;
  std::function<bool(const std::vector<int>& row_ids, const std::filesystem::path&)> workbook;
  std::function<bool(const std::filesystem::path&)> all_names_txt;
};

// The export commands of the domain list pages' menu: the selected or all domains, to a TXT list
// or a workbook (32782 to 32785). Runs the one of that id: asks for the file, writes it under a
// wait cursor and shows the outcome. Nothing happens without a selected row (selected exports),
// with an empty store (all exports), when the user cancels the file dialog, or for another id.
void ExportDomainList(int id, const std::vector<int>& selected_row_ids,
                      const std::vector<std::u16string>& selected_names,
                      const DomainListWriters& writers);

}  // namespace tessaro
