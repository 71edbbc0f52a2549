#pragma once
// LogoutPanel: the log-out panel (its own object); the log-out itself is the host's.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace sc {

class LogoutPanel : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Operation("ShowPanel", &LogoutPanel::ShowPanel);
        v.Operation("HidePanel", &LogoutPanel::HidePanel);
        v.Operation("LogoutGame", &LogoutPanel::LogoutGame);
    }

    void ShowPanel();
    void HidePanel();
    void LogoutGame();
};

}  // namespace sc
