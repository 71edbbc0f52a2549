#include "game/menus/AssetsLoadingScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/menus/ConsentHandler.h"
#include "game/menus/StartupSupport.h"
#include "game/services/AdShow.h"

namespace sc {

void AssetsLoadingScript::Start() {
    // A host that cannot take the notice must not keep the game on the loading screen.
    startup::SendNotice("loading", [] { AdShow::AdLoad(); });
    startup::ReloadRecord("AssetsLoadingScript");
    StartDisclaimer();
}

void AssetsLoadingScript::StartDisclaimer() { StartSequence(StartUp()); }

Sequence AssetsLoadingScript::StartUp() {
    co_await Wait(kFirstWait);
    StartLoading();
    startup::SendNotice("loading-end", [] { AdShow::AdLoadEnd(); });
}

void AssetsLoadingScript::StartLoading() {
    InvokeRepeating([this] { barset(); }, kStepPeriod, kStepPeriod, "barset");
}

void AssetsLoadingScript::barset() {
    if (mainMenuRequested_) return;
    if (!FillBar && fillWithoutBar_ == 0)
        Log::Error("AssetsLoadingScript: no FillBar image to fill on " + gameObject()->name);
    float& fill = FillBar ? FillBar->fillAmount : fillWithoutBar_;
    if (fill < 1) fill += kStep;
    if (fill < 1) return;
    // The consent question waits for its answer: the full bar holds until then.
    for (ConsentHandler* c : FindObjectsOfType<ConsentHandler>())
        if (c->Waiting()) return;
    mainMenuRequested_ = true;
    CancelInvoke("barset");
    Engine::Current().LoadScene(kNextScene);
}

}  // namespace sc
