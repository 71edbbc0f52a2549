/*
 * Ties six host component types to the names the type registry knows them by; each name is a
 * separate string, so renaming a class does not rename its registered type.
 */
#include "game/host/HostTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/host/AdShowIcon.h"
#include "game/host/AdShowNotBtnView.h"
#include "game/host/AdShowView.h"
#include "game/host/ClientIdeMessage.h"
#include "game/host/ExitPanel.h"
#include "game/host/LogoutPanel.h"

namespace sc {

void RegisterHostTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<ClientIdeMessage>("ClientIdeMessage");
    r.Register<AdShowIcon>("AdShowIcon");
    r.Register<AdShowNotBtnView>("AdShowNotBtnView");
    r.Register<AdShowView>("AdShowView");
    r.Register<ExitPanel>("ExitPanel");
    r.Register<LogoutPanel>("LogoutPanel");
}

}  // namespace sc
