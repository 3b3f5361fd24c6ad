#include "app/StoppableWorker.h"

namespace tessaro {

std::vector<StoppableWorker> BackgroundWorkers() { return {}; }

}  // namespace tessaro
