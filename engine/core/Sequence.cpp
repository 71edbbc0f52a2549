/*
 * Starts root sequences and supplies the frame number that waits record.
 */
#include "engine/core/Sequence.h"

#include "engine/core/Time.h"

namespace sc {

long CurrentFrameForWaits() { return Time::frameCount(); }

std::shared_ptr<SequenceState> Sequence::Begin() {
    auto st = std::make_shared<SequenceState>();
    if (!h_) {
        st->done = true;
        return st;
    }
    // Must precede resume: the first co_await dereferences this state.
    h_.promise().state = st;
    st->resume = h_;
    h_.resume();
    if (h_.done()) st->done = true;
    return st;
}

}  // namespace sc
