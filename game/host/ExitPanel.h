#pragma once
// ExitPanel: the game's exit panel (its own object). On the oppo channel the host's quit flow
// runs instead of the panel.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class ExitPanel : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Operation("ShowPanel", &ExitPanel::ShowPanel);
        v.Operation("HidePanel", &ExitPanel::HidePanel);
        v.Operation("ExitGame", &ExitPanel::ExitGame);
    }

    void ShowPanel();
    void HidePanel();
    // The host ends the game; we do not end it ourselves.
    void ExitGame();
};

}  // namespace sc
