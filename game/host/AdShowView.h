#pragma once
// AdShowView: the information view. Asks for the channel settings when it opens and shows the
// privacy-policy, more-games and log-out buttons and the support mail line as they say. Until
// the answer comes (or if none comes) the scene's own visibility stands.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/channel/ChannelObj.h"

namespace sc {

class AdShowView : public Component {
public:
    Ref<Button> policyButton;
    Ref<Button> moreButton;
    Ref<Button> resButton;
    Ref<Text> emailText;

    template <class V>
    void Reflect(V& v) {
        v.Field("policyButton", policyButton);
        v.Field("moreButton", moreButton);
        v.Field("resButton", resButton);
        v.Field("emailText", emailText);
        v.Operation("OnClickPolicyButton", &AdShowView::OnClickPolicyButton);
        v.Operation("OnClickMoreButton", &AdShowView::OnClickMoreButton);
    }

    void Start() override;
    void OnClickPolicyButton();
    void OnClickMoreButton();
    // What the view does with the settings once they arrive.
    void Apply(const ChannelObj& s);
};

}  // namespace sc
