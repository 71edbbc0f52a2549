#pragma once
// The game's sound clips: each one a recipe that returns its samples at kRate.

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace sc::soundgen {

struct ClipRecipe {
    std::string name;     // file name without ".wav"
    std::string purpose;  // one line for assets/sounds/README.md
    bool loop;            // made to repeat without a seam
    Samples (*make)();
};

// Every clip, in the order of the README.
const std::vector<ClipRecipe>& AllClips();

// Recipes, grouped by the file that makes them.
Samples MakeMenuMusic();
Samples MakeGameplayMusic();
Samples MakeCoinJingle();
Samples MakeWinSting();
Samples MakeLoseSting();

Samples MakeClick();
Samples MakeCountdownBeep();
Samples MakePistol();
Samples MakeRifle();
Samples MakeShotgun();
Samples MakeReload();
Samples MakeSmg();
Samples MakeAssaultRifle();
Samples MakeMarksmanRifle();
Samples MakeReloadShotgun();
Samples MakeReloadSmg();
Samples MakeReloadRifle();
Samples MakeReloadMarksman();
Samples MakeExplosion();
Samples MakeCollision();
Samples MakeCrash();
Samples MakeGearClick();

Samples MakeEngineIdle();
Samples MakeEngineLow();
Samples MakeEngineHigh();
Samples MakeInterceptorIdle();
Samples MakeInterceptorLow();
Samples MakeInterceptorHigh();
Samples MakeEnduroIdle();
Samples MakeEnduroLow();
Samples MakeEnduroHigh();
Samples MakeSuperbikeIdle();
Samples MakeSuperbikeLow();
Samples MakeSuperbikeHigh();
Samples MakeBoost();
Samples MakeSkid();
Samples MakeSurfaceRoad();
Samples MakeSurfaceDirt();
Samples MakeSirenWail();
Samples MakeSirenYelp();
Samples MakeSirenHiLo();
Samples MakeHelicopter();

}  // namespace sc::soundgen
