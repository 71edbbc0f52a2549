// The helicopter's carrier flying its route over the test city and hovering by the officer.
#include <algorithm>
#include <cmath>

#include "CityFixture.h"
#include "kits/vehicles/PathMover.h"

using namespace sc;
using namespace sc::test;

namespace {
float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
}  // namespace

TEST_F(City, TheHelicopterFliesItsRouteAndHoversInFrontOfTheOfficer) {
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({-100, 25, -60});
    auto* body = carrier->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* mover = carrier->AddComponent<PathMover>();
    const Vector3 route[4] = {{-100, 0, -60}, {100, 0, -60}, {100, 0, 60}, {-100, 0, 60}};
    for (Vector3 p : route) mover->points.push_back(Ref<Transform>(Marker(p)->transform()));
    mover->height = 25;
    GameObject* officer = Marker({0, 0, -400});  // far away for now
    mover->threat.Reset(officer->transform());

    // Round the route: every corner passed close by, at its height, turning smoothly.
    float nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    float lowest = 1e9f, highest = -1e9f, sharpest = 0;
    Vector3 lastFwd = carrier->transform()->forward();
    int laps = 0, last = mover->next;
    Run(120, [&] {
        const Vector3 p = carrier->transform()->position();
        for (int i = 0; i < 4; ++i) nearest[i] = std::min(nearest[i], Flat(p, route[i]));
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        const Vector3 f = carrier->transform()->forward();
        sharpest = std::max(sharpest, Vector3::Angle(lastFwd, f) / kStep);
        lastFwd = f;
        if (mover->next == 0 && last != 0) ++laps;
        last = mover->next;
        return laps >= 1 && mover->next == 1;
    });
    EXPECT_GE(laps, 1);
    for (float d : nearest) EXPECT_LT(d, 15.0f);
    EXPECT_GT(lowest, 23.0f);
    EXPECT_LT(highest, 27.0f);
    EXPECT_LE(sharpest, mover->turnRate + 1.0f) << "degrees per second";
    EXPECT_FALSE(mover->hovering);

    // The officer rides up the middle street: it comes to hover ahead of him, where he looks.
    officer->transform()->SetPosition({0, 0, -40});
    Run(1);
    Run(20, [&] {
        officer->transform()->SetPosition(officer->transform()->position() + Vector3{0, 0, 2.0f * kStep});
        return false;
    });
    EXPECT_TRUE(mover->hovering);
    const Vector3 o = officer->transform()->position();
    const Vector3 h = carrier->transform()->position();
    EXPECT_LT(Flat(h, o), mover->hoverAhead + 12);
    EXPECT_GT(h.z, o.z + 10) << "in front of him";
    EXPECT_NEAR(h.y, o.y + mover->hoverHeight, 3.0f);
}
