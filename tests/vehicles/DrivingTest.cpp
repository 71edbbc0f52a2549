// Gangster cars on wheels, driven by the kit's AI drivers round the test city.
#include <algorithm>
#include <cmath>

#include "CityFixture.h"

using namespace sc;
using namespace sc::test;

namespace {
// On the south road, in the lane heading east (+x keeps right at -z), a little west of J1.
constexpr Vector3 kSouthLane{-60, 0.9f, -61.75f};
constexpr float kEast = 90;
}  // namespace

TEST_F(City, ACarDrivesThreeLapsOfTheLoopWithoutLeavingTheRoad) {
    GameObject* car = Car(kSouthLane, kEast);
    AIDriver& ai = Driver(car);
    ai.route = {"SW", "J1", "SE", "ES", "EM", "EN", "NE", "J2", "NW", "WN", "W4", "W3", "W2", "W1", "WS"};
    ai.loop = true;
    ai.cruiseSpeed = 14;
    float worstOff = -1e9f, highest = 0, fastest = 0;
    int flipped = 0;
    Run(240, [&] {
        const Vector3 p = car->transform()->position();
        worstOff = std::max(worstOff, roads_->DistanceOffRoad(p));
        highest = std::max(highest, p.y);
        fastest = std::max(fastest, Controller(car).speed);
        flipped += car->transform()->up().y < 0.8f ? 1 : 0;
        return ai.laps >= 3;
    });
    EXPECT_GE(ai.laps, 3) << "at " << car->transform()->position().x << ", " << car->transform()->position().z;
    EXPECT_LT(worstOff, -1.0f) << "the centre of the car kept a metre inside the road's edge";
    EXPECT_GT(highest, 1.9f) << "over the ramp's deck";
    EXPECT_GT(fastest, 10.0f);
    EXPECT_EQ(flipped, 0) << "no corner tipped it";
    EXPECT_EQ(ai.reversals, 0);
    EXPECT_EQ(ai.rightings, 0);
    EXPECT_EQ(Controller(car).groundedWheels(), 4);
}

TEST_F(City, AFleeingCarTakesTheRoadAwayFromTheOfficerAtAJunction) {
    struct Case {
        Vector3 officer;
        const char* expected;  // the node it drives to after J1
    };
    // South-east of J1 it turns north up the middle street; inside the loop it runs on east.
    const Case cases[] = {{{10, 0, -120}, "J2"}, {{-20, 0, 20}, "SE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        GameObject* car = Car(kSouthLane, kEast);
        AIDriver& ai = Driver(car);
        ai.route = {"SW", "J1", "SE"};
        ai.fleeDistance = 100;
        ai.threat.Reset(Marker(c.officer)->transform());
        float fastest = 0;
        Run(25, [&] {
            fastest = std::max(fastest, Controller(car).speed);
            const auto& p = ai.passed();
            return p.size() >= 2;
        });
        EXPECT_TRUE(ai.fleeing);
        ASSERT_GE(ai.passed().size(), 2u);
        EXPECT_EQ(ai.passed()[0], Node("J1"));
        EXPECT_EQ(roads_->node(ai.passed()[1]).id, c.expected);
        EXPECT_GT(fastest, ai.cruiseSpeed + 4) << "fleeing, it drives faster than it cruises";
        Destroy(car);
        Run(0.1f);
    }
}

TEST_F(City, AStuckCarReversesOutOfTheDeadEnd) {
    // Nose to the wall at the end of the spur, sent back the way it came.
    GameObject* car = Car({162.5f, 0.9f, -1.75f}, kEast);
    AIDriver& ai = Driver(car);
    ai.route = {"DE", "EM", "EN"};
    Run(40, [&] { return car->transform()->position().x < 110; });
    EXPECT_GE(ai.reversals, 1);
    EXPECT_LT(car->transform()->position().x, 110) << "out of the spur";
    EXPECT_EQ(ai.rightings, 0);
}

TEST_F(City, AFlippedCarIsSetBackOnItsWheelsAndDrivesOn) {
    GameObject* car = Car(kSouthLane + Vector3{0, 1.0f, 0}, kEast, {0, 0, 180});
    AIDriver& ai = Driver(car);
    ai.route = {"J1", "SE"};
    Run(6);
    EXPECT_EQ(ai.rightings, 1);
    EXPECT_GT(car->transform()->up().y, 0.95f);
    const float x0 = car->transform()->position().x;
    Run(6);
    EXPECT_GT(car->transform()->position().x, x0 + 20) << "on its way again";
    EXPECT_EQ(Controller(car).groundedWheels(), 4);
}

TEST_F(City, TheBusWaitsBehindWhatBlocksItAndDrivesOnOnceItIsGone) {
    GameObject* bus = Spawn("prefabs/city_bus.prefab.json", {-70, 1.7f, -61.75f}, kEast);
    AIDriver& ai = Driver(bus);
    ai.route = {"J1", "SE"};
    GameObject* block = Spawn("prefabs/gangster_car.prefab.json", {-30, 0.9f, -61.75f}, 0);
    block->GetComponent<AIDriver>()->SetEnabled(false);
    block->GetComponent<VehicleController>()->SetEnabled(false);  // parked across the lane
    Run(20);
    const float x = bus->transform()->position().x;
    EXPECT_GT(x, -60) << "it drove up";
    EXPECT_LT(x, -30 - 2.3f - 5.5f) << "and stopped short of the car";
    EXPECT_LT(std::fabs(Controller(bus).speed), 0.3f);
    EXPECT_EQ(ai.reversals, 0) << "a bus waits";
    Destroy(block);
    Run(15);
    EXPECT_GT(bus->transform()->position().x, 0) << "past the junction";
}

TEST_F(City, CarsKeepOutOfEachOther) {
    // Two cars on the same lane, the faster behind: it closes up and follows.
    GameObject* front = Car(kSouthLane + Vector3{25, 0, 0}, kEast);
    GameObject* back = Car(kSouthLane, kEast);
    Driver(front).route = {"J1", "SE", "ES", "EM"};
    Driver(front).cruiseSpeed = 6;
    Driver(back).route = {"J1", "SE", "ES", "EM"};
    Driver(back).cruiseSpeed = 14;
    float closest = 1e9f;
    Run(20, [&] {
        closest = std::min(closest, Vector3::Distance(front->transform()->position(), back->transform()->position()));
        return false;
    });
    EXPECT_GT(closest, 4.6f + 1.0f) << "never touched";
    EXPECT_LT(closest, 15.0f) << "caught up";
}
