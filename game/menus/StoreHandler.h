#pragma once
// StoreHandler: the coin store. It shows the player's coins and pays kVideoCoins for a reward
// video watched to the end, saved at once; a video cut short pays nothing and says why.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace sc {

class StoreHandler : public Component {
public:
    static constexpr std::int32_t kVideoCoins = 2500;
    static constexpr const char* kVideoParameter = "GetCoins";
    static constexpr const char* kBackScene = "MainMenu";
    static constexpr const char* kNotWatchedCh = "观看完整视频才能获得奖励!";
    static constexpr const char* kNotWatchedEn = "To receive rewards, watch the complete video!";
    static constexpr const char* kPaidCh = "恭喜成功获得2500金币奖励!";
    static constexpr const char* kPaidEn = "Congratulations on successfully obtaining the 2500 gold coin reward!";

    Ref<Text> totalEarning;

    template <class V>
    void Reflect(V& v) {
        v.Field("totalEarning", totalEarning);
        v.Operation("btnBuyCoins4", &StoreHandler::btnBuyCoins4);
        v.Operation("btnBack", &StoreHandler::btnBack);
    }

    void Start() override;

    // Asks the host for a reward video; its answer goes to OnRewardVideo.
    void btnBuyCoins4();
    void btnBack();

    // The host's answer: true for a video watched to the end.
    void OnRewardVideo(bool watched);
    // Pays a watched video into the record held in memory and saves it, also when the answer comes
    // after the store has gone (the player may leave while the host shows the video): a watched
    // video is never lost. The coins text is the store's, when it is still there.
    static void PayRewardVideo(StoreHandler* store, bool watched);
    // coins + reward, held at the largest balance the record can keep instead of wrapping round.
    static std::int32_t AddCoins(std::int32_t coins, std::int32_t reward);

private:
    void ShowCoins();
};

}  // namespace sc
