/*
 * Runs the zone match without a scene, on frame times given by hand, and checks its circles, its
 * events, the reading of its description and the arena's real content. Describe turns JSON into a
 * description, a Vorx is built over it and a FixedClock, and a Recorder subscribed before the
 * first Update turns what it raises into lines to compare. The clock supplies only the starting
 * time and the seeds; the match moves on by the dt passed to Update. Expected centres are worked
 * out from the same seeds instead of being written as numbers. FactoryManager::Init has to run
 * before a description is parsed, which the VorxTest fixture does for its own tests.
 */
#include "game/zone/vorx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/requests/request_manager.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

class FixedClock final : public ITsNow {
public:
    explicit FixedClock(double now) : now(now) {}
    double Now() const override { return now; }
    double now;
};

// A faulty description throws from here, while it is being built, which the test of the faults
// relies on.
std::shared_ptr<const IVorxDescription> Describe(const std::string& json) {
    return std::make_shared<const VorxDescription>("vorx_0", engine::Json::ParseNode(json));
}

std::string Radius(float radius) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 50 prints as "50" and 50.833332
    // as "50.8333", the form used in the expected events.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(radius));
    return text;
}

// Every event of a match as one line, runs of the same line collapsed into "line xN".
struct Recorder {
    // The handlers hold this, so a recorder must stay where it was made. All signals write to one
    // list, which makes the order between different signals part of what is compared.
    explicit Recorder(Vorx& vorx) {
        connections += vorx.OnChangeStatus.Subscribe([this](VorxZoneStatus status, std::int32_t seconds) {
            // Indexed by the value of the status, so the names have to keep the order of the
            // enumeration.
            static const char* const names[] = {"delay", "wait", "start_scaling", "scale"};
            Add(std::string(names[static_cast<int>(status)]) + " " + std::to_string(seconds));
        });
        connections += vorx.OnDelayComplete.Subscribe([this](Vorx&) { Add("complete"); });
        connections +=
            vorx.WhiteVorxZone().OnChange.Subscribe([this](engine::Vector2, float r) { Add("white " + Radius(r)); });
        // The centre is left out of the line because it depends on the drawn shift; ExpectCircle
        // checks it at the end of a case.
        connections +=
            vorx.BlueVorxZone().OnChange.Subscribe([this](engine::Vector2, float r) { Add("blue " + Radius(r)); });
    }
    // Disconnects before lines and counts are destroyed, as a later event would otherwise write
    // into them.
    ~Recorder() { connections.DisconnectAll(); }

    void Add(const std::string& line) {
        // Only neighbours are merged: the same line after a different one starts a new entry, so
        // the order of events is not lost. lines and counts grow together, and the last count
        // belongs to the last line.
        if (!lines.empty() && lines.back() == line) {
            ++counts.back();
        } else {
            lines.push_back(line);
            counts.push_back(1);
        }
    }
    Strings Collapsed() const {
        Strings out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            out.push_back(counts[i] == 1 ? lines[i] : lines[i] + " x" + std::to_string(counts[i]));
        return out;
    }

    Strings lines;
    std::vector<int> counts;
    engine::Connections connections;
};

// A run of equal frames, or a Dispose of the match.
struct Step {
    // {40, 0.25} is forty updates of 0.25 s, 10 s in all, while {1, 10} covers the same time in a
    // single update.
    int frames;
    double dt;
    bool dispose = false;
};
// With zero frames this step disposes the match and does not advance it.
const Step DisposeMatch{0, 0, true};

// A circle whose centre is a combination of the first two stage shifts: a1 * d1 + a2 * d2.
struct Circle {
    // The factors say how far the centre has moved: 0.25 and 0 is a quarter of the way along the
    // first shift, 1 and 1 is the sum of both.
    float radius;
    float a1;
    float a2;
};

// The fraction matters: the seeds use the truncated 1000, and a clock that was rounded would give
// 1001 and other shifts.
constexpr double Now = 1000.75;

