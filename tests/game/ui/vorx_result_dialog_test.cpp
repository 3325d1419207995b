/*
 * Plays the battle result dialog frame by frame and checks what a player would see against what
 * the rank really holds. The fixture loads a small ladder of levels, builds the dialog on a canvas
 * and installs the process-wide tables and analytics. Each dialog test calls Start, which saves
 * the match into the rank at once, and then steps frames while the fixture records rows, name,
 * picture and bar. The recorded series show the presentation catching up with a rank that has
 * already changed. One last test checks the bar's fill formula without any dialog.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"
#include "game/core/content_requests.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/zone/rank.h"
#include "ui_fixture.h"

namespace game {
namespace {

// Drops every request and calls neither callback, so the tables can come only from the text the
// fixture loads.
class NoRequests final : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// Keeps category, action and label and drops the number, so a finished match reads as "battle end
// 7_0": kills, then place.
class CountingAnalytics final : public IRuleAnalytics {
public:
    void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                     std::int32_t) override {
        events.push_back(category + " " + action + " " + label);
    }
    std::vector<std::string> events;
};

// Ten opponents; r1 (kill 5, place 2) steps to r2 at 150; r3 is the top level, without a span.
constexpr const char* Ladder = R"({
    "ranks": {"vorx": {"start_level_id": "r1", "enemy_count": 10, "min_bp": 0, "max_bp": 100000, "levels": {
        "r1": {"left_bp": 0, "right_bp": 150, "next_rank": "r2", "kill_modificator": 5, "place_modificator": 2},
        "r2": {"left_bp": 150, "right_bp": 400, "next_rank": "r3", "kill_modificator": 5, "place_modificator": 3},
        "r3": {"left_bp": 400, "right_bp": 400, "kill_modificator": 5, "place_modificator": 3}}}},
    "ranks_view": {"vorx": {"levels": {
        "r1": {"name": "rank_r1", "image": "UI/rank_r1"},
        "r2": {"name": "rank_r2", "image": "UI/rank_r2"},
        "r3": {"name": "rank_r3", "image": "UI/rank_r3"}}}}})";

// The result dialog as the battle scene builds it, on an overlay canvas, over the fake game manager
// holding a rank of the ladder above.
struct VorxResultDialog : ::testing::Test {
    VorxResultDialog() {
        FactoryManager::Init();
        // The tables and the analytics are installed process-wide, so the destructor has to take
        // both out again; otherwise the next test could reach objects that died with this one.
        References::SetInstance(&references);
        const auto document = engine::Json::ParseNode(Ladder);
        // Tables the ladder does not mention go in as empty nodes, so the loaded text has every
        // key of TableKeys. The Contains check keeps the two rank tables from being overwritten.
        for (const auto& table : References::TableKeys())
            if (!document->Contains(table)) document->Set(table, engine::RawNode::Make());
        references.LoadFromText(engine::Json::Write(document));
        RuleServices::SetAnalytics(analytics);
        ui.manager.localization.AddTerms("English", {{"rank_r1", "Recruit"},
                                                     {"rank_r2", "Scout"},
                                                     {"rank_r3", "Ranger"},
                                                     {VorxRewardNotifyDialogContoller::PlaceTerm, "Place #{0}"}});
        ui.manager.localization.AddTerms("German", {{"rank_r1", "Rekrut"}, {"rank_r2", "Späher"}});
        ui.manager.localization.SetCurrentLanguage("English");
        engine::GameObject& canvasObject = ui.world.CreateGameObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
        host = &ui.world.CreateGameObject("Overlay", &canvasObject.GetTransform()).AddComponent<OverlayDialogsController>();
        DialogPrefabs::BuildVorxResultDialog(*host);
        // The host holds the dialog under a more general type; the cast gives the tests its
        // container, values and button.
        dialog = dynamic_cast<VorxRewardNotifyDialogContoller*>(host->VorxRewardNotifyDialogContoller);
        // This frame passes before Start, so the new objects are stepped once without a manager
        // and the frames a test counts come after it.
        ui.Frame();
    }
    ~VorxResultDialog() override {
        // The views go first, while the rank, the manager and the tables they use are still alive:
        // members are destroyed only after this body ends.
        host->Dispose();
        RuleServices::SetAnalytics(nullptr);
        References::SetInstance(nullptr);
    }

    // Takes the rank as saved before the match, and place as a count from 0 for the winner. The
    // manager must have the rank before Init, and the dialog its values before Show. When this
    // returns the match is already applied to the rank, though no frame has run.
    void Start(const char* saved, std::int32_t kills, std::int32_t place) {
        rank = std::make_unique<Rank>(engine::Json::ParseNode(saved), references.Ranks().At("vorx"));
        ui.manager.rank = rank.get();
        host->Init(ui.manager);
        dialog->SetValues(kills, place);
        dialog->Show();
    }

    // One frame, recording each row's amount while the row is shown.
    void Frame() {
        // Name, picture and fill are recorded on every frame, so one index means the same frame in
        // all three. The row amounts are recorded only while their row is visible, so their
        // indexes do not line up with those.
        ui.Frame();
        Record(dialog->Container.PlacePoints, place);
        Record(dialog->Container.KillPoints, kill);
        Record(dialog->Container.TotalPoints, total);
        names.push_back(RankName());
        pictures.push_back(dialog->Container.RankView->Container.RankImage->GetSprite()->name);
        fills.push_back(dialog->Container.RankView->Container.RankPoint->FillAmount());
    }
    static void Record(const VorxResultStatItemContainer& row, std::vector<int>& into) {
        // Skipping a hidden row keeps its list empty until it appears, which is how a test sees
        // that counting has not begun. The amount has to start with a number, or stoi throws.
        if (row.Root->ActiveSelf()) into.push_back(std::stoi(row.Amount->Text()));
    }
    std::string RankName() const { return dialog->Container.RankView->Container.RankName->Text(); }

    NoRequests requests;
    // Built from requests, which is therefore declared first and destroyed later.
    References references{requests, nullptr};
    std::shared_ptr<CountingAnalytics> analytics = std::make_shared<CountingAnalytics>();
    UiWorld ui;
    OverlayDialogsController* host = nullptr;
    VorxRewardNotifyDialogContoller* dialog = nullptr;
    std::unique_ptr<Rank> rank;
    std::vector<int> place, kill, total;
    std::vector<std::string> names, pictures;
    std::vector<float> fills;
};

// Counted up from 0 without a step back, ending on the target.
void ExpectCountUp(const std::vector<int>& shown, int target) {
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), target);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);
}

TEST_F(VorxResultDialog, AWinnerSeesThePlaceAndKillPointsCountedAndTheRankAppliedOnce) {
    // Seven kills at 5 give 35, and first place among ten opponents gives (10 - 0) * 2 = 20, so 20
    // saved points become 75.
    Start(R"({"battle_points": 20, "level": "r1"})", 7, 0);
    EXPECT_EQ(dialog->Container.PlaceLabel->Text(), "Place #1");
    EXPECT_EQ(rank->BattlePoints(), 75) << "applied at the start of the showing";
    EXPECT_EQ(analytics->events, std::vector<std::string>{"battle end 7_0"});
    EXPECT_FLOAT_EQ(dialog->Container.RankView->Container.RankPoint->FillAmount(), 20.0f / 150.0f)
        << "the bar starts at the points before the match";

    // 28 frames are about 0.93 seconds, just short of the delay. The 200 after them add about 6.7
    // seconds, enough for all three rows to finish.
    for (int i = 0; i < 28; ++i) Frame();
    EXPECT_TRUE(place.empty()) << "nothing is counted during the first second";
    for (int i = 0; i < 200; ++i) Frame();
    ExpectCountUp(place, 20);
    ExpectCountUp(kill, 35);
    ExpectCountUp(total, 55);
    EXPECT_FLOAT_EQ(fills.back(), 75.0f / 150.0f);
    EXPECT_EQ(names.back(), "Recruit");
    EXPECT_EQ(analytics->events.size(), 1u) << "the presentation does not apply the match again";
}

TEST_F(VorxResultDialog, APlayerWhoDiesWithThreeLeftSeesTheFourthPlace) {
    // Place 3 is shown as 3 + 1 and earns (10 - 3) * 2 = 14 points. No kills still gives a kill
    // row, which stays at 0.
    Start(R"({"battle_points": 0, "level": "r1"})", 0, 3);
    EXPECT_EQ(dialog->Container.PlaceLabel->Text(), "Place #4");
    for (int i = 0; i < 230; ++i) Frame();
    ExpectCountUp(place, 14);
    ExpectCountUp(kill, 0);
    EXPECT_EQ(rank->BattlePoints(), 14);
}

TEST_F(VorxResultDialog, TheNameSwitchesWhenTheMovingPointsPassTheNewLevel) {
    Start(R"({"battle_points": 120, "level": "r1"})", 10, 0);  // 120 + 20 + 50 = 190: r2 from 150
    // The rank is on r2 already while the view still says Recruit: the view follows the moving
    // points, not the rank's level.
    ASSERT_EQ(rank->Level()->Id(), "r2");
    EXPECT_EQ(RankName(), "Recruit");
    for (int i = 0; i < 230; ++i) Frame();
    const auto switched = std::find(names.begin(), names.end(), "Scout");
    ASSERT_NE(switched, names.end());
    const std::size_t at = static_cast<std::size_t>(switched - names.begin());
    // Guards the at - 1 lookups below, which would wrap around if the new name were there from the
    // first recorded frame.
    ASSERT_GT(at, 0u);
    // Just before, the old level's bar is nearly full; from then on the new one fills from its bottom.
    EXPECT_GT(fills[at - 1], 0.9f);
    EXPECT_LT(fills[at], 0.1f);
    // 190 points lie 40 above the bottom of r2, whose span is 400 - 150 = 250.
    EXPECT_FLOAT_EQ(fills.back(), 40.0f / 250.0f);
    EXPECT_TRUE(std::all_of(switched, names.end(), [](const std::string& n) { return n == "Scout"; }));
    // The picture switches in the same frame as the name.
    EXPECT_EQ(pictures[at - 1], "UI/rank_r1");
    EXPECT_TRUE(std::all_of(pictures.begin() + static_cast<std::ptrdiff_t>(at), pictures.end(),
                            [](const std::string& p) { return p == "UI/rank_r2"; }));
}

TEST_F(VorxResultDialog, AGainOfZeroKeepsTheBarStill) {
    // Place 10 of ten opponents earns (10 - 10) * 2 = 0, and there are no kills, so the points
    // stay at 60.
    Start(R"({"battle_points": 60, "level": "r1"})", 0, 10);
    for (int i = 0; i < 230; ++i) Frame();
    ExpectCountUp(total, 0);
    for (float fill : fills) EXPECT_FLOAT_EQ(fill, 60.0f / 150.0f);
}

TEST_F(VorxResultDialog, ConfirmHidesThenCallsBackAndTheBackKeyLeavesItOpen) {
    Start(R"({"battle_points": 0, "level": "r1"})", 1, 1);
    int confirmed = 0;
    dialog->OnConfirm = [&] {
        ++confirmed;
        EXPECT_FALSE(dialog->IsShow()) << "raised after the dialog hid";
    };
    // Still inside the first second, so the confirm comes before any counting.
    ui.Run(0.6);
    dialog->NativeReturn();
    EXPECT_TRUE(dialog->IsShow());
    // No frame runs between the click and the checks, so hiding, the callback and the click sound
    // must all happen within Raise.
    dialog->ConfirmButton->OnClick.Raise();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(ui.manager.sound.Count("sounds_interface_main_click"), 1);
    // Confirming early stops nothing that matters: the rank was applied once at the start.
    ui.Run(6.0);
    // One kill gives 5 and place 1 gives (10 - 1) * 2 = 18.
    EXPECT_EQ(rank->BattlePoints(), 23);
}

TEST_F(VorxResultDialog, TheRankViewFollowsTheLanguageUntilDisposed) {
    // A match worth nothing keeps the rank on r2, so only the language can change the name. The
    // name is checked without a frame in between: the view has to react to the language change
    // itself.
    Start(R"({"battle_points": 200, "level": "r2"})", 0, 10);
    EXPECT_EQ(RankName(), "Scout");
    ui.manager.localization.SetCurrentLanguage("German");
    EXPECT_EQ(RankName(), "Späher");
    dialog->Dispose();
    ui.manager.localization.SetCurrentLanguage("English");
    EXPECT_EQ(RankName(), "Späher");
}

TEST(RankViewFill, ALevelWithoutASpanIsFullOnceReached) {
    const RankLevelDescription top("r3", engine::Json::ParseNode(R"({"left_bp": 400, "right_bp": 400})"));
    // With left and right equal there is no span to divide by, so the result is 1 from 400 on and
    // 0 below it. A normal level is linear: (275 - 150) / 250 = 0.5.
    EXPECT_EQ(RankViewController::Fill(top, 400.0f), 1.0f);
    EXPECT_EQ(RankViewController::Fill(top, 399.0f), 0.0f);
    const RankLevelDescription middle("r2", engine::Json::ParseNode(R"({"left_bp": 150, "right_bp": 400})"));
    EXPECT_FLOAT_EQ(RankViewController::Fill(middle, 275.0f), 0.5f);
}

}  // namespace
}  // namespace game
