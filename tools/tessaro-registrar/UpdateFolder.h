#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaro::registrar {

// Reads the file a request for /update/PATH names in the update folder. Only plain names are
// served: parts of letters, digits and ". _ + -", none beginning with '.', so nothing outside
// the folder (and nothing hidden in it) can be reached. False when there is no such file.
bool ReadUpdateFile(const std::filesystem::path& folder, std::string_view path, std::string* bytes);

}  // namespace tessaro::registrar
