/*
 * Holds one program-wide service set that Install fills or replaces; a reference from Get dangles
 * after Clear.
 */
#include "engine/platform/ActiveServices.h"

#include <optional>
#include <stdexcept>

namespace sc {
namespace {
// Built on first use, so static initialisation order does not matter.
std::optional<Services>& Slot() {
    static std::optional<Services> s;
    return s;
}
}  // namespace

void ActiveServices::Install(Services services) { Slot() = std::move(services); }
void ActiveServices::Clear() { Slot().reset(); }
bool ActiveServices::Installed() { return Slot().has_value(); }

Services& ActiveServices::Get() {
    if (!Slot()) throw std::logic_error("no platform services are installed");
    return *Slot();
}

}  // namespace sc
