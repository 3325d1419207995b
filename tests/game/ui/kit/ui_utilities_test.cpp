/*
 * Checks helpers for angles, digits, time texts, text clean-up, canvas positions, widget sizes and
 * layers against worked values. Many cases just call a static function and compare the result,
 * while the canvas, size and layer cases first build a world, because those helpers act on objects
 * in it. The time tests use terms that echo their four arguments, so the output shows both the
 * chosen term and its numbers. Layer names are global state, so the test that sets one also resets
 * them.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/camera_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "game/ui/kit/text_helper.h"
#include "game/ui/kit/ui_extensions.h"

namespace {

using game::CharExtensions;
using game::StringExtensionCanvasExtension;
using game::TextHelper;
using game::Vector2Extension;

struct AngleCase {
    engine::Vector2 direction;
    float degrees;
};

class Angles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angles, AreCompassDegrees) {
    EXPECT_FLOAT_EQ(Vector2Extension::Angle(GetParam().direction), GetParam().degrees);
}

// Angles run clockwise from up, (0, 1), and stay positive: left is 270, not -90. The last case
// guards the wrap, since atan2(-0.0, -1) is minus pi and has to come out as 180, not -180.
INSTANTIATE_TEST_SUITE_P(Compass, Angles,
                         ::testing::Values(AngleCase{{0, 1}, 0}, AngleCase{{1, 0}, 90}, AngleCase{{0, -1}, 180},
                                           AngleCase{{-1, 0}, 270}, AngleCase{{-1, 1}, 315},
                                           AngleCase{{-0.0f, -1}, 180}));

TEST(Vector2Extension, PlanesAndYaw) {
    // The 7 sits on the axis that must be left out; using it would move the result away from 45.
    EXPECT_FLOAT_EQ(Vector2Extension::AngleXZ({1, 7, 1}), 45.0f);
    EXPECT_FLOAT_EQ(Vector2Extension::AngleXY({1, 1, 7}), 45.0f);
    EXPECT_EQ(Vector2Extension::RotationVector({1, 5, 0}), engine::Vector3(0, 90, 0)) << "y is ignored";
}

TEST(CharExtensions, DigitsOnly) {
    EXPECT_EQ(CharExtensions::CharToInt(U'7'), 7);
    EXPECT_EQ(CharExtensions::CharToInt(U'0'), 0);
    EXPECT_EQ(CharExtensions::CharToInt(U'a'), -1);
    // The slash is the character just before 0, so it tests the lower edge of the digit range.
    EXPECT_EQ(CharExtensions::CharToInt(U'/'), -1);
}

// Terms that show which one was used and every value it was filled with.
struct TimeTexts : ::testing::Test {
    TimeTexts() {
        // The arguments are days, hours, minutes and seconds in that order, whichever term is
        // chosen.
        localization.AddTerms("English", {{"time_days", "[d {0} {1} {2} {3}]"},
                                          {"time_hours", "[h {0} {1} {2} {3}]"},
                                          {"time_minutes", "[m {0} {1} {2} {3}]"},
                                          {"time_seconds", "[s {0} {1} {2} {3}]"}});
    }
    engine::Localization localization;
};

TEST_F(TimeTexts, ParsTimeShowsTheTwoLargestUnits) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours and minutes get a term; the seconds
    // come third and get none, though both terms still receive the 5.
    EXPECT_EQ(TextHelper::ParsTime(3725, localization), "[h 0 1 2 5][m 0 1 2 5]");
    EXPECT_EQ(TextHelper::ParsTime(45, localization), "[s 0 0 0 45]");
    EXPECT_EQ(TextHelper::ParsTime(3600, localization), "[h 0 1 0 0]") << "no minutes term for 0 minutes";
    // The fraction is cut, not rounded: 120.9 counts as 120, which is 2 minutes and 0 seconds, and
    // the zero seconds get no term.
    EXPECT_EQ(TextHelper::ParsTime(120.9, localization), "[m 0 0 2 0]");
    EXPECT_EQ(TextHelper::ParsTime(90061, localization), "[d 1 1 1 1][h 1 1 1 1]");
    // Zero still gives the seconds term, so the text is not empty.
    EXPECT_EQ(TextHelper::ParsTime(0, localization), "[s 0 0 0 0]");
}

TEST(TextHelper, ParsTimeDigits) {
    EXPECT_EQ(TextHelper::ParsTimeDigits(65, false), "01:05");
    // The flag switches 65 seconds from minutes and seconds to hours and minutes, so the 5 seconds
    // disappear.
    EXPECT_EQ(TextHelper::ParsTimeDigits(65, true), "00:01");
    // With hours present the pair is hours and minutes even without the flag; with days, as in the
    // last case, it is days and hours.
    EXPECT_EQ(TextHelper::ParsTimeDigits(3725, false), "01:02");
    EXPECT_EQ(TextHelper::ParsTimeDigits(599, false), "09:59");
    EXPECT_EQ(TextHelper::ParsTimeDigits(2 * 86400 + 11 * 3600, false), "02:11");
}

TEST(TextHelper, CorrectStringAndName) {
    const auto font = engine::Font::Default();
    // Real control characters and a backslash followed by n are both removed with nothing put in
    // their place, so the tab leaves "theBold" joined while the plain space stays.
    EXPECT_EQ(TextHelper::CorrectString(*font, "Bob\\n the\tBold\r\n"), "Bob theBold");
    EXPECT_EQ(TextHelper::CorrectString(*font, "   "), "");
    EXPECT_EQ(TextHelper::CorrectString(*font, ""), "");
    // A name loses its inner spaces as well.
    EXPECT_EQ(TextHelper::CorrectName(*font, " Bob \\tthe Bold "), "BobtheBold");
    const std::string missing = TextHelper::CorrectString(*font, "a\U000E0001b");
    // The explicit length 3 is needed because a string built from the bare literal would end at
    // the zero character.
    EXPECT_EQ(missing, std::string("a\0b", 3)) << "a character the font lacks becomes U+0000";
    // The input is two backslashes and two n. Removing the inner pair joins the outer two into a
    // new match, which a single pass would leave behind.
    EXPECT_EQ(TextHelper::StringReplace("\\\\nn", "\\n"), "") << "removal repeats until none is left";
}

TEST(CanvasConversions, OverlayGivesScreenPixelsAndWorldSpaceGivesZero) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Canvas");
    auto& canvas = object.AddComponent<engine::Canvas>();
    engine::UiCamera camera;
    camera.targetSize = {800, 600};
    // Half the view height is 5 units for 300 pixels, so one unit is 60 pixels and the world
    // origin lands in the middle of the target.
    camera.camera = engine::CameraData::Orthographic(5.0f, 800.0f / 600.0f, 0.1f, 100.0f, {0, 0, -10},
                                                     engine::Quaternion(1, 0, 0, 0));
    const engine::Vector3 screen = StringExtensionCanvasExtension::PositionFromTransfToRectTransf(canvas, {0, 0, 0}, camera);
    EXPECT_FLOAT_EQ(screen.x, 400.0f);
    EXPECT_FLOAT_EQ(screen.y, 300.0f);
    // Depth is measured from the camera at z = -10 to the point at z = 0.
    EXPECT_FLOAT_EQ(screen.z, 10.0f);
    const engine::Vector3 up = StringExtensionCanvasExtension::PositionFromTransfToRectTransf(canvas, {0, 5, 0}, camera);
    EXPECT_FLOAT_EQ(up.y, 600.0f);
    canvas.SetRenderMode(engine::RenderMode::WorldSpace);
    EXPECT_EQ(StringExtensionCanvasExtension::PositionFromTransfToRectTransf(canvas, {1, 2, 3}, camera),
              engine::Vector3(0.0f));
}

TEST(CanvasConversions, ACameraCanvasPutsTheWidgetInItsPlaneUnderTheWorldPoint) {
    engine::World world;
    auto& canvas = world.CreateGameObject("Hud").AddComponent<engine::Canvas>();
    engine::UiCamera hudCamera;
    hudCamera.targetSize = {800, 600};
    hudCamera.camera = engine::CameraData::Perspective(60.0f, 800.0f / 600.0f, 0.1f, 500.0f, {0, 0, -50},
                                                       engine::Quaternion(1, 0, 0, 0));
    canvas.SetScreenSize({800, 600});
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(hudCamera);
    engine::UiCamera worldCamera;
    worldCamera.targetSize = {800, 600};
    worldCamera.camera = engine::CameraData::Orthographic(5.0f, 800.0f / 600.0f, 0.1f, 100.0f, {0, 0, -10},
                                                          engine::Quaternion(1, 0, 0, 0));
    const engine::Vector3 world3 = {2.5f, -1.25f, 0.0f};
    const engine::Vector3 placed = StringExtensionCanvasExtension::PositionFromTransfToRectTransf(canvas, world3, worldCamera);
    // Projecting the result back through the HUD camera checks it without working out the plane's
    // position: 400 + 150 = 550 across and 300 - 75 = 225 up.
    const engine::Vector2 seen = engine::RectTransform::WorldToScreenPoint(&hudCamera, placed);
    EXPECT_NEAR(seen.x, 400.0f + 2.5f * 60.0f, 1e-2f) << "the HUD camera sees it where the world camera sees the point";
    EXPECT_NEAR(seen.y, 300.0f - 1.25f * 60.0f, 1e-2f);
    EXPECT_NEAR(canvas.GetTransform().InverseTransformPoint(placed).z, 0.0f, 1e-3f) << "in the canvas plane";
}

TEST(CanvasConversions, SetSizeGrowsAroundThePivot) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Widget");
    auto& rect = engine::RectTransform::Of(object);
    rect.SetSizeDelta({100, 40});
    // The pivot is the top left corner, so extra width goes right and extra height goes down: the
    // lower edge drops by 60 - 40 = 20.
    rect.SetPivot({0.0f, 1.0f});
    const engine::Vector2 before = rect.OffsetMin();
    StringExtensionCanvasExtension::SetWidth(rect, 160);
    StringExtensionCanvasExtension::SetHeight(rect, 60);
    EXPECT_EQ(rect.Size(), engine::Vector2(160, 60));
    EXPECT_EQ(rect.OffsetMin(), before + engine::Vector2(0, -20)) << "the pivot's corner stays put";
}

TEST(GameObjectExtension, ChangeLayersReachesEveryDescendant) {
    engine::World world;
    engine::Layers::Set(9, "HudTest");
    engine::GameObject& root = world.CreateGameObject("Root");
    engine::GameObject& child = world.CreateGameObject("Child", &root.GetTransform());
    engine::GameObject& grandChild = world.CreateGameObject("GrandChild", &child.GetTransform());
    game::GameObjectExtension::ChangeLayers(root, "HudTest");
    EXPECT_EQ(root.Layer(), 9);
    EXPECT_EQ(grandChild.Layer(), 9);
    // An unknown name must leave the tree as it is, not write some invalid layer number into it.
    game::GameObjectExtension::ChangeLayers(root, "NoSuchLayer");
    EXPECT_EQ(child.Layer(), 9);
    // Undoes the global Set for later tests. EXPECT checks carry on after a failure, so this line
    // is still reached.
    engine::Layers::Reset();
}

}  // namespace
