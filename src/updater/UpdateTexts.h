#pragma once

#include <QString>

#include "update/Updater.h"

// What the updater tells its user. The updater is a program of its own that runs while the
// program's files change, so its texts are built in rather than read from res/strres.str.
namespace tessaro::UpdateTexts {

QString Heading(const UpdateProgress& progress);
// "已下载 12.3 MB / 48.0 MB"; empty before the download.
QString Amount(const UpdateProgress& progress);
// The outcome in a sentence or two, naming what was refused and that nothing was changed.
QString Outcome(const UpdateOutcome& outcome);

}  // namespace tessaro::UpdateTexts
