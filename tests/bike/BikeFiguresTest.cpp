// Every bike of the game ridden on the test track: the figures the bike screen shows, the riding
// targets each bike must meet, and the order between the bikes that their prices promise.
//
// The screen's figures are content/bikes/figures.json; this test measures them again and fails
// when they no longer hold. After retuning a bike, write them anew with
//     BIKE_FIGURES_WRITE=1 build/dev/tests/bike/tests_bike --gtest_filter='BikeFigures*'
// and run tools/loadout_scenes.py for the stat bars.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/physics/WheelCollider.h"
#include "tests/bike/TestTrack.h"

namespace sc::test {

namespace {

struct BikeCase {
    const char* name;    // as content/bikes/figures.json keys it
    const char* prefab;  // as the gameplay scene places it
};

// The four bikes in the order of the bike screen.
const BikeCase kBikes[] = {
    {"Patrol", "prefabs/police_bike.prefab.json"},
    {"Interceptor", "prefabs/bike_interceptor.prefab.json"},
    {"Enduro", "prefabs/bike_enduro.prefab.json"},
    {"Superbike", "prefabs/bike_superbike.prefab.json"},
};

struct Figures {
    float top = 0;          // settled top speed on the road, full throttle
    float zeroTo100 = 0;    // s
    float brake100 = 0;     // m from speed 100 to a stop, full brake
    float coast100to50 = 0; // s with the throttle let go
    float lateral = 0;      // g, cornering at full lock from speed 100
    float lean = 0;         // degrees of the visual lean in that corner
    float airTime = 0;      // s off the 12° ramp taken at speed 100
    bool landedUpright = false;  // on both wheels, the right way up, a second after that jump
    float dirt0to60 = 0;    // s on the dirt track
    float dirtBrake60 = 0;  // m from speed 60 to a stop on the dirt track
    float boostGain = 0;    // speed gained in 3 s of boost from speed 80
    // riding checks
    float rearSlipAfterLaunch = 0;  // largest rear forward slip above speed 30, no boost
    int limiterSteps = 0;           // steps at the rev limiter above speed 30
    float narrowestSweep = 0;       // smallest engine-speed range swept in a gear 1 … 4
    std::vector<int> gears;         // gear sequence on the way to top speed
};

class Rig : public TestTrack {
public:
    explicit Rig(std::string prefab) : prefab_(std::move(prefab)) {}
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    void TestBody() override {}
    std::string BikePrefab() const override { return prefab_; }

    void Reset(Vector3 at) {
        Throttle(0);
        Steering(0);
        Boost(false);
        HandBrake(false);
        Place(at);
        Seconds(1.0f);
    }
    void UpTo(float s) {
        Throttle(1);
        for (int i = 0; i < 50 * 30 && bike->speed < s; ++i) Frames(1);
    }

    Figures Measure() {
        Figures f;
        Launch(f);
        // braking from 100
        Reset({0, 0.9f, -80});
        UpTo(100);
        Vector3 from = bikeObject->transform()->position();
        Throttle(-1);
        for (int i = 0; i < 50 * 20 && bike->speed > 1; ++i) Frames(1);
        f.brake100 = Vector3::Distance(from, bikeObject->transform()->position());
        // coasting from 100 to 50
        Reset({0, 0.9f, -80});
        UpTo(100);
        Throttle(0);
        int steps = 0;
        while (bike->speed > 50 && steps < 50 * 60) {
            Frames(1);
            ++steps;
        }
        f.coast100to50 = steps * 0.02f;
        Corner(f);
        Jump(f);
        // dirt: traction off the line
        Reset({42, 0.9f, 160});
        Throttle(1);
        steps = 0;
        while (bike->speed < 60 && steps < 50 * 30) {
            Frames(1);
            ++steps;
        }
        f.dirt0to60 = steps * 0.02f;
        from = bikeObject->transform()->position();
        Throttle(-1);
        for (int i = 0; i < 50 * 20 && bike->speed > 1; ++i) Frames(1);
        f.dirtBrake60 = Vector3::Distance(from, bikeObject->transform()->position());
        // boost from 80
        Reset({0, 0.9f, -80});
        UpTo(80);
        const float before = bike->speed;
        Boost(true);
        Seconds(3.0f);
        f.boostGain = bike->speed - before;
        Boost(false);
        return f;
    }

private:
    void Launch(Figures& f) {
        Reset({0, 0.9f, -80});
        Throttle(1);
        std::map<int, std::pair<float, float>> sweep;  // gear → engine speed range
        int gear = 0;
        float t = 0, sinceShift = 0, last = 0;
        for (int i = 0; i < 50 * 80; ++i) {
            Frames(1);
            t += 0.02f;
            sinceShift += 0.02f;
            if (f.zeroTo100 == 0 && bike->speed >= 100) f.zeroTo100 = t;
            if (bike->currentGear != gear) {
                gear = bike->currentGear;
                f.gears.push_back(gear);
                sinceShift = 0;
            }
            if (std::getenv("BIKE_TRACE") && i % 10 == 0) {  // a tuning aid
                WheelHit h;
                bike->wheels[1].collider->GetGroundHit(h);
                printf("t %5.1f speed %5.1f gear %d rpm %4.0f slip %5.2f load %6.0f torque %6.0f\n", t, bike->speed,
                       bike->currentGear, bike->motorRPM, h.forwardSlip, h.force, bike->wheels[1].collider->motorTorque);
            }
            // a hard launch may spin the tyre up to speed 30 (the first two seconds); after that it grips
            if (bike->speed > 30) {
                WheelHit h;
                if (bike->wheels[1].collider->GetGroundHit(h))
                    f.rearSlipAfterLaunch = std::max(f.rearSlipAfterLaunch, h.forwardSlip);
                if (bike->motorRPM > 5300) ++f.limiterSteps;  // the limiter throws 5500 back to 5200
            }
            // the needle's travel in each gear, from where the shift dropped it
            if (sinceShift > 0.1f && gear >= 1) {
                auto [it, fresh] = sweep.try_emplace(gear, bike->motorRPM, bike->motorRPM);
                it->second.first = std::min(it->second.first, bike->motorRPM);
                it->second.second = std::max(it->second.second, bike->motorRPM);
            }
            if (i % 150 == 0) {
                if (t > 20 && bike->speed - last < 0.3f) break;  // settled
                last = bike->speed;
            }
        }
        f.top = bike->speed;
        f.narrowestSweep = 1e9f;
        for (int g = 1; g <= 4; ++g)
            if (auto it = sweep.find(g); it != sweep.end())
                f.narrowestSweep = std::min(f.narrowestSweep, it->second.second - it->second.first);
    }

