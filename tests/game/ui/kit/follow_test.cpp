/*
 * Checks the widgets and objects that track something else: edge arrows, widgets placed over world
 * points, pose followers, frozen transforms and the map border. The pointer fixture joins an
 * overlay canvas to a top-down camera, so world positions become pixels that can be worked out by
 * hand. A test moves the target, steps one frame and reads where the follower ended up; after a
 * stop it moves the target again to show that the link is cut. The border and line tests call the
 * geometry directly with small shapes.
 */
#include <array>
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/camera_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ui/kit/follow_pointer.h"
#include "game/ui/kit/follow_ui.h"
#include "game/ui/kit/map_border.h"
#include "kit_fixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The corners are listed in order around the square, so neighbours form its edges. The offset
// pulls the crossing inwards: 2 * 0.7071 = 1.414 moves y from -10 to about -8.586. A segment that
// ends inside crosses nothing and gives nullopt.
TEST(LineRectIntersection, FindsTheFirstCrossingFromTheStart) {
    const std::array<Vector2, 4> square{Vector2(-10, -10), Vector2(-10, 10), Vector2(10, 10), Vector2(10, -10)};
    EXPECT_EQ(game::LineRectIntersection({0, 0}, {30, 0}, square, 0.0f), Vector2(10, 0));
    EXPECT_EQ(game::LineRectIntersection({0, 0}, {0, -30}, square, 2.0f)->y, -10.0f + 2.0f * std::sqrt(0.5f));
    EXPECT_EQ(game::LineRectIntersection({0, 0}, {5, 5}, square, 0.0f), std::nullopt) << "inside: no crossing";
    // This segment crosses both x = -10 and x = 10; the crossing nearer its start is the result.
    EXPECT_EQ(game::LineRectIntersection({-30, 0}, {30, 0}, square, 0.0f), Vector2(-10, 0));
}

// A world camera 20 m above the ground looking straight down (screen up is +z), an overlay HUD of
// 1280x720 and a border area that fills it.
struct Pointers : ::testing::Test {
    Pointers() {
        engine::GameObject& hud = kit.world.CreateGameObject("Hud");
        canvas = &hud.AddComponent<engine::Canvas>();
        canvas->SetScreenSize({1280, 720});
        engine::GameObject& border = kit.world.CreateGameObject("Border", &hud.GetTransform());
        engine::RectTransform::Of(border).Stretch();
        camera.targetSize = {1280, 720};
        // A half-height of 10 shows 20 units over 720 pixels, or 36 pixels a unit. The visible
        // ground therefore reaches 10 units from the centre in z and about 17.8 in x; the tests
        // pick targets on either side of those limits.
        camera.camera = engine::CameraData::Orthographic(10.0f, 1280.0f / 720.0f, 0.1f, 100.0f, {0, 20, 0},
                                                         glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)));
        engine::GameObject& root = kit.world.CreateGameObject("Arrow", &hud.GetTransform());
        engine::GameObject& icon = kit.world.CreateGameObject("Icon", &root.GetTransform());
        image = &icon.AddComponent<engine::Image>();
        pointer = &root.AddComponent<game::FollowPointer>();
        pointer->RootTransform = root;
        pointer->PointerTransform = icon;
        pointer->PointerIcon = *image;
        pointer->BorderRect = border;
        pointer->BorderOffset = 0.0f;
        // The transforms, icon, border and offset are set before Init, which adds the canvas and
        // camera needed to turn world points into canvas points.
        pointer->Init(*canvas, camera);
        target = &kit.world.CreateGameObject("Chest");
    }
    KitWorld kit;
    engine::Canvas* canvas = nullptr;
    engine::UiCamera camera;
    engine::Image* image = nullptr;
    game::FollowPointer* pointer = nullptr;
    engine::GameObject* target = nullptr;
};

TEST_F(Pointers, TheArrowHidesInsideTheFootprintAndPointsOutFromItsEdge) {
    // No frame has run yet, so the hidden icon and its place 60 units below the root come from the
    // setup alone. When the root turns to point right, that offset turns with it and puts the icon
    // 60 units in from the right edge.
    EXPECT_FALSE(image->Enabled()) << "arrows start hidden";
    EXPECT_EQ(image->GetTransform().LocalPosition(), Vector3(0, -60, 0));
    target->GetTransform().SetPosition({5, 0, 3});
    pointer->Follow(target->GetTransform(), true);
    kit.Frame();
    EXPECT_FALSE(pointer->IsActive());
    // 40 lies beyond the 17.8 units visible to the right, so the arrow moves to the edge. Its
    // local position is measured from the screen centre, hence 640 and not 1280.
    target->GetTransform().SetPosition({40, 0, 0});
    kit.Frame();
    ASSERT_TRUE(pointer->IsActive());
    EXPECT_TRUE(image->Enabled());
    const Vector3 at = pointer->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, 640.0f, 1e-2f) << "on the right edge of the screen";
    EXPECT_NEAR(at.y, 0.0f, 1e-2f);
    const Vector3 tip = pointer->GetTransform().Rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(tip.x, 1.0f, 1e-5f) << "turned 360 - 90 degrees about z, its tip points at the target";
    EXPECT_NEAR(tip.y, 0.0f, 1e-5f);
    // On the ground -z is down the screen, so the arrow goes to the bottom edge at -360.
    target->GetTransform().SetPosition({0, 0, -30});
    kit.Frame();
    EXPECT_NEAR(pointer->GetTransform().LocalPosition().y, -360.0f, 1e-2f);
    target->GetTransform().SetPosition({1, 0, 1});
    kit.Frame();
    EXPECT_FALSE(image->Enabled());
    pointer->Stop();
    target->GetTransform().SetPosition({40, 0, 0});
    kit.Frame();
    EXPECT_FALSE(pointer->IsActive()) << "a stopped arrow no longer follows";
}

