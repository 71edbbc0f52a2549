#pragma once
// ClientIdeReceiver: the two answer slots of the host's callback receiver (ClientIdeMessage in
// game/host derives from it). The sender stores handlers here without knowing the receiver's
// whole class, so the sender and the receiver need not link each other.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/channel/ChannelObj.h"

namespace sc {

class ClientIdeReceiver : public Component {
public:
    using ResultHandler = std::function<void(bool)>;
    using ChannelHandler = std::function<void(ChannelObj)>;

    ResultHandler Action;     // the waiting reward-video result handler
    ChannelHandler ActionCh;  // the waiting channel-settings handler

    // The receiver of the run: the one recorded as the shared instance, else the first live one.
    static ClientIdeReceiver* Current();

protected:
    static Ref<ClientIdeReceiver>& Shared();
};

}  // namespace sc
