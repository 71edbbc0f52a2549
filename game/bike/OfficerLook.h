#pragma once
// OfficerLook: dresses a body as the chosen officer (GameManager::CurrentChracter). Each part is a
// mesh of the body with its role ("jacket", "trousers", "vest", "helmet", "stripe", "gloves",
// "boots"); outfit n − 1 gives officer n the colour of every role and his build, which widens the
// jacket and vest parts. A part may belong to one officer only (his helmet, his kit): it is shown
// for him and hidden for the others, so each officer has his own shapes, not only his colours.
// Sits on the rider of every bike and on the officer's arms on foot, so the officer bought on the
// character screen is the one seen riding and holding the gun. Applied when the body is shown; an
// officer number without an outfit keeps the content's look.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/fx/MeshRenderer.h"

namespace sc {

struct OfficerPart {
    Ref<MeshRenderer> renderer;
    std::string role;           // empty: the part keeps its own colour
    std::int32_t officer = 0;   // 0: worn by every officer; n: only by officer n

    template <class V> void Reflect(V& v) {
        v.Field("renderer", renderer);
        v.Field("role", role);
        v.Field("officer", officer);
    }
};

struct OfficerOutfit {
    Color jacket = Color::white();
    Color trousers = Color::white();
    Color vest = Color::white();
    Color helmet = Color::white();
    Color stripe = Color::white();
    Color gloves = Color::white();
    Color boots = Color::white();
    float build = 1.0f;  // width of the jacket and vest against the content's

    template <class V> void Reflect(V& v) {
        v.Field("jacket", jacket);
        v.Field("trousers", trousers);
        v.Field("vest", vest);
        v.Field("helmet", helmet);
        v.Field("stripe", stripe);
        v.Field("gloves", gloves);
        v.Field("boots", boots);
        v.Field("build", build);
    }
};

class OfficerLook : public Component {
public:
    std::vector<OfficerPart> parts;
    std::vector<OfficerOutfit> outfits;
    std::int32_t shown = 0;  // officer number dressed last; 0 before

    template <class V> void Reflect(V& v) {
        v.Field("parts", parts);
        v.Field("outfits", outfits);
        v.Field("shown", shown);
        v.Operation("Dress", &OfficerLook::Dress);
    }

    // Dresses the body as officer `number` (from 1).
    void Dress(int number);

    void OnEnable() override;

private:
    std::vector<Vector3> restScales_;  // each part's own scale, taken before the first dressing
};

}  // namespace sc
