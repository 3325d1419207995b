/*
 * Checks the dialogs kept under the managers object, from the lost connection to closing the app.
 * The fixture builds them without Init, because the licence, the patch note and the requirements
 * check take their data from the game manager then, so a test sets that data first. The tests then
 * act through connection changes, button presses and the Back key. Results are read from what the
 * fake manager records: opened links, quits, logins and sounds.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "engine/localization/term_binding.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "ui_fixture.h"

namespace {

using game::DialogPrefabs;

constexpr const char* Click = "sounds_interface_main_click";

struct SystemDialogs : ::testing::Test {
    SystemDialogs() {
        managerObject = &ui.world.CreateGameObject("Managers");
        dialogs = &DialogPrefabs::BuildSystemDialogs(*managerObject);
        ui.Frame();
    }
    void Init() { dialogs->Init(ui.manager); }

    UiWorld ui;
    engine::GameObject* managerObject = nullptr;
    game::ModalDialogsManager* dialogs = nullptr;
};

// The captions are white: every system dialog's window is dark and its buttons wear a sprite.
TEST_F(SystemDialogs, EveryWindowIsDarkAndEveryButtonWearsASpriteUnderItsWhiteCaption) {
    const auto all = managerObject->GetComponentsInChildren<game::ModalDialogController>(true);
    // A lower bound leaves room for more dialogs, yet a search that finds nothing cannot pass by
    // skipping the loop.
    ASSERT_GE(all.size(), 12u);
    for (auto* dialog : all) {
        auto& window = DialogPrefabs::Window(*dialog);
        const auto colour = window.GetComponent<engine::Image>()->GetColor();
        // Dark here means that red, green and blue together stay below 1; alpha is not counted.
        EXPECT_LT(colour.r + colour.g + colour.b, 1.0f) << dialog->GetGameObject().Name();
        for (auto* button : window.GetComponentsInChildren<engine::Button>(true))
            EXPECT_NE(button->GetGameObject().GetComponent<engine::Image>()->GetSprite(), nullptr)
                << dialog->GetGameObject().Name() << " " << button->GetGameObject().Name();
    }
}

// Every fixed notice and question reads in the game's localisation (not the process's default one),
// and the shipped English has a text for each.
TEST_F(SystemDialogs, EveryFixedNoticeReadsInTheGamesLanguageAndTheContentHasItsText) {
    // Holds the shipped texts and serves only to check that each term exists. The dialogs read
    // from the fake manager's localisation.
    engine::Localization english;
    english.LoadFolder(engine::SourceTree() / "content" / "localization");
    english.SetCurrentLanguage("English");
    const auto texts = managerObject->GetComponentsInChildren<engine::LocalizedText>(true);
    std::vector<std::string> terms;
    // Fixed texts are picked out by the ending of their term. A new one needs one of these two
    // endings to be covered, and the count below has to rise with it.
    for (auto* text : texts)
        if (text->Term().ends_with("_question") || text->Term().ends_with("_notice")) terms.push_back(text->Term());
    EXPECT_EQ(terms.size(), 8u);
    for (const auto& term : terms) {
        EXPECT_TRUE(english.HasTerm(term)) << term;
        // A made-up text differs from the shipped one, so a label that reads from another
        // localisation is noticed.
        ui.manager.localization.AddTerms("English", {{term, "text of " + term}});
    }
    ui.manager.localization.SetCurrentLanguage("English");
    Init();
    for (auto* dialog : managerObject->GetComponentsInChildren<game::ModalDialogController>(true)) {
        dialog->Show();
        for (auto* text : dialog->GetGameObject().GetComponentsInChildren<engine::LocalizedText>(true)) {
            // Labels with other terms got no made-up text and are passed over.
            if (std::find(terms.begin(), terms.end(), text->Term()) == terms.end()) continue;
            EXPECT_EQ(text->GetGameObject().GetComponent<engine::Label>()->Text(), "text of " + text->Term());
        }
    }
}

TEST_F(SystemDialogs, OutsideABattleTheConnectionLostDialogOnlyClosesWhenTheNetworkReturns) {
    Init();
    auto& d = *dialogs->ConnectionLostDialog;
    // No player has been set, so there is no confirm button and only the network's return closes
    // the dialog.
    EXPECT_FALSE(d.ConfirmButton->GetGameObject().ActiveSelf());
    ui.manager.connectionChange.Raise(false);
    EXPECT_TRUE(d.IsShow());
    ui.Run(0.6);
    // The lock has run out by now, so the backdrop and the Back key are refused by rule and not
    // for being early.
    d.BackgroundButton->Press();
    dialogs->HandleBackKey();
    EXPECT_TRUE(d.IsShow());
    ui.manager.connectionChange.Raise(true);
    EXPECT_FALSE(d.IsShow());
    EXPECT_TRUE(ui.manager.authCalls.empty());
    // Well past the three seconds after which a hidden dialog returns while the network is down.
    ui.Run(5.0);
    EXPECT_FALSE(d.IsShow());  // the network is up: no re-show
}

TEST_F(SystemDialogs, InABattleTheConnectionLostDialogStaysUntilConfirmedAndReturnsToTheLobby) {
    Init();
    auto& d = *dialogs->ConnectionLostDialog;
    // For the dialog this is what being in a battle means: it turns the confirm button on and
    // keeps the dialog open when the network returns.
    d.SetInitedPlayer();
    EXPECT_TRUE(d.ConfirmButton->GetGameObject().ActiveSelf());
    ui.manager.connectionChange.Raise(false);
    ui.Run(0.6);
    ui.manager.connectionChange.Raise(true);
    EXPECT_TRUE(d.IsShow());
    d.ConfirmButton->Press();
    EXPECT_FALSE(d.IsShow());
    // Leaving clears the mark, so the dialog behaves again as it does outside a battle.
    EXPECT_FALSE(d.InitedPlayer());
    EXPECT_FALSE(d.ConfirmButton->GetGameObject().ActiveSelf());
    ASSERT_EQ(ui.manager.authCalls.size(), 1u);
    EXPECT_EQ(ui.manager.authCalls[0].first, std::nullopt);
    EXPECT_EQ(ui.manager.authCalls[0].second, "");
    EXPECT_EQ(ui.manager.sound.Count(Click), 1);
}

TEST_F(SystemDialogs, TheConnectionLostDialogComesBackMoreThanThreeSecondsAfterAHide) {
    Init();
    auto& d = *dialogs->ConnectionLostDialog;
    d.SetInitedPlayer();
    ui.manager.connectionChange.Raise(false);
    ui.Run(0.6);
    d.BackgroundButton->Press();  // in a battle the backdrop leaves too
    EXPECT_FALSE(d.IsShow());
    EXPECT_EQ(ui.manager.authCalls.size(), 1u);
    // 2.9 seconds fall short of the limit of three, and 0.2 more make 3.1. The network is still
    // down, which is why the dialog returns.
    ui.Run(2.9);
    EXPECT_FALSE(d.IsShow());
    ui.Run(0.2);
    EXPECT_TRUE(d.IsShow());
}

TEST_F(SystemDialogs, LeavingTheBattleWithoutACurrentSceneDoesNotLogIn) {
    Init();
    // Changed after Init, so the dialog has to ask for the scene at the moment of leaving. It
    // closes all the same and only the login is left out.
    ui.manager.currentScene = false;
    auto& d = *dialogs->ConnectionLostDialog;
    d.SetInitedPlayer();
    ui.manager.connectionChange.Raise(false);
    ui.Run(0.6);
    d.NativeReturn();
    EXPECT_FALSE(d.IsShow());
    EXPECT_TRUE(ui.manager.authCalls.empty());
    d.Dispose();
    ui.manager.connectionChange.Raise(false);
    EXPECT_FALSE(d.IsShow());  // no longer listening
}

TEST_F(SystemDialogs, TheLoadProgressDialogAnswersOnceWithHowItWasClosed) {
    Init();
    auto& d = *dialogs->LoadProgressDialog;
    std::vector<bool> answers;
    // The list of callbacks is emptied at a close, so one has to be added again for each showing
    // that needs an answer. The Back key answers false and confirm answers true.
    d.OnHideDialog.push_back([&](bool ok) { answers.push_back(ok); });
    d.Show();
    ui.Run(0.6);
    // Released through the input and not by calling the dialog, so the dialog has to notice the
    // key itself during the frame.
    ui.manager.input.ReleaseBack();
    ui.Frame();
    EXPECT_FALSE(d.IsShow());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // The dialog took the release: the shell's routing in the same frame would not see it.
    ui.Run(0.6);
    d.Show();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    EXPECT_EQ(answers, (std::vector<bool>{false}));  // emptied after the first close

    d.OnHideDialog.push_back([&](bool ok) { answers.push_back(ok); });
    ui.Run(0.6);
    d.Show();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(SystemDialogs, TheLicenceReadsItsLinkFromTheTipsAndMissingNodesReadAsEmpty) {
    struct Case {
        const char* tips;
        const char* url;
        const char* text;
    };
    // The tips carry a term and not the wording: "license_text" appears as "Terms of use". The
    // later rows cut the path shorter step by step, down to no tips at all, and each has to give
    // empty strings without throwing.
    const Case cases[] = {
        {R"({"license":{"android":{"url":"https://example.test/terms","text":"license_text"}}})",
         "https://example.test/terms", "Terms of use"},
        {R"({"license":{"android":{}}})", "", ""},
        {R"({"license":{}})", "", ""},
        {R"({"other":1})", "", ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // Hides the fixture's member of the same name. Each case gets a world of its own, with its
        // tips in place before Init.
        UiWorld ui;
        auto& manager = DialogPrefabs::BuildSystemDialogs(ui.world.CreateGameObject("Managers"));
        ui.Frame();
        ui.manager.tips = c.tips ? engine::Json::ParseNode(c.tips) : nullptr;
        ASSERT_NO_THROW(manager.Init(ui.manager)) << (c.tips ? c.tips : "no tips");
        auto& license = *manager.LicenseDialogController;
        EXPECT_EQ(license.LicenseUrl(), c.url);
        EXPECT_EQ(license.Text->Text(), c.text);
        license.Show();
        license.GoToButton->Press();
        // With an empty address the button opens nothing, rather than passing on an empty link.
        EXPECT_EQ(ui.manager.urls.size(), std::string(c.url).empty() ? 0u : 1u);
    }
}

TEST_F(SystemDialogs, TheLicenceFollowsTheLanguageAndConfirmsThroughItsCallbacks) {
    ui.manager.tips = engine::Json::ParseNode(R"({"license":{"android":{"url":"u","text":"license_text"}}})");
    Init();
    auto& d = *dialogs->LicenseDialogController;
    // Switched after Init, so the text has to follow the language and not stay as first read.
    ui.manager.localization.SetCurrentLanguage("German");
    EXPECT_EQ(d.Text->Text(), "Nutzungsbedingungen");
    int confirmed = 0;
    d.OnConfirm.Subscribe([&] {
        EXPECT_TRUE(d.IsShow());  // before the dialog closes
        ++confirmed;
    });
    d.Show();
    ui.Run(0.6);
    // Tried after the lock, so this shows that neither the backdrop nor the Back key gets past the
    // licence.
    d.BackgroundButton->Press();
    d.NativeReturn();
    EXPECT_TRUE(d.IsShow());
    d.ConfirmButton->Press();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(d.IsShow());
}

TEST_F(SystemDialogs, ThePatchNoteShowsTheServersTextWithoutMarkup) {
    Init();
    auto& d = *dialogs->PatchNoteDialogContoller;
    EXPECT_EQ(d.Title->Text(), "What is new in 1.4.2");
    // The note carries a link tag and a bold tag. With rich text off the string appears character
    // for character, and the tags have no effect.
    const std::string note = "<link=\"https://evil.test\">Tap</link> <b>me</b>";
    d.SetText(note);
    EXPECT_FALSE(d.Text->RichTextEnabled());
    EXPECT_EQ(d.Text->DisplayedText(), note);
    d.SetDevBlogUrl("https://blog.test");
    d.GoToHomeButton->Press();  // hidden: its buttons do nothing
    EXPECT_TRUE(ui.manager.urls.empty());
    d.Show();
    ui.Run(0.6);
    d.GoToHomeButton->Press();
    d.Hide();
    ui.Run(0.6);
    // One entry only, from the press while the dialog was shown.
    EXPECT_EQ(ui.manager.urls, (std::vector<std::string>{"https://blog.test"}));
    int confirmed = 0;
    d.OnConfirm.Subscribe([&] { ++confirmed; });
    // Two full rounds with one subscription, because these handlers have to outlast a confirm,
    // unlike the load progress dialog's callbacks.
    for (int i = 0; i < 2; ++i) {
        d.Show();
        ui.Run(0.6);
        d.ConfirmButton->Press();
        ui.Run(0.6);
    }
    EXPECT_EQ(confirmed, 2);  // not emptied by a confirm
}

TEST_F(SystemDialogs, ThePatchNoteBlogLinkComesFromTheTips) {
    // Both nodes have an address, so the check also shows that the patch note takes the one under
    // "devblog" and not the licence's.
    ui.manager.tips = engine::Json::ParseNode(
        R"({"license":{"android":{"url":"u"}},"devblog":{"android":{"url":"https://vorx.example/blog"}}})");
    Init();
    auto& d = *dialogs->PatchNoteDialogContoller;
    d.Show();
    ui.Run(0.6);
    d.GoToHomeButton->Press();
    EXPECT_EQ(ui.manager.urls, (std::vector<std::string>{"https://vorx.example/blog"}));
    d.Dispose();
    EXPECT_FALSE(d.OnConfirm.HasHandlers());
}

TEST_F(SystemDialogs, TheUpdateDialogOpensTheStorePageAndQuits) {
    Init();
    auto& d = *dialogs->UpdateGameDialogController;
    EXPECT_EQ(d.Url(), "https://store.test/store/apps/details?id=velmora.wildrun.outlands");
    d.Show();
    ui.Run(0.6);
    // The Back key and the backdrop are tried after the lock; neither may close the dialog or
    // quit, which leaves confirm as the way out.
    dialogs->HandleBackKey();
    d.BackgroundButton->Press();
    EXPECT_TRUE(d.IsShow());
    EXPECT_EQ(ui.manager.quits, 0);
    d.ConfirmButton->Press();
    EXPECT_EQ(ui.manager.urls, (std::vector<std::string>{d.Url()}));
    EXPECT_EQ(ui.manager.quits, 1);
}

TEST_F(SystemDialogs, TheRequirementsDialogNamesTheFailedCheckAndReportsTheMark) {
    struct Case {
        game::DevicePlatform platform;
        bool device, version, memory;
        const char* text;
    };
    // One text is chosen even when more than one check fails: with device and version both
    // failing, the device is named. On the platform Other the text stays empty, though Validate
    // still gives false.
    const Case cases[] = {
        {game::DevicePlatform::Android, true, true, false, "Not enough memory"},
        {game::DevicePlatform::IOS, false, false, true, "Device not supported"},
        {game::DevicePlatform::IOS, true, false, true, "System too old"},
        {game::DevicePlatform::Other, true, true, false, ""},
    };
    for (const auto& c : cases) {
        UiWorld ui;
        auto& manager = DialogPrefabs::BuildSystemDialogs(ui.world.CreateGameObject("Managers"));
        ui.Frame();
        ui.manager.requirements.platform = c.platform;
        ui.manager.requirements.device = c.device;
        ui.manager.requirements.version = c.version;
        ui.manager.requirements.memory = c.memory;
        manager.Init(ui.manager);
        auto& d = *manager.SystemRequirementsDialogController;
        EXPECT_EQ(d.Text->Text(), c.text);
        EXPECT_FALSE(d.Validate());
    }
    Init();
    auto& d = *dialogs->SystemRequirementsDialogController;
    // The fixture's own manager keeps its default requirements, which pass the check, unlike the
    // worlds in the loop.
    EXPECT_TRUE(d.Validate());
    std::vector<bool> answers;
    d.OnConfirm.Subscribe([&](bool dontShow) { answers.push_back(dontShow); });
    d.Show();
    ui.Run(0.6);
    // A single press ticks the box, and its state at confirm is the value the handlers are given.
    d.CheckBox->Press();
    EXPECT_TRUE(d.ChackBoxItem->ActiveSelf());
    d.ConfirmButton->Press();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(SystemDialogs, CloseAppQuitsOnConfirmAndItsCancelCloses) {
    Init();
    auto& d = *dialogs->CloseAppDialog;
    // With no dialog open, the Back key brings up the question whether to close the app.
    dialogs->HandleBackKey();
    ui.Run(0.6);
    d.CancelButton->Press();
    EXPECT_FALSE(d.IsShow());
    ui.Run(0.6);
    // The question can be asked again after a cancel. The total of one quit at the end shows that
    // the cancel did not add one.
    dialogs->HandleBackKey();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    EXPECT_EQ(ui.manager.quits, 1);
}

}  // namespace
