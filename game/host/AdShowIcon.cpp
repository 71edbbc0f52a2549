/*
 * Shows or hides its object once at start; with no settings receiver present it is hidden.
 */
#include "game/host/AdShowIcon.h"

#include "engine/core/GameObject.h"
#include "game/host/ClientIdeMessage.h"

namespace sc {

void AdShowIcon::Start() {
    const ClientIdeMessage* receiver = ClientIdeMessage::Instance();
    ChengeShow(receiver && receiver->showAdIcon);
}

void AdShowIcon::ChengeShow(bool show) { gameObject()->SetActive(show); }

}  // namespace sc
