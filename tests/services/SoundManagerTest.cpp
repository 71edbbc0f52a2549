/*
 * Builds a sound service from two audio sources and short generated clips, then checks which clip
 * is playing, how often playback has started and which of two services stays. StartService puts
 * the object together while it is inactive and wakes it last, so the tests begin with the service
 * already running. Play counts stand in for listening: a dropped call leaves them as they were, a
 * restart raises them by one.
 */
#include "engine/audio/AudioSource.h"
#include "game/services/SoundManager.h"
#include "tests/services/ServicesFixture.h"

namespace sc {
namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // The length follows from the sample count: 0.1 s at 8000 samples a second is 800 samples, 5 s
    // is 40000.
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<std::size_t>(seconds * 8000), 100), 8000);
}

class SoundTest : public test::ServicesFixture {
protected:
    SoundManager* StartService(const std::string& name = "SoundManager") {
        GameObject* go = Sleeping(name);
        auto* music = go->AddComponent<AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        GameObject* clickGo = GameObject::Create("Click");
        clickGo->transform()->SetParent(go->transform(), false);
        auto* click = clickGo->AddComponent<AudioSource>();
        click->playOnAwake = false;
        click->clip = Clip("click", 0.1f);
        auto* s = go->AddComponent<SoundManager>();
        s->MM = Clip("menu", 5);
        s->GP = Clip("gameplay", 5);
        s->MyaudioSource = music;
        s->clickSound = click;
        // Waking comes after the clips and sources are set, because the menu music is expected to
        // play as soon as this returns.
        go->SetActive(true);
        return s;
    }
};

TEST_F(SoundTest, StartsTheMenuMusicAndSwitchesClips) {
    SoundManager* s = StartService();
    EXPECT_EQ(SoundManager::Instance(), s);
    AudioSource* music = s->MyaudioSource.Get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, s->MM);
    const auto plays = music->playCount();
    s->GPBgSound();
    EXPECT_EQ(music->clip, s->GP);
    EXPECT_EQ(music->playCount(), plays + 1);
    s->GPBgSound();  // same clip again: starts over
    EXPECT_EQ(music->playCount(), plays + 2);
    EXPECT_EQ(music->time(), 0.0f);
}

TEST_F(SoundTest, AClickWhileTheLastStillSoundsIsDropped) {
    SoundManager* s = StartService();
    AudioSource* click = s->clickSound.Get();
    s->PlayClickSound();
    Frame();
    s->PlayClickSound();
    EXPECT_EQ(click->playCount(), 1u);
    for (int i = 0; i < 12; ++i) Frame();  // the 0.1-s click is over
    EXPECT_FALSE(click->isPlaying());
    s->PlayClickSound();
    EXPECT_EQ(click->playCount(), 2u);
}

TEST_F(SoundTest, ALaterCopyDestroysItselfAndTheFirstSurvivesLoads) {
    SoundManager* first = StartService();
    SoundManager* second = StartService("SoundManager copy");
    // The copy needs a frame to be gone before the objects are counted.
    Frame();
    EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(SoundManager::Instance(), first);
    (void)second;
    engine_->ReplaceActiveScene(std::make_unique<Scene>("Next", 1));
    EXPECT_EQ(SoundManager::Instance(), first);
}

}  // namespace
}  // namespace sc
