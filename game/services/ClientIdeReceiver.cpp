/*
 * Finds the receiver on which answer handlers are stored: the recorded shared instance first, else
 * one found in the scene.
 */
#include "game/services/ClientIdeReceiver.h"

#include "engine/core/Engine.h"

namespace sc {

Ref<ClientIdeReceiver>& ClientIdeReceiver::Shared() {
    return RecordedInstance<ClientIdeReceiver>();
}

ClientIdeReceiver* ClientIdeReceiver::Current() {
    // The search result is not recorded here, so the search runs on each call while nothing is
    // recorded.
    if (ClientIdeReceiver* r = Shared().Get()) return r;
    return FindObjectOfType<ClientIdeReceiver>();
}

}  // namespace sc
