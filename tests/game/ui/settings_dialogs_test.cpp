/*
 * Drives the settings dialogs with raised clicks and simulated touches, and checks what reaches
 * the fake game manager: quality, language, sound, stored preferences and opened links. The
 * fixture builds the dialogs but leaves Init to the test, which can set the language or the tips
 * beforehand. Opening a dialog is followed by a stretch of frames, because a dialog just shown
 * does not close at once. The recorded quality changes tell a real change from a mere preview on
 * the switch.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/localization/term_binding.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/game_manager.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/settings_dialogs.h"
#include "game/ui/kit/slide_toggles.h"
#include "tests/support/temp_path.h"
#include "ui_fixture.h"

namespace {

using game::GraphicsQuality;
using game::TripleStateToggleController;
using engine::Vector2;

constexpr const char* Click = "sounds_interface_main_click";

// Compares the floats exactly, alpha included, so it suits colours that were copied and not ones
// that were blended.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// The Image has to sit on the button's own object, not on a child.
engine::Color ImageColor(const engine::Button* button) {
    return button->GetGameObject().GetComponent<engine::Image>()->GetColor();
}

// The settings dialogs as the lobby builds them, on a 1280x720 overlay canvas at scale 1 with an event
// system, over the fake game manager with its own preference file.
struct SettingsDialogs : ::testing::Test {
    SettingsDialogs() {
        // The test's name is part of the folder, so the preference files of different tests do not
        // mix.
        folder = test_support::ProcessTempPath(std::string("settings-") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        ui.manager.preferences = std::make_unique<engine::PreferenceStore>(folder / "preferences.json");
        ui.manager.localization.SetCurrentLanguage("English");
        ui.manager.uid = "1234";
        // Set before the subscription, so qualities starts empty and holds only the changes a test
        // brings about.
        ui.manager.quality.SetItem(GraphicsQuality::High);
        ui.manager.quality.Selected.Subscribe(
            [this](auto&, const auto&, const std::optional<GraphicsQuality>& item) { qualities.push_back(item); });
        // Touches given to the fake input reach the switch through this event system.
        ui.world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>(ui.manager.input);
        engine::GameObject& canvasObject = ui.world.CreateGameObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
        host = &ui.world.CreateGameObject("Overlay", &canvasObject.GetTransform())
                    .AddComponent<game::OverlayDialogsController>();
        game::DialogPrefabs::BuildSettingsDialogs(*host);
    }
    ~SettingsDialogs() override {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    // Initialised as the lobby does, with the given tips document.
    void Init(const char* tips = R"({"license": {"android": {"url": "https://vorx.test/terms"}},
                                    "devblog": {"android": {"url": "https://vorx.test/blog"}}})") {
        // A null argument leaves the manager's tips as they are, which gives the case without
        // links.
        if (tips) ui.manager.tips = engine::Json::ParseNode(tips);
        ui.Frame();
        host->Init(ui.manager);
        ui.manager.dialogs.SetOverlayDialogs(host);
        settings = dynamic_cast<game::SettingsDialog*>(host->SettingsDialog);
        language = dynamic_cast<game::LanguageDialog*>(host->LanguageDialog);
        message = dynamic_cast<game::ShowMessageNotifyDialog*>(host->ShowMessageNotifyDialog);
        // ASSERT returns from the enclosing function, so it needs a void method and cannot stand
        // in a constructor. A failure ends Init, not the calling test.
        ASSERT_TRUE(settings && language && message);
        toggle = settings->QualityToggle;
    }
    // Shown and past its lock.
    void Open(game::ModalDialogController& dialog) {
        dialog.Show();
        // 0.6 seconds outlast the lock that follows Show. A close button pressed sooner makes its
        // click sound but closes nothing.
        ui.Run(0.6);
    }
    // Raises the click event itself, so the button's place on the screen and its hit area play no
    // part.
    void Confirm(game::ModalDialogController& dialog) { dialog.ConfirmButton->OnClick.Raise(); }
    void Cancel() { settings->CancelButton->OnClick.Raise(); }

    // The knob's screen x: the window is centred and the switch 120 right of its centre.
    static float KnobScreenX(float anchoredX) { return 640.0f + 120.0f + anchoredX; }
    float KnobX() const { return toggle->ToggletTransform->AnchoredPosition().x; }
    // Press on the knob and move it by dx over a few frames, without lifting.
    void Press(float dx) {
        // The press starts wherever the knob is now: at an anchored x of 120 the finger goes down
        // at 640 + 120 + 120 = 880.
        const Vector2 from(KnobScreenX(KnobX()), 510.0f);
        ui.manager.input.TouchDown(0, from);
        ui.Frame();
        // Three equal steps with a frame after each, so the switch sees a drag and not a single
        // jump. For a dx of 150 the finger stands 50, 100 and 150 right of its start.
        for (int i = 1; i <= 3; ++i) {
            ui.manager.input.TouchMove(0, from + Vector2(dx * static_cast<float>(i) / 3.0f, 0.0f));
            ui.Frame();
        }
        // Kept for Lift, which has to release where the finger was left; Lift therefore belongs
        // after a Press.
        end = from + Vector2(dx, 0.0f);
    }
    void Lift() {
        ui.manager.input.TouchUp(0, end);
        ui.Frame();
    }
    void Slide(float dx) {
        Press(dx);
        Lift();
    }
    // The term, unlike the label's text, is the same in every language.
    std::string ShownTerm() const { return toggle->ToggleLabelLocalize->Term(); }

    UiWorld ui;
    std::filesystem::path folder;
    game::OverlayDialogsController* host = nullptr;
    game::SettingsDialog* settings = nullptr;
    game::LanguageDialog* language = nullptr;
    game::ShowMessageNotifyDialog* message = nullptr;
    TripleStateToggleController* toggle = nullptr;
    std::vector<std::optional<GraphicsQuality>> qualities;
    Vector2 end{0.0f};
};

TEST_F(SettingsDialogs, SlidingPreviewsEachLevelAndCancelPutsTheOpeningOneBack) {
    Init();
    Open(*settings);
    EXPECT_EQ(toggle->CurrentState(), GraphicsQuality::High);
    EXPECT_EQ(KnobX(), toggle->MidPos.x);
    Slide(+150.0f);  // past the end: held at Ultra's place
    EXPECT_EQ(KnobX(), toggle->MaxPos.x);
    // Far more than the whole travel, so the knob passes High and is held at the left end. High is
    // not reported on the way; the High at the end of the list comes from the cancel.
    Slide(-400.0f);
    EXPECT_EQ(ShownTerm(), TripleStateToggleController::LowTerm);
    Cancel();
    EXPECT_EQ(qualities, (std::vector<std::optional<GraphicsQuality>>{GraphicsQuality::Ultra, GraphicsQuality::Low,
                                                       GraphicsQuality::High}));
    EXPECT_EQ(ui.manager.sound.Count(Click), 1);
    EXPECT_FALSE(settings->IsShow());
}

TEST_F(SettingsDialogs, TheSwitchLabelSpeaksTheGamesLanguage) {
    // Added before Init, with a text for just the two levels the test passes: the label starts on
    // High, and a slide of 120 brings it to Ultra.
    ui.manager.localization.AddTerms("German", {{TripleStateToggleController::HighTerm, "Hoch"},
                                                {TripleStateToggleController::UltraTerm, "Ultra"}});
    ui.manager.localization.SetCurrentLanguage("German");
    Init();
    Open(*settings);
    EXPECT_EQ(toggle->ToggleLabel->Text(), "Hoch");
    Slide(+120.0f);
    EXPECT_EQ(toggle->ToggleLabel->Text(), "Ultra");
}

TEST_F(SettingsDialogs, ConfirmKeepsTheQualityAndASlideBackToTheSameLevelReportsNothing) {
    Init();
    Open(*settings);
    // High and Ultra lie 120 apart, so the change comes at 60. A slide of 30 falls short, and the
    // knob returns without a report.
    Slide(+30.0f);  // not past the middle of High and Ultra
    EXPECT_EQ(KnobX(), toggle->MidPos.x) << "the knob settles back on its level";
    Slide(+120.0f);
    Confirm(*settings);
    // A single entry: the slide already made the change, and confirm keeps it without setting the
    // quality again.
    EXPECT_EQ(qualities, (std::vector<std::optional<GraphicsQuality>>{GraphicsQuality::Ultra}));
    EXPECT_EQ(ui.manager.quality.Item(), GraphicsQuality::Ultra);
}

// A knob released exactly halfway between two places goes to the outer level of the two.
TEST_F(SettingsDialogs, AKnobReleasedExactlyHalfwayGoesToTheOuterLevel) {
    struct Case {
        GraphicsQuality from;
        float dx;
        GraphicsQuality expected;
    };
    Init();
    Open(*settings);
    // Halfway is 60 from either neighbour. Low +60 and Ultra -60 stay where they were, while High
    // +60 and High -60 leave the middle. The cases with 61 and 59 show that one unit more or less
    // decides.
    for (const Case& c : {Case{GraphicsQuality::Low, +60.0f, GraphicsQuality::Low},
                          Case{GraphicsQuality::Low, +61.0f, GraphicsQuality::High},
                          Case{GraphicsQuality::High, +60.0f, GraphicsQuality::Ultra},
                          Case{GraphicsQuality::High, +59.0f, GraphicsQuality::High},
                          Case{GraphicsQuality::Ultra, -60.0f, GraphicsQuality::Ultra},
                          Case{GraphicsQuality::High, -60.0f, GraphicsQuality::Low}}) {
        // Puts the switch straight on the starting level, so one open dialog serves all the cases.
        toggle->Init(c.from);
        Slide(c.dx);
        EXPECT_EQ(toggle->CurrentState(), c.expected) << "from " << static_cast<int>(c.from) << " by " << c.dx;
    }
}

TEST_F(SettingsDialogs, ADragShowsTheLevelUnderTheKnobButChangesTheQualityOnlyWhenItEnds) {
    Init();
    Open(*settings);
    // 100 is past the halfway mark of 60, so the label already names Ultra while the finger is
    // down. The state and the game's quality wait for the lift.
    Press(+100.0f);
    EXPECT_TRUE(toggle->IsDragged());
    EXPECT_EQ(ShownTerm(), TripleStateToggleController::UltraTerm);
    EXPECT_EQ(toggle->CurrentState(), GraphicsQuality::High);
    EXPECT_TRUE(qualities.empty());
    Lift();
    EXPECT_FALSE(toggle->IsDragged());
    EXPECT_EQ(qualities, (std::vector<std::optional<GraphicsQuality>>{GraphicsQuality::Ultra}));
}

TEST_F(SettingsDialogs, AClickOnTheSwitchMovesTheKnobThereAndSettles) {
    Init();
    Open(*settings);
    // The touch lands at 640 + 120 - 170 = 590 and does not move. The knob still ends exactly on
    // Low's place, not under the finger.
    ui.manager.input.TouchDown(0, Vector2(KnobScreenX(-170.0f), 510.0f));  // on the switch's left edge
    ui.Frame();
    ui.manager.input.TouchUp(0, Vector2(KnobScreenX(-170.0f), 510.0f));
    ui.Frame();
    EXPECT_EQ(KnobX(), toggle->MinPos.x);
    EXPECT_EQ(qualities, (std::vector<std::optional<GraphicsQuality>>{GraphicsQuality::Low}));
    EXPECT_TRUE(SameColor(toggle->ToggleLabel->GetColor(), toggle->MinColor));
}

// The mute flags are stored at confirm only when they differ from those of the opening.
TEST_F(SettingsDialogs, ConfirmStoresOnlyTheMuteFlagsThatChanged) {
    struct Case {
        int musicPresses;
        int soundPresses;
        bool confirm;
    };
    // Two presses cancel each other out, so even a confirm stores nothing. One music press is
    // stored, one sound press is undone by the cancel, and the last case changes both flags.
    for (const Case& c : {Case{2, 0, true}, Case{1, 0, true}, Case{0, 1, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << c.musicPresses << " music, " << c.soundPresses << " sound, "
                                          << (c.confirm ? "confirm" : "cancel"));
        // Init sets settings, so it runs in the first round only, and later rounds use the same
        // dialogs again.
        if (!settings) Init();
        // Preferences and sound are reset before the dialog opens, because the flags at confirm
        // are compared with those found at the opening.
        ui.manager.preferences->DeleteAll();
        ui.manager.sound = RecordingSound{};
        Open(*settings);
        for (int i = 0; i < c.musicPresses; ++i) settings->MusicButton->OnClick.Raise();
        for (int i = 0; i < c.soundPresses; ++i) settings->SoundButton->OnClick.Raise();
        // Checked while the dialog is still open: the images follow each press at once, muted
        // after an odd number and audible after an even one.
        EXPECT_EQ(settings->MusicMuteOff->GetGameObject().ActiveSelf(), c.musicPresses % 2 == 1);
        EXPECT_EQ(settings->MusicMuteOn->GetGameObject().ActiveSelf(), c.musicPresses % 2 == 0);
        if (c.confirm)
            Confirm(*settings);
        else
            Cancel();
        const bool musicChanged = c.confirm && c.musicPresses % 2 == 1;
        const bool soundChanged = c.confirm && c.soundPresses % 2 == 1;
        EXPECT_EQ(ui.manager.preferences->HasKey("music_mute"), musicChanged);
        EXPECT_EQ(ui.manager.preferences->HasKey("mute"), soundChanged);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(ui.manager.preferences->GetInt("music_mute", -1), musicChanged ? 1 : -1);
        EXPECT_EQ(ui.manager.preferences->GetInt("mute", -1), soundChanged ? 1 : -1);
        EXPECT_EQ(ui.manager.sound.musicMute, musicChanged);
        EXPECT_EQ(ui.manager.sound.mute, soundChanged) << "cancel lets the sound play again";
        // The extra click is that of confirm or cancel itself, so one press on each button and a
        // confirm make 3.
        EXPECT_EQ(ui.manager.sound.Count(Click), c.musicPresses + c.soundPresses + 1);
        // Gives the hide its time before the next round shows the same dialog again.
        ui.Run(0.6);
        ui.manager.sound.mute = ui.manager.sound.musicMute = false;
    }
}

TEST_F(SettingsDialogs, AMutedChannelShowsItsOffImageAndTheInactiveColourWhenOpened) {
    Init();
    // Set after Init, so the images and colours have to be taken from the sound at the opening and
    // not once at Init.
    ui.manager.sound.musicMute = true;
    Open(*settings);
    EXPECT_TRUE(settings->MusicMuteOff->GetGameObject().ActiveSelf());
    EXPECT_FALSE(settings->MusicMuteOn->GetGameObject().ActiveSelf());
    EXPECT_TRUE(SameColor(ImageColor(settings->MusicButton), settings->InactiveButtonColor));
    EXPECT_TRUE(SameColor(ImageColor(settings->SoundButton), settings->ActiveButtonColor));
    settings->MusicButton->OnClick.Raise();
    EXPECT_FALSE(ui.manager.sound.musicMute);
    EXPECT_TRUE(SameColor(ImageColor(settings->MusicButton), settings->ActiveButtonColor));
}

TEST_F(SettingsDialogs, AChosenLanguageStaysAtConfirmAndCancelBringsBackTheOpeningOne) {
    Init();
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        // The first round ends in English, so each round goes back to German, the opening language
        // a cancel has to restore.
        ui.manager.localization.SetCurrentLanguage("German");
        Open(*settings);
        EXPECT_EQ(settings->CurrentLanguageText->Text(), "German");
        settings->ChangeLanguageButton->OnClick.Raise();
        ui.Run(0.6);
        ASSERT_TRUE(language->IsShow());
        language->Items.front()->Button->OnClick.Raise();  // English
        EXPECT_FALSE(language->IsShow());
        EXPECT_EQ(ui.manager.localization.CurrentLanguage(), "English") << "the change is live";
        EXPECT_EQ(settings->CurrentLanguageText->Text(), "English");
        if (confirm)
            Confirm(*settings);
        else
            Cancel();
        EXPECT_EQ(ui.manager.localization.CurrentLanguage(), confirm ? "English" : "German");
        ui.Run(0.6);
    }
}

TEST_F(SettingsDialogs, AHiddenSettingsDialogNoLongerHearsTheLanguageDialog) {
    Init();
    Open(*settings);
    Cancel();
    ui.Run(0.6);
    std::vector<std::string> heard;
    // The test's own handler proves that the choice is still announced while the settings dialog
    // is closed.
    language->OnChange.Subscribe([&](const std::string& name) { heard.push_back(name); });
    Open(*language);
    language->Items.front()->Button->OnClick.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"English"}));
    EXPECT_EQ(ui.manager.localization.CurrentLanguage(), "English");
    EXPECT_EQ(ui.manager.sound.Count(Click), 1) << "only the settings' cancel clicked; an item closes silently";
}

TEST_F(SettingsDialogs, ThePlayerIdShowsTheUidAndThePlatformIdOnly) {
    struct Case {
        std::optional<game::PlatformAccountInfo> account;
        const char* body;
    };
    ui.manager.localization.AddTerms("English", {{"setting_dialog_player_id_button_text", "Your id"}});
    Init();
    // With an account the platform's id follows the uid after a slash. Without one the uid stands
    // alone, with no slash left over.
    for (const Case& c : {Case{game::PlatformAccountInfo{"g77", true}, "1234/g77"}, Case{std::nullopt, "1234"}}) {
        // Changed after Init, so the account has to be read later than that; both cases can then
        // share the same dialogs.
        ui.manager.platformAccount = c.account;
        Open(*settings);
        settings->PlayerIdButton->OnClick.Raise();
        EXPECT_TRUE(message->IsShow());
        EXPECT_EQ(message->Header->Text(), "Your id");
        EXPECT_EQ(message->Body->Text(), c.body);
        // The message dialog has a lock of its own, which must run out before the confirm counts.
        ui.Run(0.6);
        Confirm(*message);
        EXPECT_EQ(message->Body->Text(), "") << "the labels are emptied at every hide";
        Cancel();
        ui.Run(0.6);
    }
}

TEST_F(SettingsDialogs, TheLinksOpenFromTheTipsAndAMissingLinkDisablesItsButton) {
    Init();
    EXPECT_TRUE(settings->LicenseButton->Interactable());
    settings->LicenseButton->OnClick.Raise();
    settings->DevBlogButton->OnClick.Raise();
    EXPECT_EQ(ui.manager.urls, (std::vector<std::string>{"https://vorx.test/terms", "https://vorx.test/blog"}));
    EXPECT_FALSE(settings->GooglePlayButtonGo->ActiveSelf()) << "the account is not managed from here";
}

TEST_F(SettingsDialogs, WithoutTipsBothLinkButtonsAreDisabled) {
    Init(nullptr);
    EXPECT_FALSE(settings->LicenseButton->Interactable());
    EXPECT_FALSE(settings->DevBlogButton->Interactable());
    // Raising the event goes past the button's disabled state, and still nothing may be opened.
    settings->LicenseButton->OnClick.Raise();
    EXPECT_TRUE(ui.manager.urls.empty());
}

TEST_F(SettingsDialogs, AfterDisposeNeitherTheButtonsNorTheSwitchReachTheGame) {
    Init();
    Open(*settings);
    host->Dispose();
    settings->MusicButton->OnClick.Raise();
    settings->ChangeLanguageButton->OnClick.Raise();
    // Raised by hand, because the switch reports through its own event: its subscription must be
    // gone as well as those of the buttons.
    toggle->ChangeState.Raise(GraphicsQuality::Low);
    EXPECT_FALSE(ui.manager.sound.musicMute);
    EXPECT_FALSE(language->IsShow());
    EXPECT_TRUE(qualities.empty());
    // The settings dialog was still open, so disposing the host also has to take it off this list.
    EXPECT_TRUE(ui.manager.dialogs.CurrentOverlayDialogs.empty());
}

TEST_F(SettingsDialogs, TheConfirmDeleteDialogAnswersTrueOnlyForConfirm) {
    Init();
    auto* dialog = dynamic_cast<game::ConfirmDeleteDialog*>(host->ConfirmDeleteDialog);
    ASSERT_TRUE(dialog);
    std::vector<bool> answers;
    dialog->OnClose.Subscribe([&](bool yes) { answers.push_back(yes); });
    dialog->Show();
    dialog->CancelButton->OnClick.Raise();  // within the lock: the click sound only
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(ui.manager.sound.Count(Click), 1);
    ui.Run(0.6);
    dialog->CancelButton->OnClick.Raise();
    ui.Run(0.6);
    Open(*dialog);
    dialog->NativeReturn();
    ui.Run(0.6);
    Open(*dialog);
    Confirm(*dialog);
    // One answer each for the cancel, the Back key and the confirm. The cancel inside the lock
    // gave no answer but did click, and with the later cancel and the confirm that makes three
    // clicks.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(ui.manager.sound.Count(Click), 3) << "the Back key closes silently, confirm clicks";
}

}  // namespace
