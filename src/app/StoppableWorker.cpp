/*
 * Lists the three background workers as stop, poll and join callbacks over their singletons.
 */
#include "app/StoppableWorker.h"

#include "query/QueryEngine.h"
#include "registrar/DomainSync.h"
#include "store/OtherDomainStore.h"

namespace tessaro {

std::vector<StoppableWorker> BackgroundWorkers() {
  // Building the list calls no Instance(); each lambda looks up its singleton only when the exit
  // routine runs it.
  return {
      {[] { QueryEngine::Instance().RequestStop(); },
       [] { return QueryEngine::Instance().IsRunning(); }, [] { QueryEngine::Instance().Join(); }},
      {[] { OtherDomainStore::Instance().RequestStop(); },
       [] { return OtherDomainStore::Instance().running(); },
       [] { OtherDomainStore::Instance().JoinRequery(); }},
      {[] { DomainSync::Instance().RequestStop(); },
       [] { return DomainSync::Instance().running(); }, [] { DomainSync::Instance().Join(); }},
  };
}

}  // namespace tessaro
