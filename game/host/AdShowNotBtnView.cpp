#include "game/host/AdShowNotBtnView.h"

#include "game/services/ClientIde.h"
#include "game/services/ClientIdeSystem.h"

namespace sc {

// 0_500 is the host's placement of the icon; we pass it on unread.
void AdShowNotBtnView::Start() { ClientIdeSystem::IS_HOST_CLIENT(ClientIde::iconNative, "0_500", nullptr); }

}  // namespace sc
