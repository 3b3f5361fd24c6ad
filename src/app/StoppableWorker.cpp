#include "app/StoppableWorker.h"

#include "query/QueryEngine.h"
#include "registrar/DomainSync.h"
#include "store/OtherDomainStore.h"

namespace tessaro {

std::vector<StoppableWorker> BackgroundWorkers() {
  return {
      {[] { QueryEngine::Instance().RequestStop(); },
       [] { return QueryEngine::Instance().IsRunning(); }},
      {[] { OtherDomainStore::Instance().RequestStop(); },
       [] { return OtherDomainStore::Instance().running(); }},
      {[] { DomainSync::Instance().RequestStop(); },
       [] { return DomainSync::Instance().running(); }},
  };
}

}  // namespace tessaro
