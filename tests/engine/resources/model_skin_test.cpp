/*
 * Parses small glTF documents built in memory and checks the skins, weights, bind poses, bone
 * curves and events that come out. SkinnedDocument packs its arrays into one buffer and writes the
 * JSON around it. A test takes that text as it is, changes the document's two public strings
 * before calling Text, or swaps a piece of the finished text with Replaced. glTF is right-handed
 * and the engine left-handed, so the expected values have x mirrored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/resources/model.h"

using namespace engine;

namespace {

// One triangle skinned to two bones, a skin with its inverse bind matrices and one animation that
// moves and turns the second bone.
struct SkinnedDocument {
    SkinnedDocument() {
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::uint16_t joints[12] = {0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        // The second vertex's only weight is 2, so it has to scale to 1 as well.
        const float weights[12] = {1, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};  // the first vertex's sum 2
        float inverse[32] = {};
        // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, so this writes two identity
        // matrices.
        for (int m = 0; m < 2; ++m)
            for (int d = 0; d < 4; ++d) inverse[m * 16 + d * 5] = 1;
        // Matrices are stored column by column, so element 12 is the x of the translation.
        inverse[16 + 12] = -3;  // the second bone sits at x = 3
        const float times[2] = {0, 2};
        const float moves[6] = {3, 0, 0, 3, 1, 0};
        // glTF quaternions have w last: no turn at first, then a quarter turn about y at 2 s.
        const float turns[8] = {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f};
        // Notes where the array starts before adding it. The order of the calls below numbers the
        // buffer views 0 to 6, which the accessors in Text rely on. The sizes are multiples of
        // four, so the floats stay aligned without padding: the offsets are 0, 36, 60, 108, 236,
        // 244 and 268.
        const auto add = [&](const void* data, std::size_t size) {
            offsets.push_back(bytes.size());
            const auto* p = static_cast<const std::uint8_t*>(data);
            bytes.insert(bytes.end(), p, p + size);
        };
        add(positions, sizeof positions);
        add(joints, sizeof joints);
        add(weights, sizeof weights);
        add(inverse, sizeof inverse);
        add(times, sizeof times);
        add(moves, sizeof moves);
        add(turns, sizeof turns);
    }

    // `extras` is put in front of "samplers", so unless it is empty it must end in a comma.
    // `interpolation` goes to the first sampler only, and the second leaves it out, which in glTF
    // means linear.
    std::string Text() const {
        std::string views;
        // The byte sizes of the arrays in the order they were added. Changing an array means
        // changing its size here and its accessor's count below.
        const std::size_t sizes[] = {36, 24, 48, 128, 8, 24, 32};
        for (std::size_t i = 0; i < 7; ++i)
            views += std::string(i ? "," : "") + R"({"buffer":0,"byteOffset":)" + std::to_string(offsets[i]) +
                     R"(,"byteLength":)" + std::to_string(sizes[i]) + "}";
        return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,2]}],
"nodes":[{"name":"Hips","children":[1]},{"name":"Hand","translation":[3,0,0]},{"name":"Body","mesh":0,"skin":0}],
"meshes":[{"name":"Body","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"mode":4}]}],
"skins":[{"joints":[0,1],"inverseBindMatrices":3}],
"animations":[{"name":"wave",)" + extras + R"("samplers":[{"input":4,"output":5,"interpolation":")" + interpolation + R"("},{"input":4,"output":6}],
  "channels":[{"sampler":0,"target":{"node":1,"path":"translation"}},{"sampler":1,"target":{"node":1,"path":"rotation"}}]}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
             {"bufferView":1,"componentType":5123,"count":3,"type":"VEC4"},
             {"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"},
             {"bufferView":3,"componentType":5126,"count":2,"type":"MAT4"},
             {"bufferView":4,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[2]},
             {"bufferView":5,"componentType":5126,"count":2,"type":"VEC3"},
             {"bufferView":6,"componentType":5126,"count":2,"type":"VEC4"}],
"bufferViews":[)" + views + R"(],
"buffers":[{"byteLength":)" + std::to_string(bytes.size()) + R"(,"uri":"data:application/octet-stream;base64,)" +
               Base64::Encode(bytes) + R"("}]})";
    }

    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> offsets;
    std::string interpolation = "LINEAR";
    std::string extras;
};

// Changes the first match only. A piece that is not found fails the test, since the case would
// otherwise go on with an unbroken document.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ModelSkin, ReadsWeightsBindPosesAndBoneCurvesMirrored) {
    const auto model = Model::Parse(SkinnedDocument().Text(), "skinned");
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{0, 1}));
    EXPECT_EQ(model->nodes[2].skin, 0);
    const auto& mesh = *model->meshes[0].mesh;
    ASSERT_TRUE(mesh.IsSkinned());
    EXPECT_EQ(mesh.BoneWeights()[0].bone[1], 1);
    // The first vertex has weights 1 and 1 on its two bones, sum 2, so each becomes 0.5.
    EXPECT_FLOAT_EQ(mesh.BoneWeights()[0].weight[0], 0.5f) << "scaled to sum 1";
    EXPECT_FLOAT_EQ(mesh.BoneWeights()[1].weight[0], 1.0f);
    ASSERT_EQ(mesh.BindPoses().size(), 2u);
    // The bone at glTF x = 3 sits at x = -3 in our world: its inverse bind moves +3.
    EXPECT_FLOAT_EQ(mesh.BindPoses()[1][3][0], 3.0f);
    EXPECT_NO_THROW(mesh.CheckDrawable());

    ASSERT_EQ(model->animations.size(), 1u);
    const auto& clip = *model->animations[0];
    EXPECT_EQ(clip.Name(), "wave");
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);
    const auto& hand = clip.BoneCurves().at("Hand");
    // At 1 s the hand is half-way between (3, 0, 0) and (3, 1, 0), and mirroring turns x = 3 into
    // -3. Curves are looked up by the node's name.
    EXPECT_EQ(*hand.Position(1.0f), Vector3(-3, 0.5f, 0));
    const Vector3 forward = *hand.Rotation(2.0f) * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f) << "a quarter turn about y turns the other way mirrored";
    EXPECT_TRUE(clip.Events().empty());
}

// The later event is listed first in the JSON, so the order seen here comes from sorting.
// Parameters an event leaves out stay at zero.
TEST(ModelSkin, AnAnimationsExtrasListItsEventsWhichComeInTimeOrder) {
    SkinnedDocument d;
    d.extras = R"("extras":{"loop":false,"events":[{"time":1.5,"function":"Off","float":0.25},
        {"time":0.5,"function":"On","int":3,"string":"blade"}]},)";
    const auto model = Model::Parse(d.Text(), "evented");
    const auto& clip = *model->animations.at(0);
    EXPECT_FALSE(clip.IsLooping());
    ASSERT_EQ(clip.Events().size(), 2u);
    const auto& on = clip.Events()[0];
    EXPECT_EQ(on.function, "On");
    EXPECT_FLOAT_EQ(on.time, 0.5f);
    EXPECT_EQ(on.intParameter, 3);
    EXPECT_EQ(on.stringParameter, "blade");
    const auto& off = clip.Events()[1];
    EXPECT_EQ(off.function, "Off");
    EXPECT_FLOAT_EQ(off.floatParameter, 0.25f);
    EXPECT_EQ(off.intParameter, 0);
}

TEST(ModelSkin, MalformedSkinsAndAnimationsAreRefused) {
    SkinnedDocument d;
    const std::string good = d.Text();
    struct Case {
        const char* what;
        std::string text;
    };
    SkinnedDocument cubic;
    cubic.interpolation = "CUBICSPLINE";
    // A case breaks one thing and leaves the rest readable. For the bone past the skin both the
    // joints and the matrices are cut to one, so that those two still agree and only the vertices'
    // use of joint 1 is left to refuse.
    std::vector<Case> cases = {
        {"joints without weights", Replaced(good, R"(,"WEIGHTS_0":2)", "")},
        {"a joint that is no node", Replaced(good, R"("joints":[0,1])", R"("joints":[0,9])")},
        {"fewer bind matrices than joints", Replaced(good, R"("count":2,"type":"MAT4")", R"("count":1,"type":"MAT4")")},
        {"a skin that does not exist", Replaced(good, R"("mesh":0,"skin":0)", R"("mesh":0,"skin":4)")},
        {"a weight on a bone past the skin",
         Replaced(Replaced(good, R"("joints":[0,1])", R"("joints":[0])"), R"("count":2,"type":"MAT4")",
                  R"("count":1,"type":"MAT4")")},
        {"a channel on no node", Replaced(good, R"({"node":1,"path":"rotation"})", R"({"node":7,"path":"rotation"})")},
        {"cubic spline keys", cubic.Text()},
    };
    const std::pair<const char*, const char*> events[] = {
        {"events that are no list", R"({"time":1})"},
        {"an event without a function", R"([{"time":1}])"},
        {"an event without a time", R"([{"function":"On"}])"},
        {"an event past the clip's end", R"([{"time":3,"function":"On"}])"},
        {"an event whose float is text", R"([{"time":1,"function":"On","float":"x"}])"},
    };
    for (const auto& [what, list] : events) {
        SkinnedDocument e;
        // Closes the extras object and adds the comma that Text needs before "samplers".
        e.extras = std::string(R"("extras":{"events":)") + list + "},";
        cases.push_back({what, e.Text()});
    }
    // A refusal must be a FormatError that carries the name given to Parse. Other exceptions are
    // caught as well and reported with their case, so one wrong error does not keep the later
    // cases from running.
    for (const auto& c : cases) {
        try {
            Model::Parse(c.text, "broken");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos) << c.what << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << " threw " << e.what();
        }
    }
}

}  // namespace
