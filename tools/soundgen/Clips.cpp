/*
 * Holds the table of sound clips as one constant list. A row pairs a file name and a README line
 * with a loop flag and a pointer to the recipe that renders the samples. Building the table
 * renders nothing: sound is made when a caller goes through a row's `make`, and calling it again
 * renders the clip again. A recipe declared in Clips.h joins the list by getting a row here.
 */
#include "tools/soundgen/Clips.h"

namespace sc::soundgen {

const std::vector<ClipRecipe>& AllClips() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and later calls reuse the same rows. The values in a row follow the field order of
    // ClipRecipe: name, purpose, loop, make. The loop flag changes no samples; a row marked true
    // needs a recipe whose end already runs into its start, as the countdown beep does by ending
    // in silence.
    static const std::vector<ClipRecipe> clips = {
        {"click", "button click of every menu and in-level button (`SoundManager.clickSound`)", false, MakeClick},
        {"music_menu", "menu background music, A minor, 105 bpm, 8 bars (`SoundManager.MM`)", true, MakeMenuMusic},
        {"music_gameplay", "gameplay background music, D minor, 126 bpm, 8 bars (`SoundManager.GP`)", true,
         MakeGameplayMusic},
        {"engine_idle", "bike engine at idle, 45 Hz twin; pitch stays at 1 (`BikeSounds.IdleEngine`)", true,
         MakeEngineIdle},
        {"engine_low", "bike engine pulling at low revs, 70 Hz; pitch follows the revs (`BikeSounds.LowEngine`)", true,
         MakeEngineLow},
        {"engine_high", "bike engine at high revs, 110 Hz; pitch follows the revs (`BikeSounds.HighEngine`)", true,
         MakeEngineHigh},
        {"gear_click", "gear change (`BikeSounds.switchGear`)", false, MakeGearClick},
        {"boost", "nitro boost roar, faded in while boosting (`BikeSounds.nitro`)", true, MakeBoost},
        {"skid", "tyre skid on hard ground (`HitGround.brakeSound`)", true, MakeSkid},
        {"surface_road", "tyres rolling on tarmac (`HitGround.groundSound` of \"street\")", true, MakeSurfaceRoad},
        {"surface_dirt", "tyres rolling on loose ground, gravel crunch (`HitGround.groundSound` of dusty surfaces)",
         true, MakeSurfaceDirt},
        {"collision", "the bike's body hits something (`BikeSounds.lowCrash`)", false, MakeCollision},
        {"crash", "the rider is thrown off and the bike slides (`crashSound`)", false, MakeCrash},
        {"siren_wail", "police siren, slow wail, 4 s cycle (`policeAudioClips`)", true, MakeSirenWail},
        {"siren_yelp", "police siren, fast yelp (`policeAudioClips`)", true, MakeSirenYelp},
        {"siren_hilo", "police siren, two-tone hi-lo (`policeAudioClips`)", true, MakeSirenHiLo},
        {"gun_pistol", "pistol shot", false, MakePistol},
        {"gun_rifle", "rifle shot with the bolt cycling (also the helicopter's gun)", false, MakeRifle},
        {"gun_shotgun", "shotgun blast", false, MakeShotgun},
        {"reload", "magazine out, new magazine in, slide racked", false, MakeReload},
        {"explosion", "helicopter or vehicle explosion with falling debris", false, MakeExplosion},
        {"helicopter", "helicopter rotor, tail rotor and turbine", true, MakeHelicopter},
        {"coin", "coins paid: reward, daily reward, purchase", false, MakeCoinJingle},
        {"win", "level won (`SFX_Objects.LevelCompleteSFX`)", false, MakeWinSting},
        {"lose", "level lost (`SFX_Objects.LevelFailedSFX`)", false, MakeLoseSting},
        {"countdown_beep", "one beep a second while 15 s or less are left (`SFX_Objects.CoundDownSFX`)", true,
         MakeCountdownBeep},
    };
    return clips;
}

}  // namespace sc::soundgen
