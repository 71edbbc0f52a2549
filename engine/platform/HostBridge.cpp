/*
 * Queues the host's answers under a mutex and hands them to the registered sink in batches. The
 * two post methods only append, so other threads can call them; DeliverCallbacks takes the whole
 * queue out and then works without the lock. sink_ and receiverName_ are not covered by the mutex
 * and rely on use from one thread.
 */
#include "engine/platform/HostBridge.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "engine/platform/PlatformLog.h"

namespace sc {

void HostBridge::PostCallback(std::string method, std::string text) {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back({{std::move(method), std::move(text)}, std::nullopt});
}

void HostBridge::PostCallbackTo(std::string receiver, std::string method, std::string text) {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back({{std::move(method), std::move(text)}, std::move(receiver)});
}

std::deque<HostCallback> HostBridge::PendingCallbacks() const {
    std::lock_guard lock(pendingMutex_);
    std::deque<HostCallback> out;
    for (const Pending& p : pending_) out.push_back(p.callback);
    return out;
}

std::size_t HostBridge::DeliverCallbacks() {
    std::deque<Pending> batch;
    {
        std::lock_guard lock(pendingMutex_);
        // Swapping the queue out frees the lock before the sink runs, so a sink that posts an
        // answer neither deadlocks nor lengthens this batch.
        batch.swap(pending_);
    }
    std::size_t delivered = 0;
    for (Pending& pending : batch) {
        HostCallback& callback = pending.callback;
        // Tested for each answer, because the receiver may unregister part way through the batch.
        if (!sink_) {
            PlatformLog::Warning("host callback " + LogText(callback.method) + " dropped: no receiver is listening");
            continue;
        }
        if (pending.receiver && (receiverName_.empty() || *pending.receiver != receiverName_)) {
            PlatformLog::Warning("host callback " + LogText(callback.method) + " dropped: no receiver is called \"" +
                                 LogText(*pending.receiver) + "\"");
            continue;
        }
        // Copy the sink: the receiver may unregister itself while handling the answer.
        CallbackSink sink = sink_;
        // Kept for the log, as the sink call moves the original away.
        const std::string method = callback.method;
        try {
            sink(std::move(callback.method), std::move(callback.text));
            ++delivered;
        } catch (const std::exception& e) {
            PlatformLog::Error("host callback " + LogText(method) + " failed: " + e.what());
        } catch (...) {
            PlatformLog::Error("host callback " + LogText(method) + " failed with an unknown error");
        }
    }
    return delivered;
}

std::string HostBridge::LogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // The limit counts input bytes; escapes can make the output longer, as a newline becomes two
    // characters.
    for (; i < text.size() && i < kLogTextLimit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    // Cut on a character boundary: drop a sequence the limit split.
    if (i < text.size()) {
        // Steps back over continuation bytes (10xxxxxx) until out[lead - 1] is the first byte of
        // the last character. If the limit splits "é" (c3 a9), out ends in c3: need is 2 but only
        // 1 byte is there, so it is removed.
        std::size_t lead = out.size();
        while (lead > 1 && (static_cast<unsigned char>(out[lead - 1]) & 0xc0) == 0x80) --lead;
        const auto first = static_cast<unsigned char>(out[lead - 1]);
        const std::size_t need = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
        if (out.size() - (lead - 1) < need) out.resize(lead - 1);
        out += "… (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

}  // namespace sc