// FollowUi moves its widget when a frame is stepped: 5 units up the screen is 360 + 5 * 36 = 540
// pixels. It also sets local z to 1000, where FollowPoint leaves 0.
TEST_F(Pointers, FollowersPlaceWidgetsOverWorldPointsInTheLateStep) {
    engine::GameObject& bar = kit.world.CreateGameObject("Bar", &canvas->GetTransform());
    auto& follow = bar.AddComponent<game::FollowUi>();
    follow.Init(*canvas, camera);
    follow.Follow(target->GetTransform());
    target->GetTransform().SetPosition({0, 0, 5});
    kit.Frame();
    EXPECT_NEAR(bar.GetTransform().Position().y, 360.0f + 5 * 36.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalPosition().z, 1000.0f);
    follow.Stop();
    target->GetTransform().SetPosition({0, 0, 0});
    kit.Frame();
    // The target went back to the origin, but the stopped widget keeps its last place.
    EXPECT_NEAR(bar.GetTransform().Position().y, 360.0f + 5 * 36.0f, 1e-3f);
    engine::GameObject& mark = kit.world.CreateGameObject("Mark", &canvas->GetTransform());
    auto& point = mark.AddComponent<game::FollowPoint>();
    point.Init(*canvas, camera);
    // FollowPoint places its widget inside SetPosition itself; no frame is needed before the
    // check.
    point.SetPosition({-10, 0, 0});
    EXPECT_NEAR(mark.GetTransform().Position().x, 640.0f - 360.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mark.GetTransform().LocalPosition().z, 0.0f);
}

// The hand's 90 degree turn about y carries the offset (0, 0, 1) to (1, 0, 0), so the torch stands
// at 2 + 1 = 3 in x. After ResetFollow the hand's next move no longer reaches it.
TEST(FollowObject, CopiesThePoseWithARotatedOffset) {
    KitWorld kit;
    engine::GameObject& hand = kit.world.CreateGameObject("Hand");
    auto& follower = kit.world.CreateGameObject("Torch").AddComponent<game::FollowObject>();
    follower.Target = hand;
    follower.Offset = {0, 0, 1};
    hand.GetTransform().SetPosition({2, 0, 0});
    hand.GetTransform().SetEulerAngles({0, 90, 0});
    kit.Frame();
    const Vector3 at = follower.GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    follower.ResetFollow();
    hand.GetTransform().SetPosition({9, 9, 9});
    kit.Frame();
    EXPECT_NEAR(follower.GetTransform().Position().x, 3.0f, 1e-5f);
}

// The position the object was built with is the one it is held at: the move to (7, 7, 7) is undone
// by the next frame. Scale is not flagged, so its change stays.
TEST(FreezeTransform, HoldsOnlyWhatIsFlagged) {
    KitWorld kit;
    engine::GameObject& shadow = kit.world.Instantiate(
        [](engine::GameObject& root) {
            root.GetTransform().SetPosition({1, 2, 3});
            auto& freeze = root.AddComponent<game::FreezeTransform>();
            freeze.Transform = root;
            freeze.FreezePosition = true;
        },
        "Shadow");
    shadow.GetTransform().SetPosition({7, 7, 7});
    shadow.GetTransform().SetLocalScale({2, 2, 2});
    kit.Frame();
    EXPECT_EQ(shadow.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(shadow.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

}  // namespace

namespace {

// The border works in x and z; y is height and must come back unchanged.
struct BorderCase {
    engine::Vector3 point;
    engine::Vector3 expected;
};

class MapBorders : public ::testing::TestWithParam<BorderCase> {};

TEST_P(MapBorders, PullPointsBackOntoTheBorder) {
    KitWorld kit;
    auto& border = kit.world.CreateGameObject("Map").AddComponent<game::MapBorder>();
    // A diamond of radius 10 around the origin.
    border.Polygon = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
    const engine::Vector3 got = border.GetPoint(GetParam().point);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-5f);
    EXPECT_NEAR(got.z, GetParam().expected.z, 1e-5f);
}

// Points outside move along z with x fixed. At x = 5 the upper edge is at z = 10 - 5 = 5, and at x
// = -4 the lower edge is at z = -(10 - 4) = -6. At x = 30 no edge lies on that line, so the point
// is returned as it came.
INSTANTIATE_TEST_SUITE_P(Diamond, MapBorders,
                         ::testing::Values(BorderCase{{2, 1, 3}, {2, 1, 3}},     // inside
                                           BorderCase{{5, 2, 9}, {5, 2, 5}},     // above: down onto the edge
                                           BorderCase{{-4, 0, -12}, {-4, 0, -6}},  // below: up onto it
                                           BorderCase{{30, 0, 4}, {30, 0, 4}}));  // the ray misses

}  // namespace