    // Full lock to the right at speed 100, from the left side of the road, the throttle holding the
    // speed as a rider does: the lateral acceleration from the turn of the velocity, the lean as the
    // visual body shows it.
    void Corner(Figures& f) {
        Reset({-40, 0.9f, -80});
        UpTo(100);
        Steering(1);
        float heading = std::atan2(body->velocity().x, body->velocity().z);
        float sumA = 0, sumLean = 0;
        int n = 0;
        for (int i = 0; i < 80; ++i) {
            Throttle(std::clamp(0.3f + (100.0f - bike->speed) * 0.1f, 0.05f, 1.0f));
            Frames(1);
            const Vector3 v = body->velocity();
            const float h = std::atan2(v.x, v.z);
            if (i >= 40) {
                sumA += v.magnitude() * std::fabs(h - heading) / 0.02f;
                sumLean += std::fabs(bike->MotorRotation);
                ++n;
            }
            heading = h;
        }
        f.lateral = sumA / static_cast<float>(n) / 9.81f;
        f.lean = sumLean / static_cast<float>(n);
        Steering(0);
    }

    // Speed 100 held up to the ramp's foot, then the longest time with neither wheel on the ground.
    void Jump(Figures& f) {
        Reset({-15, 0.9f, 0});
        float air = 0;
        for (int i = 0; i < 50 * 40 && bikeObject->transform()->position().z < 640; ++i) {
            const float ahead = bikeObject->transform()->position().z;
            if (ahead < 590) {
                Throttle(std::clamp(0.3f + (100.0f - bike->speed) * 0.1f, 0.05f, 1.0f));
                // a rider keeps to the ramp's lane
                const float x = bikeObject->transform()->position().x;
                const float drift = body->velocity().x / std::max(body->velocity().magnitude(), 1.0f);
                Steering(std::clamp((-15.0f - x) * 0.05f - drift * 2.0f, -0.3f, 0.3f));
            } else {
                Steering(0);
            }
            Frames(1);
            if (std::getenv("BIKE_TRACE") && i % 25 == 0)
                printf("jump z %6.1f x %5.1f y %5.2f speed %5.1f\n", bikeObject->transform()->position().z,
                       bikeObject->transform()->position().x, bikeObject->transform()->position().y, bike->speed);
            if (!bike->wheels[0].collider->isGrounded() && !bike->wheels[1].collider->isGrounded()) {
                air += 0.02f;
                f.airTime = std::max(f.airTime, air);
            } else {
                air = 0;
            }
        }
        Throttle(0.3f);
        Seconds(1.0f);
        f.landedUpright = bikeObject->transform()->up().y > 0.95f && bike->wheels[0].collider->isGrounded() &&
                          bike->wheels[1].collider->isGrounded();
    }

