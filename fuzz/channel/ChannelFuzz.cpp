// Any text as the host's channel message: the receiver takes it or refuses it itself (nothing
// thrown out of it), answers the waiting handler only when it took the message, and keeps the
// handler waiting otherwise. Run: build/fuzz/fuzz/fuzz_channel fuzz/corpus/channel
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/host/ClientIdeMessage.h"

namespace {
sc::ClientIdeMessage* receiver = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace sc;
    Log::SetConsole(false);
    // Never destroyed: at exit it would outlive the handle tables it frees objects from.
    new Engine();
    receiver = GameObject::Create("ClientIdeObject")->AddComponent<ClientIdeMessage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sc;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int answers = 0;
    receiver->ActionCh = [&answers](ChannelObj) { ++answers; };
    try {
        receiver->callChannel(text);
    } catch (...) {
        std::abort();  // a message must never throw out of the receiver
    }
    const bool waiting = static_cast<bool>(receiver->ActionCh);
    if (answers > 1 || (answers == 1) == waiting) std::abort();
    // The settings it keeps are always values of their tables.
    if (static_cast<int>(receiver->initChannel) < 0 || static_cast<int>(receiver->initChannel) > 17) std::abort();
    if (static_cast<int>(receiver->platform) < 0 || static_cast<int>(receiver->platform) > 6) std::abort();
    receiver->ActionCh = nullptr;
    return 0;
}