// Stages of a match: 30 s wait, 60 s shrink 100 -> 50, then 20 s wait, 40 s shrink 50 -> 10.
const std::string TwoStages = R"({"delay": 10, "zone": {"damage": {"type": "single", "amount": 1},
    "behaviours_info": [
        {"delay": 30, "duration": 60, "start_radius": 100, "finish_radius": 50, "offset": 20},
        {"delay": 20, "duration": 40, "start_radius": 50, "finish_radius": 10, "offset": 8}]}})";
// With behaviours_info left out, the description has an empty list of stages.
const std::string NoStages = R"({"delay": 2, "zone": {"damage": {"type": "single", "amount": 1}}})";
// One stage with round numbers for the first second of a shrink.
const std::string OneStage = R"({"delay": 10, "zone": {"damage": {"type": "single", "amount": 1},
    "behaviours_info": [{"delay": 30, "duration": 50, "start_radius": 100, "finish_radius": 50, "offset": 4}]}})";

struct VorxCase {
    const char* name;
    // A reference, so it must name a string that outlives the table, such as the constants above.
    const std::string& description;
    std::vector<Step> steps;
    Strings events;
    // An empty circle would leave that zone unchecked.
    std::optional<Circle> blue;
    std::optional<Circle> white;
    bool isChanged;
};

struct VorxTest : ::testing::Test {
    VorxTest() { FactoryManager::Init(); }

    // The shift each stage draws from its seed 5i + trunc(now).
    static engine::Vector2 Shift(const std::shared_ptr<const IVorxDescription>& description, std::size_t stage) {
        // Repeats the draw of the match on a separate object: stage 0 uses seed 1000 and stage 1
        // uses 1005. A stage that does not exist throws from at().
        VorxZoneInfo info(description->Zone().BehavioursInfo().at(stage));
        info.Generate(static_cast<std::int32_t>(5 * stage) + 1000);
        return info.Offset();
    }
};

void ExpectCircle(const VorxZone& zone, const Circle& expected, engine::Vector2 d1, engine::Vector2 d2,
                  const char* which) {
    const engine::Vector2 centre = d1 * expected.a1 + d2 * expected.a2;
    // The radius is compared as a float, while the centre gets a tolerance of 1e-4 because it is
    // rebuilt from products and a sum.
    EXPECT_FLOAT_EQ(zone.Radius(), expected.radius) << which;
    EXPECT_NEAR(zone.Center().x, centre.x, 1e-4) << which;
    EXPECT_NEAR(zone.Center().y, centre.y, 1e-4) << which;
}

