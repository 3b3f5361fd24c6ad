#pragma once

#include <QString>

namespace tessaro {

// The notice after every export a page starts. When the file was written it asks whether to open
// it now and, on Yes, opens it with the desktop's program for it, saying so when that fails;
// otherwise it tells that the export failed.
void ShowExportResult(bool written, const QString& path);

}  // namespace tessaro
