/*
 * Hands each log line, with a warning flag, to one process-wide sink, or prints it to stderr while
 * no sink is set.
 */
#include "frontend/audio/AudioLog.h"

#include <cstdio>
#include <string>

namespace sc {
namespace {
AudioLog::Sink& CurrentSink() {
    static AudioLog::Sink sink;
    return sink;
}
void Write(bool warning, std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(warning, text);
        return;
    }
    // A string_view need not end in a null character, so its length goes in as the precision.
    std::fprintf(stderr, "[audio] %s%.*s\n", warning ? "warning: " : "", static_cast<int>(text.size()), text.data());
}
} // namespace

void AudioLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void AudioLog::Info(std::string_view text) { Write(false, text); }
void AudioLog::Warning(std::string_view text) { Write(true, text); }

} // namespace sc
