#include "engine/platform/HostBridge.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PlatformLog.h"

namespace sc {

void HostBridge::PostCallback(std::string method, std::string text) {
    pending_.push_back({std::move(method), std::move(text)});
}

std::size_t HostBridge::DeliverCallbacks() {
    std::deque<HostCallback> batch;
    batch.swap(pending_);
    std::size_t delivered = 0;
    for (HostCallback& callback : batch) {
        if (!sink_) {
            PlatformLog::Warning("host callback " + Log::Escape(callback.method) + " dropped: no receiver is listening");
            continue;
        }
        // Copy the sink: the receiver may unregister itself while handling the answer.
        CallbackSink sink = sink_;
        const std::string method = callback.method;
        try {
            sink(std::move(callback.method), std::move(callback.text));
            ++delivered;
        } catch (const std::exception& e) {
            PlatformLog::Error("host callback " + Log::Escape(method) + " failed: " + Log::Escape(e.what()));
        } catch (...) {
            PlatformLog::Error("host callback " + Log::Escape(method) + " failed with an unknown error");
        }
    }
    return delivered;
}

}  // namespace sc
