/*
 * Builds requirements from JSON descriptions and pins down when they hold, when they fail and
 * which exception they throw. A test passes a description through BuildTyped, then calls Check
 * with an optional entity and an optional argument bag, either of which may be null. Time comes
 * from the fixture's clock, which has to be set before the check that reads it, and recording
 * members write to the shared Log(), so order and short-circuiting can be compared as a list of
 * strings. The detector tests also compare Reach, the bounding sphere used to skip entities, with
 * the answers of Check. Errors in a description surface at build time, errors in the entity or bag
 * at check time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/rules/arguments.h"
#include "game/core/property.h"
#include "game/core/states.h"
#include "game/rules/requirements/logic_requirements.h"
#include "tests/game/rules/support/rule_test_support.h"

namespace {

using namespace rules_test;

class RequirementsTest : public RulesTest {
protected:
    static std::shared_ptr<IRequirement> Build(std::string_view json) { return BuildTyped<IRequirement>(Node(json)); }
    // Builds a new requirement on each call, so nothing carries over from one check to the next.
    // Tests that need several checks on one instance, such as the probability test, call Build and
    // keep the result.
    static bool Check(std::string_view json, const IEntity* entity = nullptr, const IArguments* arguments = nullptr) {
        return Build(json)->Check(entity, arguments);
    }
};

// The neutral answers of the two lists: "and" over nothing holds, "or" over nothing does not. A
// missing "requirements" key is no error and acts like an empty list.
TEST_F(RequirementsTest, AndOrOverEmptyLists) {
    EXPECT_TRUE(Check(R"({"type": "and"})"));
    EXPECT_TRUE(Check(R"({"type": "and", "requirements": []})"));
    EXPECT_FALSE(Check(R"({"type": "or"})"));
    EXPECT_FALSE(Check(R"({"type": "or", "requirements": []})"));
}

// A recording member writes "check:<label>" when it is asked, so the log shows both the order and
// the point where evaluation stopped. In the first case a holds and b fails, which settles the
// "and", so c must leave no entry.
TEST_F(RequirementsTest, AndOrStopAtTheDecidingMember) {
    EXPECT_FALSE(Check(R"({"type": "and", "requirements": [{"type": "recording", "label": "a"},
        {"type": "recording", "label": "b", "result": false}, {"type": "recording", "label": "c"}]})"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"check:a", "check:b"}));
    // The log is shared by the whole test, so it is emptied before the next comparison; otherwise
    // the entries of the "and" would precede those of the "or".
    Log().clear();
    EXPECT_TRUE(Check(R"({"type": "or", "requirements": [{"type": "recording", "label": "a", "result": false},
        {"type": "recording", "label": "b"}, {"type": "recording", "label": "c"}]})"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"check:a", "check:b"}));
    Log().clear();
    // These two cases run to their last member and share one log without clearing: the "and" adds
    // a and b, the "or" adds c. The plain "false" member writes nothing, which is why three
    // entries are expected for four members.
    EXPECT_TRUE(Check(R"({"type": "and", "requirements": [{"type": "recording", "label": "a"}, {"type": "recording", "label": "b"}]})"));
    EXPECT_FALSE(Check(R"({"type": "or", "requirements": [{"type": "false"}, {"type": "recording", "label": "c", "result": false}]})"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"check:a", "check:b", "check:c"}));

    // The composite exposes its members in the order of the JSON array, so index 1 is the "false"
    // one.
    const auto both = std::dynamic_pointer_cast<AndRequirement>(
        Build(R"({"type": "and", "requirements": [{"type": "true"}, {"type": "false"}]})"));
    ASSERT_EQ(both->Requirements().size(), 2u);
    EXPECT_EQ(both->Requirements()[1]->Type(), "false");
}

// "null_argument" asks whether there is a bag at all, not whether the bag has anything in it: an
// empty bag already makes it fail.
TEST_F(RequirementsTest, ArgumentKinds) {
    Arguments empty;
    Arguments bag;
    bag.AddDouble("hits", 3);
    bag.AddString("who", "Bot");
    EXPECT_TRUE(Check(R"({"type": "null_argument"})"));
    EXPECT_FALSE(Check(R"({"type": "null_argument"})", nullptr, &empty));
    EXPECT_TRUE(Check(R"({"type": "not", "requirement": {"type": "null_argument"}})", nullptr, &empty));
    EXPECT_FALSE(Check(R"({"type": "not", "requirement": {"type": "null_argument"}})"));

    EXPECT_TRUE(Check(R"({"type": "string_argument", "argument": "who", "value": "Bot"})", nullptr, &bag));
    // The comparison is case-sensitive, so "bot" does not match the stored "Bot".
    EXPECT_FALSE(Check(R"({"type": "string_argument", "argument": "who", "value": "bot"})", nullptr, &bag));
    // An argument missing from the bag is not an error here: it matches a requirement that names
    // no "value".
    EXPECT_TRUE(Check(R"({"type": "string_argument", "argument": "absent"})", nullptr, &bag));

    // The bag holds 3 hits, which satisfies an amount of 3 but not one of 3.5. An argument missing
    // from the bag still satisfies an amount of 0 instead of throwing.
    EXPECT_TRUE(Check(R"({"type": "argument", "argument": "hits", "amount": {"type": "single", "amount": 3}})", nullptr, &bag));
    EXPECT_FALSE(Check(R"({"type": "argument", "argument": "hits", "amount": {"type": "single", "amount": 3.5}})", nullptr, &bag));
    EXPECT_TRUE(Check(R"({"type": "argument", "argument": "absent", "amount": {"type": "single", "amount": 0}})", nullptr, &bag));

    // With no bag at all these kinds throw rather than answer false, unlike the kinds that merely
    // lack an entity.
    EXPECT_THROW(Check(R"({"type": "string_argument", "argument": "who"})"), engine::NullReferenceError);
    EXPECT_THROW(Check(R"({"type": "argument", "argument": "hits", "amount": {"type": "single"}})"),
                 engine::NullReferenceError);
}

TEST_F(RequirementsTest, NumericComparisons) {
    // Writes the two operands as JSON text. ToText(RawValue(...)) has to keep the digits of the
    // double, since text rounded to six decimals would turn 0.1 + 0.2 into 0.300000 and make the
    // last "equal" case hold. The outer brace is added only at the end, so that "operation" can be
    // slipped in before it; a null op leaves that key out.
    const auto make = [](const char* type, const char* op, double first, double second) {
        std::string json = std::string(R"({"type": ")") + type + R"(", "first": {"type": "single", "amount": )" +
                           ToText(RawValue(first)) + R"(}, "second": {"type": "single", "amount": )" +
                           ToText(RawValue(second)) + "}";
        if (op) json += std::string(R"(, "operation": {"type": ")") + op + R"("})";
        return json + "}";
    };
    // "greater" is strict: 2 against 2 fails, 2.5 against 2 holds.
    EXPECT_FALSE(Check(make("greater", nullptr, 2, 2)));
    EXPECT_TRUE(Check(make("greater", nullptr, 2.5, 2)));
    EXPECT_TRUE(Check(make("operation", "lesser", 1, 2)));
    EXPECT_FALSE(Check(make("operation", "lesser", 2, 2)));
    EXPECT_TRUE(Check(make("operation", "equal", 0.5, 0.5)));
    // "equal" allows no tolerance: as doubles, 0.1 + 0.2 gives 0.30000000000000004, which differs
    // from 0.3.
    EXPECT_FALSE(Check(make("operation", "equal", 0.1 + 0.2, 0.3)));
    // The missing "operation" is found by Build, before any check runs.
    EXPECT_THROW(Build(R"({"type": "operation", "first": {"type": "single"}, "second": {"type": "single"}})"),
                 engine::KeyNotFoundError);
}

// One moment of the clock and the expected answer. The name becomes the suffix of the generated
// test, so it must be unique within its table and use only letters, digits and underscores.
struct ClockCase {
    const char* name;
    double now;
    bool holds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ClockCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// The time-based kinds share ClockCase but have separate fixture classes, because an instantiation
// runs every TEST_P of its fixture: with one common class, the interval's moments would also be
// fed to the cooldown and first-enter tests.
class TsIntervalTest : public RequirementsTest, public ::testing::WithParamInterface<ClockCase> {};

// The interval is closed: 100 and 200 themselves hold.
TEST_P(TsIntervalTest, BothEndsIncluded) {
    clock->now = GetParam().now;
    EXPECT_EQ(Check(R"({"type": "ts_interval", "ts_start": 100, "ts_end": 200})"), GetParam().holds);
}

// nextafter gives the closest double on the outer side of a bound, so an end that was widened by
// any tolerance at all would be noticed.
INSTANTIATE_TEST_SUITE_P(Boundaries, TsIntervalTest,
                         ::testing::Values(ClockCase{"before", std::nextafter(100.0, 0.0), false},
                                           ClockCase{"at_start", 100, true}, ClockCase{"inside", 150, true},
                                           ClockCase{"at_end", 200, true},
                                           ClockCase{"after", std::nextafter(200.0, 300.0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CooldownTest : public RequirementsTest, public ::testing::WithParamInterface<ClockCase> {};

// The amount of the resource is read as a point in time, here 5000. The comparison is strict: at
// 5000 the cooldown is still on, and the next larger double ends it. This differs from the
// interval above, whose ends belong to it.
TEST_P(CooldownTest, HoldsOnlyStrictlyAfterTheStoredTime) {
    auto entity = MakeEntity(R"({"chest_cd": {"type": "static_resource"}})", R"({"chest_cd": {"amount": 5000}})");
    clock->now = GetParam().now;
    EXPECT_EQ(Check(R"({"type": "cooldown_resource", "resource": "chest_cd"})", entity.get()), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, CooldownTest,
                         ::testing::Values(ClockCase{"before", 4999, false}, ClockCase{"equal", 5000, false},
                                           ClockCase{"next_instant", std::nextafter(5000.0, 6000.0), true}),
                         [](const auto& info) { return std::string(info.param.name); });

class FirstEnterTest : public RequirementsTest, public ::testing::WithParamInterface<ClockCase> {};

// The profile starts at 5000 and 600 seconds are required, so the requirement turns true at 5600,
// with that moment included. The largest double below 5600 still fails, and the answer stays true
// long afterwards.
TEST_P(FirstEnterTest, HoldsOnceTheTimeHasPassedSinceTheFirstLaunch) {
    FakeProfile profile(5000);
    clock->now = GetParam().now;
    EXPECT_EQ(Check(R"({"type": "first_enter_elapsed_time", "time": 600})", &profile), GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, FirstEnterTest,
                         ::testing::Values(ClockCase{"too_soon", std::nextafter(5600.0, 0.0), false},
                                           ClockCase{"exactly", 5600, true}, ClockCase{"later", 90000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Separates two kinds of absence: no entity gives a plain false, while an entity that is not a
// profile is a usage error and throws.
TEST_F(RequirementsTest, FirstEnterNeedsTheProfile) {
    const char* json = R"({"type": "first_enter_elapsed_time"})";
    EXPECT_FALSE(Check(json)) << "no entity at all answers false";
    Entity other("bot");
    EXPECT_THROW(Check(json, &other), engine::InvalidCastError);
    FakeProfile profile(0);
    EXPECT_TRUE(Check(json, &profile)) << "no \"time\": 0 seconds";
}

// An entity with only a position, as a character offers it.
std::shared_ptr<Entity> At(engine::Vector3 position) {
    auto entity = std::make_shared<Entity>("target");
    // The detectors look the position up under this property name; an entity without it makes them
    // throw KeyNotFoundError.
    entity->AddProperty("position", std::make_shared<PrimitiveProperty<engine::Vector3>>(position));
    return entity;
}

// Builds the argument bag for the detectors: the source point as x, y and z and the viewing
// direction in degrees as r. The names matter only because the descriptions below refer to them
// through their "..._argument" keys. The bag is returned by value, so a test has to keep it in a
// variable while Check or Reach uses its address.
Arguments Eyes(engine::Vector3 source, double heading = 0) {
    Arguments bag;
    bag.AddDouble("x", source.x);
    bag.AddDouble("y", source.y);
    bag.AddDouble("z", source.z);
    bag.AddDouble("r", heading);
    return bag;
}

// The distance is measured in three dimensions and the rim belongs to the sphere. From (10, 0, 10)
// to (13, 0, 14) the offset is (3, 0, 4), whose length is exactly 5; a point 5 straight up is just
// as far, and 5.001 along x is already outside.
TEST_F(RequirementsTest, RadiusDetectorIncludesItsBoundary) {
    const auto radius = Build(R"({"type": "radius_detector", "x_position_argument": "x", "y_position_argument": "y",
        "z_position_argument": "z", "radius": 5})");
    const auto bag = Eyes({10, 0, 10});
    EXPECT_TRUE(radius->Check(At({13, 0, 14}).get(), &bag)) << "exactly 5 away";
    EXPECT_TRUE(radius->Check(At({10, 5, 10}).get(), &bag)) << "height counts as well";
    EXPECT_FALSE(radius->Check(At({15.001f, 0, 10}).get(), &bag));
    // Without "radius" the reach is 0, so only the source point itself is accepted.
    const auto zero = Build(R"({"type": "radius_detector", "x_position_argument": "x", "y_position_argument": "y",
        "z_position_argument": "z"})");
    EXPECT_TRUE(zero->Check(At({10, 0, 10}).get(), &bag));
    EXPECT_FALSE(zero->Check(At({10, 0, 10.01f}).get(), &bag));
}

// "angle" is the full opening, so a target may stand at most half of it off the axis. Heading 0
// looks along +z and heading 90 along +x. For the offset (1, 0, 2) the angle to +z is atan(1/2),
// about 26.6 degrees, which fits inside 45; after turning to +x the same offset is 63.4 degrees
// off and fails.
TEST_F(RequirementsTest, ConeDetectorLooksAlongTheHeading) {
    struct Case {
        const char* name;
        float angle;
        double heading;
        engine::Vector3 offset;
        bool holds;
    };
    // Edge cases to keep: a target exactly at the source has no direction and behaves as if it
    // stood 90 degrees off the axis, so it fails for a half opening of 45 and holds for one of 90.
    // Height tilts the direction too: (0, 5, 5) is 45 degrees up, on the edge of a 90 degree cone
    // but outside the 40 degrees that an 80 degree cone allows. The last case lies straight ahead
    // and fails by distance alone, 21 against 20.
    const Case cases[] = {
        {"26.6 degrees off, inside 45", 90, 0, {1, 0, 2}, true},
        {"63.4 degrees off, outside 45", 90, 0, {2, 0, 1}, false},
        {"turned to +x: the wide one inside", 90, 90, {2, 0, 1}, true},
        {"turned to +x: the narrow one outside", 90, 90, {1, 0, 2}, false},
        {"behind", 90, 0, {0, 0, -3}, false},
        {"at the source, 90 wide", 90, 0, {0, 0, 0}, false},
        {"at the source, 180 wide", 180, 0, {0, 0, 0}, true},
        {"straight ahead, no opening", 0, 0, {0, 0, 5}, true},
        {"off the axis, no opening", 0, 0, {0.5f, 0, 5}, false},
        {"raised 45 degrees, 90 wide", 90, 0, {0, 5, 5}, true},
        {"raised 45 degrees, 80 wide", 80, 0, {0, 5, 5}, false},
        {"inside the cone, beyond the radius", 90, 0, {0, 0, 21}, false},
    };
    // The source is away from the origin, so a detector that measured from the origin instead of
    // from the bag would give wrong answers.
    const engine::Vector3 source{3, 1, -2};
    for (const Case& c : cases) {
        const auto cone = Build(R"({"type": "cone_detector", "x_position_argument": "x", "y_position_argument": "y",
            "z_position_argument": "z", "rotation_argument": "r", "radius": 20, "angle": )" +
                                std::to_string(c.angle) + "}");
        const auto bag = Eyes(source, c.heading);
        EXPECT_EQ(cone->Check(At(source + c.offset).get(), &bag), c.holds) << c.name;
    }
}

// Callers skip entities out of a requirement's reach without checking them: whatever the reach
// excludes must fail the check, also on and about the rim and for a negative radius.
TEST_F(RequirementsTest, ReachNeverExcludesWhatTheCheckAccepts) {
    const engine::Vector3 source{10, 0, 10};
    const auto bag = Eyes(source);
    // One description serves both kinds. The angle of 360 opens the cone in every direction, which
    // leaves the radius as the only limit and lets the same distances be used for both.
    const auto detector = [](const char* kind, float radius) {
        return R"({"type": ")" + std::string(kind) + R"(", "x_position_argument": "x", "y_position_argument": "y",
            "z_position_argument": "z", "rotation_argument": "r", "angle": 360, "radius": )" +
               std::to_string(radius) + "}";
    };
    for (const char* kind : {"radius_detector", "cone_detector"})
        for (const float radius : {5.0f, -5.0f, 0.0f, 26.0f}) {
            const auto requirement = Build(detector(kind, radius));
            const auto reach = requirement->Reach(&bag);
            ASSERT_TRUE(reach) << kind << " " << radius;
            EXPECT_EQ(reach->centre, source);
            // Distances are laid out around the absolute value, so the negative radius is probed
            // at its would-be rim as well.
            const float size = std::fabs(radius);
            // For a size of 5 this gives 0, 2.5, the floats just below, on and just above 5, then
            // 5.01 and 11. The near-rim values are where rounding in Excludes and in Check could
            // disagree.
            for (const float distance : {0.0f, size * 0.5f, std::nextafter(size, 0.0f), size,
                                         std::nextafter(size, 100.0f), size + 0.01f, size * 2 + 1}) {
                // (0.6, 0, 0.8) has length 1, so the factor is the distance from the source, up to
                // float rounding.
                const engine::Vector3 position = source + engine::Vector3(0.6f, 0, 0.8f) * distance;
                const bool holds = requirement->Check(At(position).get(), &bag);
                // The implication goes one way only. A position inside the reach may still fail
                // the check, which merely costs a call; a position outside that passes would be
                // skipped by callers and give a wrong result.
                if (reach->Excludes(position)) {
                    EXPECT_FALSE(holds) << kind << " " << radius << " at " << distance;
                }
                // The reach may be slightly larger than the radius to absorb rounding, but by no
                // more than 0.005. Otherwise an unlimited reach would satisfy the test above while
                // skipping nobody.
                if (distance > size + 0.005f) {
                    EXPECT_TRUE(reach->Excludes(position)) << kind << " at " << distance;
                }
            }
        }
    // Without a bag there is no centre, so Reach returns nothing instead of throwing. The caller
    // then goes on to Check, which raises the proper error.
    EXPECT_FALSE(Build(detector("radius_detector", 5))->Reach(nullptr)) << "no bag: the check says why";
}

// An "and" can hold only where its members hold, so the smallest bounding member is a valid bound
// for the whole. With radii 4 and 9 the result is 4.
TEST_F(RequirementsTest, AndReachesAsFarAsItsNearestMember) {
    const auto bag = Eyes({1, 2, 3});
    const auto reachOf = [&](const std::string& members) {
        return Build(R"({"type": "and", "requirements": [)" + members + "]}")->Reach(&bag);
    };
    const std::string near = R"({"type": "radius_detector", "x_position_argument": "x", "radius": 4})";
    const std::string far = R"({"type": "cone_detector", "x_position_argument": "x", "radius": 9, "angle": 90})";
    const std::string unbounded = R"({"type": "true"})";
    // The order is varied so that neither taking the first bounded member nor taking the last one
    // would pass, and a leading unbounded member must not cancel the bounds that follow.
    for (const auto& members : {near + "," + far, far + "," + near, unbounded + "," + far + "," + near}) {
        const auto reach = reachOf(members);
        ASSERT_TRUE(reach) << members;
        EXPECT_FLOAT_EQ(reach->radius, 4.0f) << members;
        // The descriptions name no y or z argument, so these stay 0 although the bag holds 2 and
        // 3.
        EXPECT_EQ(reach->centre, engine::Vector3(1, 0, 0)) << "only x is read from the bag";
    }
    // An empty result means that no entity may be skipped. It is the required answer wherever a
    // requirement could hold at any distance.
    EXPECT_FALSE(reachOf(unbounded)) << "a member that does not bound the entity bounds nothing";
    EXPECT_FALSE(reachOf("")) << "an empty list holds everywhere";
    EXPECT_FALSE(Build(R"({"type": "not", "requirement": )" + near + "}")->Reach(&bag)) << "not: the outside holds";
}

// The two absences are told apart: a missing bag gives NullReferenceError even though no position
// argument is named, and an entity without "position" gives KeyNotFoundError.
TEST_F(RequirementsTest, DetectorsNeedABagAndAPosition) {
    for (const char* json : {R"({"type": "radius_detector", "radius": 5})", R"({"type": "cone_detector", "radius": 5})"}) {
        const auto bag = Eyes({0, 0, 0});
        EXPECT_THROW(Check(json, At({0, 0, 0}).get()), engine::NullReferenceError) << json;
        Entity nowhere("nowhere");
        EXPECT_THROW(Check(json, &nowhere, &bag), engine::KeyNotFoundError) << json;
    }
}

// The threshold is held as a float and widened for the comparison: 0.1 becomes
// 0.10000000149011612. A stored double of 0.1 is therefore slightly too small and fails, while the
// widened value itself holds. Keeping the threshold as a double would flip the first case.
TEST_F(RequirementsTest, ResourceThresholdCarriesFloatRounding) {
    const auto requirement = Build(R"({"type": "resource", "resource": "gold", "amount": 0.1})");
    const std::vector<std::pair<double, bool>> cases = {
        {0.1, false}, {0.10000000149011612, true}, {0.2, true}, {0.0, false}};
    for (const auto& [amount, holds] : cases) {
        auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}})",
                                 R"({"gold": {"amount": )" + ToText(RawValue(amount)) + "}}");
        EXPECT_EQ(requirement->Check(entity.get(), nullptr), holds) << amount;
    }
}

// Only "max_amount" decides in these cases, and strictly: 2.9 holds although adding the 1 from
// "amount" would go past 3, and 0 holds although it is below that 1.
TEST_F(RequirementsTest, ExpiringResourceNeedsRoomUnderTheCap) {
    const auto requirement = Build(R"({"type": "expiring_resource", "resource": "daily", "amount": 1, "max_amount": 3})");
    for (const auto& [amount, holds] : std::vector<std::pair<double, bool>>{{2.9, true}, {3, false}, {0, true}}) {
        // The clock equals the saved ts, so both lie in the same period and the saved amount is
        // not reset before it is compared.
        clock->now = 100;
        auto entity = MakeEntity(R"({"daily": {"type": "expiring_resource", "period": 86400}})",
                                 R"({"daily": {"ts": 100, "amount": )" + ToText(RawValue(amount)) + "}}");
        EXPECT_EQ(requirement->Check(entity.get(), nullptr), holds) << amount;
    }
    // The id exists but belongs to a static resource, so the typed lookup fails with a cast error
    // instead of answering false.
    auto wrongKind = MakeEntity(R"({"daily": {"type": "static_resource"}})");
    EXPECT_THROW(requirement->Check(wrongKind.get(), nullptr), engine::InvalidCastError);
}

// Level numbers are the level index plus one: with no experience the index is 0, which already
// satisfies level 1. Level 0 asks for less than the start and holds too.
TEST_F(RequirementsTest, LevelCountsFromOne) {
    auto entity = MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single"},
        "levels": [{"experience": 100}, {"experience": 300}, {"experience": 600}, {"experience": 601}]}})",
                             R"({"experience": {"experience": 0}})");
    EXPECT_TRUE(Check(R"({"type": "level", "level": 0})", entity.get()));
    EXPECT_TRUE(Check(R"({"type": "level", "level": 1})", entity.get()));
    EXPECT_FALSE(Check(R"({"type": "level", "level": 2})", entity.get()));

    // At 300 the first threshold above the experience is 600, at index 2, which makes this level
    // 3: a threshold counts as passed once it is reached.
    auto third = MakeEntity(R"({"experience": {"type": "experience", "modifier": {"type": "single"},
        "levels": [{"experience": 100}, {"experience": 300}, {"experience": 600}, {"experience": 601}]}})",
                            R"({"experience": {"experience": 300}})");
    EXPECT_TRUE(Check(R"({"type": "level", "level": 3})", third.get()));
    EXPECT_FALSE(Check(R"({"type": "level", "level": 4})", third.get()));
}

// These kinds read the collection stored under "stats", the name given to MakeEntity as its last
// argument. Both threshold kinds accept equality: a speed of 4 satisfies 4.
TEST_F(RequirementsTest, StatKindsReadTheStats) {
    auto character = MakeEntity(R"({"health": {"type": "limited_resource", "max_amount": 100},
        "speed": {"type": "static_resource"}})",
                                R"({"health": {"amount": 120, "boost": 20}, "speed": {"amount": 4}})", "stats");
    // "stat" names its stat under "resource"; the other two under "stat".
    EXPECT_TRUE(Check(R"({"type": "stat", "resource": "speed", "amount": {"type": "single", "amount": 4}})", character.get()));
    EXPECT_FALSE(Check(R"({"type": "stat", "resource": "speed", "amount": {"type": "single", "amount": 4.5}})", character.get()));
    EXPECT_TRUE(Check(R"({"type": "character_stats", "stat": "speed", "amount": 4})", character.get()));
    EXPECT_FALSE(Check(R"({"type": "character_stats", "stat": "speed", "amount": 5})", character.get()));
    // The maximum includes the boost: 100 + 20 = 120, which is the amount held. One less, 119, is
    // no longer full although it is still above the unboosted 100.
    EXPECT_TRUE(Check(R"({"type": "stat_max", "stat": "health"})", character.get()));
    character->Get<IResourceCollection>("stats")->operator[]("health").SetAmount(119);
    EXPECT_FALSE(Check(R"({"type": "stat_max", "stat": "health"})", character.get()));
    // A static resource has no maximum, so this is a cast error; an unknown stat id is a missing
    // key.
    EXPECT_THROW(Check(R"({"type": "stat_max", "stat": "speed"})", character.get()), engine::InvalidCastError);
    EXPECT_THROW(Check(R"({"type": "character_stats", "stat": "armor"})", character.get()), engine::KeyNotFoundError);
}

// The inner requirement is asked about the entity stored under the player's "character" property,
// not about the player, who has no "stats" here at all.
TEST_F(RequirementsTest, PlayerCharacterChecksTheBattleCharacter) {
    auto player = std::make_shared<Entity>("player");
    auto character = MakeEntity(R"({"health": {"type": "limited_resource", "max_amount": 100}})",
                                R"({"health": {"amount": 100}})", "stats");
    player->AddProperty("character", std::static_pointer_cast<IEntity>(character));
    EXPECT_TRUE(Check(R"({"type": "player_character", "requirement": {"type": "stat_max", "stat": "health"}})", player.get()));
    // The battle character has no "character" of its own. The lookup fails even though the inner
    // "true" would not need an entity.
    EXPECT_THROW(Check(R"({"type": "player_character", "requirement": {"type": "true"}})", character.get()),
                 engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "player_character"})"), engine::KeyNotFoundError);
}

// A check holds when the drawn value is at most the probability, so 0.5 passes for 0.5 and the
// slightly larger value fails. Drawing twice in one check, or not at all, would shift the answers
// that follow.
TEST_F(RequirementsTest, ProbabilityTakesOneDrawPerCheck) {
    // While this object lives, draws come from the queued values in the order they were pushed,
    // and a draw from the empty queue throws.
    engine::ScopedRandomScript script;
    const auto half = Build(R"({"type": "probability", "probability": 0.5})");
    script.Script().PushValue(0.5f);
    script.Script().PushValue(0.5000001f);
    EXPECT_TRUE(half->Check(nullptr, nullptr));
    EXPECT_FALSE(half->Check(nullptr, nullptr));
    EXPECT_ANY_THROW(half->Check(nullptr, nullptr)) << "a third check takes a third draw";

    // A missing "probability" means 0. As the comparison includes equality, a draw of exactly 0
    // still holds; any larger draw fails.
    script.Script().PushValue(0.0f);
    script.Script().PushValue(0.01f);
    const auto never = Build(R"({"type": "probability"})");
    EXPECT_TRUE(never->Check(nullptr, nullptr));
    EXPECT_FALSE(never->Check(nullptr, nullptr));
    script.Script().PushValue(1.0f);
    EXPECT_TRUE(Check(R"({"type": "probability", "probability": 1})"));
}

// Enables a single placement, so the test can tell whether the id from the description reaches the
// service.
class FakeAds final : public IAdsAvailability {
public:
    bool CheckEnable(const std::string& placementId) const override { return placementId == "rewarded_chest"; }
};

TEST_F(RequirementsTest, EnvironmentKinds) {
    EXPECT_TRUE(Check(R"({"type": "platform", "platform": "android"})"));
    // Platform names are compared case-sensitively, and a description without one does not match.
    EXPECT_FALSE(Check(R"({"type": "platform", "platform": "Android"})"));
    EXPECT_FALSE(Check(R"({"type": "platform"})"));

    const auto ad = Build(R"({"type": "ad_enable", "placement_id": "rewarded_chest"})");
    // The same instance throws first and answers after SetAds, so the service has to be looked up
    // at each check and not stored at build time. The test relies on starting with no ads service
    // installed.
    EXPECT_THROW(ad->Check(nullptr, nullptr), engine::InvalidOperationError);
    RuleServices::SetAds(std::make_shared<FakeAds>());
    EXPECT_TRUE(ad->Check(nullptr, nullptr));
    EXPECT_FALSE(Check(R"({"type": "ad_enable", "placement_id": "other"})"));
}

// Tells the failures apart: an entity without the needed collection, or a collection without the
// id, gives KeyNotFoundError, while "resource" with no entity gives NullReferenceError. The last
// two lines fail while building, before there is anything to check.
TEST_F(RequirementsTest, MissingModelsFail) {
    const Entity bare("bare");
    EXPECT_THROW(Check(R"({"type": "resource", "resource": "gold"})", &bare), engine::KeyNotFoundError);
    EXPECT_THROW(Check(R"({"type": "stat_max", "stat": "health"})", &bare), engine::KeyNotFoundError);
    EXPECT_THROW(Check(R"({"type": "resource", "resource": "gold"})"), engine::NullReferenceError);
    auto entity = MakeEntity(R"({"gold": {"type": "static_resource"}})");
    EXPECT_THROW(Check(R"({"type": "resource", "resource": "gems"})", entity.get()), engine::KeyNotFoundError);
    EXPECT_THROW(Check(R"({"type": "level"})", entity.get()), engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "not"})"), engine::KeyNotFoundError);
    EXPECT_THROW(Build(R"({"type": "nonsense"})"), engine::KeyNotFoundError);
}

// A building chest's unlock asks its requirement with no entity: every kind that reads the entity
// answers false instead of reading through it.
TEST_F(RequirementsTest, KindsThatReadTheEntityAnswerFalseWithoutOne) {
    // "resource" is not in this list because it behaves differently: MissingModelsFail expects it
    // to throw without an entity.
    for (const char* json : {
             R"({"type": "state", "state": "hidden"})",
             R"({"type": "contain_state", "state": "hidden"})",
             R"({"type": "level", "level": 1})",
             R"({"type": "stat", "stat": "health", "amount": {"type": "single", "value": 0}})",
             R"({"type": "character_stats", "stat": "health", "amount": 0})",
             R"({"type": "stat_max", "stat": "health"})",
             R"({"type": "cooldown_resource", "resource": "daily"})",
             R"({"type": "first_enter_elapsed_time", "time": 0})",
             R"({"type": "expiring_resource", "resource": "daily", "amount": 1, "max_amount": 3})",
             R"({"type": "gathering_tool", "tool_tag": "axe"})",
             R"({"type": "in_bush"})",
             R"({"type": "last_hit_avatar", "avatar": "bot"})",
             R"({"type": "player_character", "requirement": {"type": "true"}})",
             R"({"type": "radius_detector", "x_position_argument": "x", "y_position_argument": "y",
                 "z_position_argument": "z", "radius": 5})",
         }) {
        // A real bag is passed so that the detector's error for a missing bag cannot get in the
        // way of its answer for a missing entity.
        const auto bag = Eyes({0, 0, 0});
        EXPECT_FALSE(Build(json)->Check(nullptr, &bag)) << json;
    }
}


}  // namespace

namespace {

using namespace rules_test;

// A bare state map that a test fills through the public member. Activate and Deactivate do
// nothing, so a test has to activate the state object itself.
class FakeStates final : public IStates {
public:
    engine::Event<IStates&>& Changed() override { return _changed; }
    const StateMap& Values() const override { return values; }
    void Activate(const std::string&) override {}
    void Deactivate(const std::string&) override {}
    StateMap values;

private:
    engine::Event<IStates&> _changed;
};

class StateRequirementsTest : public RulesTest {};

// The state is present but saved as not activated: "contain_state" is content with the id, while
// "state" also wants it active and turns true only after Activate.
TEST_F(StateRequirementsTest, StateNeedsActivationContainStateOnlyTheId) {
    Entity character("bot");
    auto states = character.AddProperty("states", std::make_shared<FakeStates>());
    const auto description = std::make_shared<const StateDescription>("hidden", Node(R"({"type": "simple"})"));
    states->values.Set("hidden", std::make_shared<SimpleState>(&character, description, Node(R"({"activated": false})")));

    const auto state = BuildTyped<IRequirement>(Node(R"({"type": "state", "state": "hidden"})"));
    const auto contains = BuildTyped<IRequirement>(Node(R"({"type": "contain_state", "state": "hidden"})"));
    EXPECT_FALSE(state->Check(&character, nullptr));
    EXPECT_TRUE(contains->Check(&character, nullptr));
    states->values.At("hidden")->Activate(&character);
    EXPECT_TRUE(state->Check(&character, nullptr));

    // For an id that is not in the map "contain_state" answers false, but "state" throws, because
    // it needs the state object to ask whether it is active.
    EXPECT_FALSE(BuildTyped<IRequirement>(Node(R"({"type": "contain_state", "state": "angry"})"))->Check(&character, nullptr));
    EXPECT_THROW(BuildTyped<IRequirement>(Node(R"({"type": "state", "state": "angry"})"))->Check(&character, nullptr),
                 engine::KeyNotFoundError);
    const Entity bare("bare");
    EXPECT_THROW(state->Check(&bare, nullptr), engine::KeyNotFoundError);
}

}  // namespace
