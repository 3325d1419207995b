/*
 * Tests the load manager and its default and location screens on bare UI objects in a world
 * stepped by hand, with generated sprites in place of atlas files. The fixture wires the screens
 * to the manager; a test then calls Init with the host, shows and hides screens, reports progress
 * and steps time to watch the fades and the bar. The last test leaves the fixture aside and reads
 * the repository's own atlas folders.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/json/json.h"
#include "engine/localization/localization.h"
#include "engine/localization/term_binding.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/loading/loading_screens.h"
#include "tests/support/fixed_frames.h"

namespace {

struct Host : game::ILoadingHost {
    std::string AppVersion() const override { return "1"; }
    std::string PlayerUid() const override { return uid; }
    engine::RawNodePtr TipsRawData() const override { return tips; }
    // Empty until a test fills it, which the screens take as having no account yet.
    std::string uid;
    engine::RawNodePtr tips = engine::RawNode::Make();
};

// The loading screens of a first scene in a world stepped by hand.
struct Screens : ::testing::Test, test_support::FixedFrames {
    Screens() {
        auto& object = world.CreateGameObject("LoadingScreens");
        load = &object.AddComponent<game::LoadManager>();
        defaultScreen = &Build<game::LoadingScreenController>(object, "Default");
        location = &Build<game::LocationScreenController>(object, "Location");
        load->DefaultScreen = defaultScreen;
        load->LocationScreen = location;
        // Every atlas gets a "_Pixel" and GlobalMap also a "GUI_marker", so the total is the
        // number of atlases plus one. A sprite is named by its path, such as "UI/_Pixel", which
        // lets the tests tell equal names in different atlases apart.
        load->SetAtlasReader([](const std::string& atlas) {
            game::AtlasSprites sprites;
            const auto add = [&](const std::string& name) {
                sprites.emplace_back(name, std::make_shared<const engine::Sprite>(engine::Sprite{atlas + "/" + name}));
            };
            add("_Pixel");
            if (atlas == "GlobalMap") add("GUI_marker");
            return sprites;
        });
    }

    template <class T>
    T& Build(engine::GameObject& parent, const std::string& name) {
        auto& object = world.CreateGameObject(name, &parent.GetTransform());
        auto& screen = object.AddComponent<T>();
        // The component sits on the outer object and the visuals under this child, so switching
        // Root off hides the screen without switching off the object that runs it.
        screen.Root = &world.CreateGameObject("Root", &object.GetTransform());
        // The type of screen depends on T, so the compiler needs the word template to read
        // AddComponent as a member template.
        screen.CanvasGroup = &screen.Root->template AddComponent<engine::CanvasGroup>();
        auto& root = screen.Root->GetTransform();
        screen.ProgressImage = &world.CreateGameObject("Bar", &root).template AddComponent<engine::Image>();
        screen.VersionLabel = &world.CreateGameObject("Version", &root).template AddComponent<engine::Label>();
        screen.UidButton = &world.CreateGameObject("Uid", &root).template AddComponent<engine::Button>();
        return screen;
    }


    Host host;
    game::LoadManager* load = nullptr;
    game::LoadingScreenController* defaultScreen = nullptr;
    game::LocationScreenController* location = nullptr;
};

TEST_F(Screens, InitLoadsTheAtlasesSwitchesTheOtherScreensOffAndChoosesTheDefault) {
    load->Init(&host);
    EXPECT_EQ(load->CurrentScreen(), defaultScreen);
    EXPECT_FALSE(location->Root->ActiveSelf());
    EXPECT_TRUE(defaultScreen->Root->ActiveSelf());
    EXPECT_EQ(defaultScreen->VersionLabel->Text(), "Beta v.1");
    // A pixel of every atlas, and the map's marker.
    EXPECT_EQ(load->SpriteCount(), game::LoadManager::Atlases().size() + 1);
    // The same name in two atlases gives two paths.
    EXPECT_NE(load->GetSprite("UI/_Pixel"), load->GetSprite("Store/_Pixel"));
}

TEST_F(Screens, SpritesAreFoundByPathAndAnUnknownPathIsLogged) {
    load->Init(&host);
    std::vector<std::string> errors;
    // Collects error lines only. The earlier sink is put back further down, because this one
    // refers to a vector that ends with the test.
    const auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_EQ(load->GetSprite("UI/_Pixel")->name, "UI/_Pixel");
    EXPECT_EQ(load->GetSprite(""), nullptr);
    EXPECT_TRUE(errors.empty()) << "an empty path is silent";
    EXPECT_EQ(load->GetSprite("UI/nothing"), nullptr);
    engine::Log::SetSink(previous);
    EXPECT_EQ(errors, std::vector<std::string>{"sprite error load -> UI/nothing"});

    load->UnLoadAtlas("UI");
    EXPECT_EQ(load->GetSprite("GlobalMap/_Pixel")->name, "GlobalMap/_Pixel");
    // There was one sprite per atlas plus the marker. Unloading "UI" removes both "UI/_Pixel" and
    // "GlobalMap/GUI_marker", whose path has "UI" inside "GUI", and that leaves one fewer than the
    // number of atlases.
    EXPECT_EQ(load->SpriteCount(), game::LoadManager::Atlases().size() - 1)
        << "the marker's path merely contains \"UI\" and goes too";
}

TEST_F(Screens, TwoShowsShowOnceAndAHideReturnsToTheDefaultScreen) {
    load->Init(&host);
    load->SetLocationScreen();
    load->Show();
    EXPECT_TRUE(location->Root->ActiveSelf());
    // Set by hand so that the fade has a known start. A second Show that began the fade again
    // could then be told by a jump in alpha.
    location->CanvasGroup->SetAlpha(0);
    RunFor(0.2);
    const float alpha = location->CanvasGroup->Alpha();
    load->Show();
    EXPECT_FLOAT_EQ(location->CanvasGroup->Alpha(), alpha) << "the second show does nothing";
    load->Hide();
    // No screen is chosen here: Hide has already put the choice back to the default, so the
    // location screen has to be selected again before each use.
    load->Show();
    EXPECT_EQ(load->CurrentScreen(), defaultScreen);
    EXPECT_TRUE(defaultScreen->IsShow);
    EXPECT_FALSE(location->IsShow);
    // Long enough for both fades to end. The old screen's Root is switched off only when its fade
    // out is over, not at the moment of Hide.
    RunFor(1.0);
    EXPECT_FALSE(location->Root->ActiveSelf()) << "the location screen faded out";
    EXPECT_FLOAT_EQ(defaultScreen->CanvasGroup->Alpha(), 1.0f);
}

TEST_F(Screens, WithNoProgressReportedTheBarCreepsToNinetySevenPercentInAboutSeventyThreeSeconds) {
    load->Init(&host);
    load->Show();
    RunFor(72);
    EXPECT_LT(defaultScreen->Progress, game::LoadingScreenController::CreepLimit);
    EXPECT_GT(defaultScreen->Progress, 0.95f);
    RunFor(2);
    // The creep moves in steps and may end slightly to either side of the limit, hence the margin
    // here and the bound of 0.972 instead of 0.97 below.
    EXPECT_NEAR(defaultScreen->Progress, game::LoadingScreenController::CreepLimit, 0.0015);
    RunFor(10);
    EXPECT_LT(defaultScreen->Progress, 0.972f) << "the creep stops at 0.97";
    // Lower than the value the creep has reached, so the report is ignored; the 0.99 that follows
    // is higher and is taken at once.
    load->SetProgress(0.5f);
    EXPECT_GT(defaultScreen->Progress, 0.95f) << "reported progress only ever grows";
    load->SetProgress(0.99f);
    EXPECT_FLOAT_EQ(defaultScreen->Progress, 0.99f) << "reported progress passes the creep limit";
}

TEST_F(Screens, TheBarMovesAtMostThreeTimesTheFrameTimeAndAHideFillsIt) {
    load->Init(&host);
    load->Show();
    // Progress is the target and CurrentProgress is what the bar shows. At three times the frame
    // time the bar needs about 0.17 s to reach 0.5, so one frame covers just a part of the way and
    // the later second is ample.
    load->SetProgress(0.5f);
    Frame();
    EXPECT_NEAR(defaultScreen->CurrentProgress, 3 * Dt, 1e-5);
    EXPECT_FLOAT_EQ(defaultScreen->ProgressImage->FillAmount(), defaultScreen->CurrentProgress);
    RunFor(1.0);
    // Compared with Progress and not with 0.5, so the check holds even if the target has moved on
    // in the meantime.
    EXPECT_NEAR(defaultScreen->CurrentProgress, defaultScreen->Progress, 1e-5);
    load->Hide();
    // No frame is stepped after Hide, so the bar has to be filled by the call itself.
    EXPECT_FLOAT_EQ(defaultScreen->ProgressImage->FillAmount(), 1.0f);
    EXPECT_FALSE(defaultScreen->IsShow);
}

TEST_F(Screens, TheLocationScreenShowsATipAndCopesWithNone) {
    engine::Localization localization;
    auto& captionObject = world.CreateGameObject("Caption", &location->Root->GetTransform());
    auto& caption = captionObject.AddComponent<engine::LocalizedText>(localization);
    location->TipCaptionLocalize = &caption;
    location->Init(&host);
    location->Show();
    // -1 stands for no tip. The host's node is still empty here, and Show has to work all the
    // same.
    EXPECT_EQ(location->LastTip(), -1) << "no tips: the screen shows without one";

    // The second tip has no text, so the screen has to accept a tip with just a caption.
    host.tips = engine::Json::ParseNode(R"({"tips": [{"caption": "c0", "text": "t0"}, {"caption": "c1"}]})");
    location->Init(&host);
    location->Show();
    ASSERT_GE(location->LastTip(), 0);
    // The test does not fix which tip is picked, so the expected caption follows from the index: 0
    // gives "c0" and 1 gives "c1".
    EXPECT_EQ(caption.Term(), location->LastTip() == 0 ? "c0" : "c1");
}

TEST_F(Screens, TheUidButtonShowsTheAccountOnceThereIsOne) {
    load->Init(&host);
    defaultScreen->UidButton->OnClick.Raise();
    EXPECT_EQ(defaultScreen->VersionLabel->Text(), "Beta v.1");
    // Changed after Init and without calling it again, so the second click passes only if the
    // screen asks the host anew.
    host.uid = "1042";
    defaultScreen->UidButton->OnClick.Raise();
    EXPECT_EQ(defaultScreen->VersionLabel->Text(), "1042");
}

TEST(Atlases, TheRepositorysGeneratedSpritesAreReadWithTheirSizes) {
    const auto root = engine::AssetStore::DefaultRoot() / "atlases";
    for (const auto& atlas : game::LoadManager::Atlases()) {
        const auto sprites = game::ReadAtlasFolder(root, atlas);
        EXPECT_FALSE(sprites.empty()) << atlas;
        for (const auto& [name, sprite] : sprites) {
            EXPECT_EQ(sprite->name, atlas + "/" + name);
            EXPECT_GT(sprite->size.x, 0);
        }
    }
    const auto ui = game::ReadAtlasFolder(root, "UI");
    // The atlas is a sequence of pairs of name and sprite without a lookup by name, hence the
    // search. The assertion after it keeps the end iterator from being dereferenced.
    const auto pixel = std::find_if(ui.begin(), ui.end(), [](const auto& entry) { return entry.first == "_Pixel"; });
    ASSERT_NE(pixel, ui.end());
    EXPECT_EQ(pixel->second->size, engine::Vector2(1, 1));
}

}  // namespace
