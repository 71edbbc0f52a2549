#include "game/services/ClientIdeReceiver.h"

#include "engine/core/Engine.h"

namespace sc {

Ref<ClientIdeReceiver>& ClientIdeReceiver::Shared() {
    static Ref<ClientIdeReceiver> shared;
    return shared;
}

ClientIdeReceiver* ClientIdeReceiver::Current() {
    if (ClientIdeReceiver* r = Shared().Get()) return r;
    return FindObjectOfType<ClientIdeReceiver>();
}

}  // namespace sc