// A frame longer than the delay carries its rest into the stages. 45 s after the delay is 30 s of
// waiting and 15 of the 60 s shrink, so blue is 100 - 50 / 4 = 87.5 with 45 s left. 95 s is 30 +
// 60 + 5, so the second stage has 15 of its 20 s wait left. In the one-stage case half a second of
// a 50 s shrink from 100 to 50 takes 0.5 off the radius.
TEST_F(VorxTest, FrameTimeBecomesCirclesAndStatusEvents) {
    // The countdown reports whole seconds, rounded down. The first four frames leave 9.75, 9.5,
    // 9.25 and 9 s, hence "delay 9 x4". The last second has just three such frames, as the
    // fortieth reaches zero and completes the delay.
    const VorxCase cases[] = {
        {"a start delay of 10 s at 0.25 s frames counts 9 down to 0, then the first stage waits",
         TwoStages,
         {{40, 0.25}},
         {"delay 9 x4", "delay 8 x4", "delay 7 x4", "delay 6 x4", "delay 5 x4", "delay 4 x4", "delay 3 x4",
          "delay 2 x4", "delay 1 x4", "delay 0 x3", "complete", "white 50", "blue 100", "wait 30"},
         Circle{100, 0, 0},
         Circle{50, 1, 0},
         false},
        {"45 s after the delay the blue circle is a quarter through the first shrink",
         TwoStages,
         {{1, 10}, {1, 45}},
         {"complete", "white 50", "blue 100", "wait 30", "white 50", "blue 87.5", "scale 45"},
         Circle{87.5f, 0.25f, 0},
         Circle{50, 1, 0},
         true},
        {"95 s after the delay the second stage waits at the first shift",
         TwoStages,
         {{1, 10}, {1, 95}},
         {"complete", "white 50", "blue 100", "wait 30", "white 10", "blue 50", "wait 15"},
         Circle{50, 1, 0},
         Circle{10, 1, 1},
         false},
        {"the first whole second of a shrink raises StartScaling before each Scale",
         OneStage,
         {{1, 40}, {2, 0.5}},
         {"complete", "white 50", "blue 100", "start_scaling 0", "scale 50", "white 50", "blue 99.5",
          "start_scaling 0", "scale 49", "white 50", "blue 99", "scale 49"},
         Circle{99, 0.02f, 0},
         Circle{50, 1, 0},
         true},
        {"after the last stage nothing changes any more",
         TwoStages,
         {{1, 10}, {1, 89}, {3, 100}},
         {"complete", "white 50", "blue 100", "wait 30", "white 50", "blue 50.8333", "scale 1"},
         Circle{50.833332f, 59.0f / 60.0f, 0},
         Circle{50, 1, 0},
         false},
        {"without stages the delay completes and every point stays inside",
         NoStages,
         {{4, 0.5}, {3, 1}},
         {"delay 1 x2", "delay 0", "complete"},
         Circle{VorxZone::Unbounded, 0, 0},
         Circle{VorxZone::Unbounded, 0, 0},
         false},
        {"Dispose restarts the delay, which completes again with no stage left",
         TwoStages,
         {{1, 10}, DisposeMatch, {2, 5}, {1, 100}},
         {"complete", "white 50", "blue 100", "wait 30", "delay 5", "complete"},
         Circle{100, 0, 0},
         Circle{50, 1, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FixedClock clock(Now);
        const auto description = Describe(c.description);
        Vorx vorx(description, clock);
        // Subscribed before the first Update, or the events of the first frame would be lost.
        Recorder recorder(vorx);
        for (const auto& step : c.steps) {
            if (step.dispose) vorx.Dispose();
            for (int i = 0; i < step.frames; ++i) vorx.Update(step.dt);
        }
        EXPECT_EQ(recorder.Collapsed(), c.events);
        const std::size_t stages = description->Zone().BehavioursInfo().size();
        // Shift is asked only for stages that exist; for the others a zero vector stands in, which
        // suits the zero factors of those cases.
        const engine::Vector2 d1 = stages > 0 ? Shift(description, 0) : engine::Vector2{};
        const engine::Vector2 d2 = stages > 1 ? Shift(description, 1) : engine::Vector2{};
        if (c.blue) ExpectCircle(vorx.BlueVorxZone(), *c.blue, d1, d2, "blue");
        if (c.white) ExpectCircle(vorx.WhiteVorxZone(), *c.white, d1, d2, "white");
        // True is expected in the two cases that stop in the middle of a shrink.
        EXPECT_EQ(vorx.IsChanged(), c.isChanged);
    }
}

TEST_F(VorxTest, FinalZoneTimeAddsTheDelayAndEveryStage) {
    const FixedClock clock(Now);
    // The stages add 30 + 60 and 20 + 40 to the delay of 10, which puts the end at 1160.75.
    // Without stages the delay alone counts.
    EXPECT_DOUBLE_EQ(Vorx(Describe(TwoStages), clock).FinalZoneStateTs(), Now + 10 + 90 + 60);
    EXPECT_DOUBLE_EQ(Vorx(Describe(NoStages), clock).FinalZoneStateTs(), Now + 2);
}

TEST_F(VorxTest, StageShiftsStayWithinTheOffsetAndVaryWithTheSeed) {
    const auto description = Describe(TwoStages);
    const auto& stage = description->Zone().BehavioursInfo().at(0);
    // The bounds alone would also pass for a shift that is zero for every seed, so both signs have
    // to turn up among the 64 seeds.
    bool sawNegative = false;
    bool sawPositive = false;
    for (std::int32_t seed = 0; seed < 64; ++seed) {
        VorxZoneInfo info(stage);
        info.Generate(seed);
        const auto shift = info.Offset();
        EXPECT_LT(std::abs(shift.x), stage.Offset);
        EXPECT_LT(std::abs(shift.y), stage.Offset);
        sawNegative |= shift.x < 0;
        sawPositive |= shift.x > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(VorxTest, StageSeedsFollowTheClockPastThe32BitRange) {
    const auto description = Describe(TwoStages);
    // 2^32 seconds later the seeds wrap to the same values instead of overflowing.
    const FixedClock later(Now + 4294967296.0);
    Vorx vorx(description, later);
    vorx.Update(10);
    // Leads into the second stage, whose white circle lies at the sum of both shifts, so the seeds
    // of both stages are checked at once.
    vorx.Update(95);
    const engine::Vector2 expected = Shift(description, 0) + Shift(description, 1);
    EXPECT_FLOAT_EQ(vorx.WhiteVorxZone().Center().x, expected.x);
    EXPECT_FLOAT_EQ(vorx.WhiteVorxZone().Center().y, expected.y);

    // Infinity has no whole number to make a seed from, so building the match has to throw.
    const FixedClock broken(std::numeric_limits<double>::infinity());
    EXPECT_THROW(Vorx(description, broken), engine::OverflowError);
}

TEST(VorxZoneTest, CheckInZoneKeepsTheBoundaryInside) {
    // A margin narrows the circle: with radius 10 and margin 3 a point at 7 is still inside and
    // one at 7.001 is not.
    const struct {
        const char* name;
        float radius;
        float distance;
        float margin;
        bool alongZ;
        bool inside;
    } cases[] = {
        {"the initial circle holds a far point", VorxZone::Unbounded, 1e30f, 0, false, true},
        {"the initial circle holds a far point with a margin", VorxZone::Unbounded, 1e30f, 3, true, true},
        {"radius 10 margin 3 at 7", 10, 7, 3, false, true},
        {"radius 10 margin 3 at 7 along z", 10, 7, 3, true, true},
        {"radius 10 margin 3 just past 7", 10, 7.001f, 3, true, false},
        {"radius 0 margin 3 at 3", 0, 3, 3, false, true},
        {"radius 0 margin 3 past 3", 0, 3.01f, 3, true, false},
        // The damage test reads the circle, not the drawn zone's capped scale.
        {"radius 200 margin 0 at 199", 200, 199, 0, false, true},
        {"radius 200 margin 0 past 200", 200, 200.5f, 0, true, false},
    };
    for (const auto& c : cases) {
        // The centre lies off the origin, so a test that measured from the origin would fail. Its
        // second coordinate is the world's z.
        const VorxZone zone({5.0f, -2.0f}, c.radius);
        const float x = c.alongZ ? 5.0f : 5.0f + c.distance;
        const float z = c.alongZ ? -2.0f - c.distance : -2.0f;
        EXPECT_EQ(zone.CheckInZone(x, z, c.margin), c.inside) << c.name;
    }
}

TEST(VorxZoneTest, ChangeStoresThenTellsAndNoMatchMeansEverywhereInside) {
    VorxZone zone({0.0f, 0.0f}, 1.0f);
    std::vector<float> seen;
    auto connection = zone.OnChange.Subscribe([&](engine::Vector2 centre, float radius) {
        // Read from inside the handler: the zone must already hold the new centre when it tells
        // its listeners.
        EXPECT_EQ(zone.Center(), centre);
        seen.push_back(radius);
    });
    zone.Change({3.0f, 4.0f}, 2.0f);
    // The same values again still raise the event, so listeners cannot take a call as proof of a
    // change.
    zone.Change({3.0f, 4.0f}, 2.0f);
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 2.0f}));
    connection.Disconnect();

    // Without a match the caller still gets a zone to ask, and it holds every point tried here,
    // however far.
    const VorxZone& none = CurrentBlueZone(nullptr);
    EXPECT_TRUE(none.CheckInZone(-1e20f, 1e20f, 3));
    FactoryManager::Init();
    const FixedClock clock(Now);
    Vorx vorx(Describe(TwoStages), clock);
    EXPECT_EQ(&CurrentBlueZone(&vorx), &vorx.BlueVorxZone());
}

TEST(VorxDescriptionTest, RequiredNodesAndDefaults) {
    FactoryManager::Init();
    const auto full = Describe(R"({"delay": 5, "enemy_count": 9, "notification_times": [30, 10],
        "levels": [{"level": 2, "opponent_die_reward": {"type": "empty"}}],
        "zone": {"damage": {"type": "single", "amount": 4}, "damage_delay": 1.5,
                 "behaviours_info": [{"start_radius": 9}]}})");
    EXPECT_EQ(full->EnemyCount(), 9);
    EXPECT_EQ(full->NotificationTimes(), (std::vector<std::int32_t>{30, 10}));
    ASSERT_EQ(full->Levels().size(), 1u);
    EXPECT_EQ(full->Levels()[0]->Level(), 2);
    EXPECT_EQ(full->Levels()[0]->OponentDieReward()->Type(), "empty");
    EXPECT_EQ(full->Zone().Id(), "zone");
    EXPECT_EQ(full->Zone().Damage()->Generate(nullptr, nullptr), 4.0);
    EXPECT_FLOAT_EQ(full->Zone().DamageDelay(), 1.5f);
    const auto& stage = full->Zone().BehavioursInfo().at(0);
    EXPECT_EQ(stage.StartRadius, 9.0f);
    // One sum covers the four values the stage leaves out, which default to zero.
    EXPECT_EQ(stage.FinishRadius + stage.Duration + stage.Delay + stage.Offset, 0.0f);

    const struct {
        const char* name;
        const char* json;
    } faults[] = {
        {"no zone", R"({"delay": 1})"},
        {"zone without damage", R"({"zone": {"damage_delay": 1}})"},
        {"level without its reward", R"({"zone": {"damage": {"type": "single"}}, "levels": [{"level": 0}]})"},
        {"unregistered damage", R"({"zone": {"damage": {"type": "nope"}}})"},
        {"null stage", R"({"zone": {"damage": {"type": "single"}, "behaviours_info": [null]}})"},
    };
    // The error must come while the description is built and not at its first use, since Describe
    // does nothing but build it.
    for (const auto& f : faults) EXPECT_THROW(Describe(f.json), engine::Error) << f.name;
}

