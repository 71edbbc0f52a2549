#pragma once
// The audio backend's few log lines go through here, so the backend builds before and without
// the engine's log; the game routes them into sc::Log.

#include <functional>
#include <string_view>

namespace sc {

class AudioLog {
public:
    using Sink = std::function<void(bool warning, std::string_view text)>;
    // No sink: lines go to stderr.
    static void SetSink(Sink sink);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
};

} // namespace sc
