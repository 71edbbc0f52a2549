#pragma once
// SelectionScreen: what the bike, character and gun screens share. Each shows one item of a
// carousel at a time (its model and its stats panel), owned or locked from the saved
// record, the price tag of a locked item and the player's coins. A locked item is bought with
// coins; a reward video pays 2500 coins on the spot; select moves on along the chain
// LevelSelect → BikeSelection → CharacterSelection → GunSelection → GamePlay, back goes one
// screen back.
//
// The three screens share most of their fields and operations (ReflectShared, named as the scenes
// know them); each derived class adds its models' field and the few steps it differs in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace sc {

struct GameData;

class SelectionScreen : public Component {
public:
    // Coins paid for a reward video watched to the end.
    static constexpr std::int32_t kVideoCoins = 2500;
    static constexpr const char* kVideoParameter = "GetCoins";

    std::vector<Ref<GameObject>> specs;  // one stats panel per item, carousel order
    std::vector<std::shared_ptr<Sprite>> pricesSprite;
    std::vector<std::int32_t> prices;
    Ref<GameObject> buyButton;
    Ref<Text> totalEarning;
    Ref<Image> price;
    std::int32_t activeObjectIdx = 0;  // carousel position of the current item, from 0
    Ref<GameObject> leftButton;        // the arrows are wired in the scene; nothing here touches them
    Ref<GameObject> RightButton;
    Ref<GameObject> itemPurechesed;
    Ref<GameObject> lessCoins;
    Ref<GameObject> btnSelect;

    // Shows the current item as owned (select) or locked (price tag and buy), and the coins.
    void SetLock();
    void LeftFun();
    void RightFun();
    // Buys the current item when the saved coins reach its price; otherwise shows lessCoins.
    void BuyButton();
    // Asks the host for a reward video; OnRewardVideo gets the answer.
    void btnBuyCoins();
    // The reward video's answer: a video watched to the end pays kVideoCoins, saved at once.
    void OnRewardVideo(bool watched);
    void hideItemPurchesed();
    virtual void SelectVehicle() = 0;
    void BackButton();

    void Start() override;

    // The item models, in carousel order; their count is the number of items.
    virtual std::vector<Ref<GameObject>>& Models() = 0;
    // The current item's number, from 1.
    virtual std::int32_t& Number() = 0;

    // Pays a watched video into the saved record even when the screen that asked has gone
    // (the player may have moved on while the host showed it); the coins text is the screen's.
    static void PayRewardVideo(const Ref<SelectionScreen>& screen, bool watched);

protected:
    // The fields and operations of every shop screen; a screen's Reflect adds its own around them.
    template <class V>
    void ReflectShared(V& v) {
        v.Field("specs", specs);
        v.Field("pricesSprite", pricesSprite);
        v.Field("prices", prices);
        v.Field("buyButton", buyButton);
        v.Field("totalEarning", totalEarning);
        v.Field("price", price);
        v.Field("activeObjectIdx", activeObjectIdx);
        v.Field("leftButton", leftButton);
        v.Field("RightButton", RightButton);
        v.Field("itemPurechesed", itemPurechesed);
        v.Field("lessCoins", lessCoins);
        v.Field("btnSelect", btnSelect);
        v.Operation("SetLock", &SelectionScreen::SetLock);
        v.Operation("LeftFun", &SelectionScreen::LeftFun);
        v.Operation("RightFun", &SelectionScreen::RightFun);
        v.Operation("BuyButton", &SelectionScreen::BuyButton);
        v.Operation("btnBuyCoins", &SelectionScreen::btnBuyCoins);
        v.Operation("hideItemPurchesed", &SelectionScreen::hideItemPurchesed);
        v.Operation("SelectVehicle", &SelectionScreen::SelectVehicle);
        v.Operation("BackButton", &SelectionScreen::BackButton);
    }

    // The owned flag of item `index` (from 0) in the record, or null when the record has no entry.
    virtual bool* OwnedFlag(GameData& data, std::size_t index) = 0;
    // SetSpecs or SetSpecsAndGUn.
    virtual void ShowCurrentModel() = 0;
    // The bike and character arrows send the common placement notice; the gun arrows do not.
    virtual bool NoticeOnStep() const { return true; }
    virtual const char* BackScene() const = 0;
    virtual const char* ScreenName() const = 0;

    // Hides every model and panel, then shows the current item's.
    void ShowOnly();
    // The current item is owned in the record held in memory.
    bool CurrentOwned();
    void Step(int delta);
    void Click();
    // Placement notices are fire-and-forget: a host that refuses one is logged and the
    // screen does its job all the same.
    void Notice(const char* what, void (*send)());
    // Select moves on only for an owned item (the select button shows for nothing else).
    bool MaySelect();
};

}  // namespace sc