// The game's own arena match: it opens, and its stages shrink to nothing so the zone ends a match.
TEST(ArenaMatchContent, TheZoneClosesToNothing) {
    FactoryManager::Init();
    RequestManager requests;
    References references(requests, [](std::string_view) { return std::string(); });
    std::ifstream in(engine::SourceTree() / "content/content.json");
    ASSERT_TRUE(in);
    references.LoadFromText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    const auto description = references.Vorxs().At("vorx_0");
    // Stops the test here, because back() on an empty list of stages below would be undefined.
    ASSERT_FALSE(description->Levels().empty());
    ASSERT_FALSE(description->Zone().BehavioursInfo().empty());
    EXPECT_EQ(description->Zone().BehavioursInfo().back().FinishRadius, 0.0f);
    EXPECT_GT(description->EnemyCount(), 0);

    const FixedClock clock(Now);
    Vorx vorx(description, clock);
    // FinalZoneStateTs is a point on the clock, so Now is taken off to get the length of the
    // match. The half-second steps run one second past it, leaving room for the last stage to
    // finish.
    for (double t = 0; t < vorx.FinalZoneStateTs() - Now + 1; t += 0.5) vorx.Update(0.5);
    // A point half a unit from the centre being outside shows that the last radius is really below
    // 0.5 and not merely described as zero.
    EXPECT_FALSE(vorx.BlueVorxZone().CheckInZone(vorx.BlueVorxZone().Center().x + 0.5f,
                                                 vorx.BlueVorxZone().Center().y, 0));
    EXPECT_TRUE(references.VorxViews().ContainsKey("vorx_0"));
}

}  // namespace
}  // namespace game
