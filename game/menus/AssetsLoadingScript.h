#pragma once
// AssetsLoadingScript: the loading screen. It tells the host the screen is up, reads the saved
// record, waits a second, tells the host the wait is over and fills the bar in small steps; a full
// bar opens the main menu once the consent dialog of the screen, if it is up, has been answered.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

namespace sc {

class AssetsLoadingScript : public Component {
public:
    static constexpr float kFirstWait = 1.0f;
    static constexpr float kStepPeriod = 0.01f;
    static constexpr float kStep = 0.0015f;
    static constexpr const char* kNextScene = "MainMenu";

    Ref<Image> FillBar;  // a Filled image, empty in the scene

    template <class V>
    void Reflect(V& v) {
        v.Field("FillBar", FillBar);
        v.Operation("StartDisclaimer", &AssetsLoadingScript::StartDisclaimer);
        v.Operation("StartLoading", &AssetsLoadingScript::StartLoading);
        v.Operation("barset", &AssetsLoadingScript::barset);
    }

    void Start() override;
    // Runs the start-up sequence (again: a second one fills the bar twice as fast).
    void StartDisclaimer();
    // One bar step now and then every kStepPeriod, after a first kStepPeriod.
    void StartLoading();
    void barset();

    bool MainMenuRequested() const { return mainMenuRequested_; }

private:
    Sequence StartUp();

    bool mainMenuRequested_ = false;
    float fillWithoutBar_ = 0;  // keeps counting when the scene has no bar to fill
};

}  // namespace sc