    std::string prefab_;
};

Figures MeasureBike(const BikeCase& b) {
    Rig rig(b.prefab);
    rig.Open();
    Figures f = rig.Measure();
    rig.Close();
    return f;
}

// The figures the bike screen shows, as the last measurement wrote them.
Json StoredFigures() {
    std::ifstream in(SceneLoader::ResolveContentPath("bikes/figures.json"));
    if (!in) return Json::object();
    return Json::parse(in);
}

}  // namespace

TEST(BikeFigures, EveryBikeMeetsTheRidingTargetsAndIsWhatItIsSoldAs) {
    std::map<std::string, Figures> all;
    for (const BikeCase& b : kBikes) {
        SCOPED_TRACE(b.name);
        const Figures f = MeasureBike(b);
        all[b.name] = f;
        printf("[figures] %s: top speed %.0f, 0-100 %.2f s, braking from 100 %.1f m, coasting 100-50 %.1f s, "
               "lateral %.2f g at lean %.0f (g tan lean %.2f g), air %.2f s off the 12 deg ramp at 100, "
               "dirt 0-60 %.2f s, dirt braking from 60 %.1f m, boost +%.0f in 3 s from 80\n",
               b.name, f.top, f.zeroTo100, f.brake100, f.coast100to50, f.lateral, f.lean,
               std::tan(f.lean * Mathf::Deg2Rad), f.airTime, f.dirt0to60, f.dirtBrake60, f.boostGain);
        printf("[figures] %s: rear slip after launch %.2f, steps at the limiter %d, narrowest rev sweep %.0f rpm\n",
               b.name, f.rearSlipAfterLaunch, f.limiterSteps, f.narrowestSweep);
        // riding targets
        EXPECT_EQ(f.gears, (std::vector<int>{1, 2, 3, 4, 5}));
        // past its peak (0.4) the tyre's grip falls towards its asymptote at 0.8: that is a spinning wheel
        EXPECT_LT(f.rearSlipAfterLaunch, 0.6f) << "the rear wheel spins after the launch";
        EXPECT_EQ(f.limiterSteps, 0) << "the engine hits its limiter after the launch";
        EXPECT_GT(f.narrowestSweep, 500.0f) << "the rev counter hardly moves in a gear";
        EXPECT_GE(f.coast100to50, 6.0f);
        EXPECT_LE(f.brake100, 45.0f);
        EXPECT_GT(f.brake100, 15.0f);
        const float leanG = std::tan(f.lean * Mathf::Deg2Rad);
        EXPECT_NEAR(f.lateral / leanG, 1.0f, 0.25f) << "the lean does not match the cornering";
        EXPECT_GE(f.airTime, 0.6f);
        EXPECT_TRUE(f.landedUpright) << "the jump throws the bike over";
        EXPECT_LT(f.top, 220.0f);  // the drive model's speed limit is never what stops a bike
    }
    // what each bike is sold for
    const Figures &patrol = all["Patrol"], &interceptor = all["Interceptor"], &enduro = all["Enduro"],
                  &superbike = all["Superbike"];
    for (const auto& [name, f] : all) {
        if (name != "Superbike") {
            EXPECT_GT(superbike.top, f.top + 10) << "the Superbike is the fastest, " << name;
            EXPECT_LT(superbike.brake100, f.brake100 - 2) << "and brakes best, " << name;
        }
        if (name != "Enduro") {
            EXPECT_LT(enduro.dirtBrake60, f.dirtBrake60 * 0.92f) << "the Enduro holds best on dirt, " << name;
        }
        if (name != "Interceptor") {
            EXPECT_GT(interceptor.boostGain, f.boostGain + 3) << "the Interceptor boosts most, " << name;
        }
    }
    EXPECT_LT(interceptor.zeroTo100, patrol.zeroTo100) << "the Interceptor has more power than the Patrol";
    EXPECT_GT(enduro.top, 0.0f);

    // the bike screen's figures are these
    Json stored = StoredFigures();
    Json now = Json::object();
    for (const auto& [name, f] : all)
        now[name] = {{"top", std::round(f.top)},
                     {"zeroTo100", std::round(double(f.zeroTo100) * 10) / 10},
                     {"brake100", std::round(f.brake100)},
                     {"dirt0to60", std::round(double(f.dirt0to60) * 10) / 10},
                     {"dirtBrake60", std::round(f.dirtBrake60)},
                     {"boostGain", std::round(f.boostGain)}};
    if (const char* w = std::getenv("BIKE_FIGURES_WRITE"); w && *w) {
        std::ofstream out(SceneLoader::ResolveContentPath("bikes/figures.json"));
        out << now.dump(1) << "\n";
        return;
    }
    for (const auto& [name, f] : all) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(stored.contains(name)) << "content/bikes/figures.json lacks this bike";
        const Json& s = stored[name];
        EXPECT_NEAR(s["top"].get<float>(), f.top, 3.0f);
        EXPECT_NEAR(s["zeroTo100"].get<float>(), f.zeroTo100, 0.3f);
        EXPECT_NEAR(s["brake100"].get<float>(), f.brake100, 2.0f);
        EXPECT_NEAR(s["dirt0to60"].get<float>(), f.dirt0to60, 0.3f);
        EXPECT_NEAR(s["dirtBrake60"].get<float>(), f.dirtBrake60, 2.0f);
        EXPECT_NEAR(s["boostGain"].get<float>(), f.boostGain, 3.0f);
    }
}

}  // namespace sc::test
