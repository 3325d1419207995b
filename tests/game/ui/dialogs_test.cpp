/*
 * Checks how the modal dialogs open, close, lock, answer and leave the list of shown dialogs. The
 * tests press buttons or the back key and move simulated time on with ui.Run. A show or a hide
 * locks its dialog for about half a second, so input after 0.4 seconds is still ignored and input
 * after 0.6 gets through; the waits between steps are chosen around that. The later tests cover
 * the drawn confirmation code and the holder that passes Init and Dispose on to its overlay
 * dialogs.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "ui_fixture.h"

namespace {

using game::DialogPrefabs;
using game::ModalDialogController;

// These are compared as plain strings with the ids the fake sound manager recorded, so their
// spelling has to match the dialogs' ids letter for letter.
constexpr const char* Window = "sounds_interfce_dialog_window";
constexpr const char* Click = "sounds_interface_main_click";

// A dialog that writes down its hooks.
class TestDialog : public ModalDialogController {
public:
    // Holds the hooks in call order, so one comparison checks both which ran and in what sequence.
    std::vector<std::string> hooks;

protected:
    void OnNativeReturn() override { hooks.push_back("native"); }
    void OnInit() override { hooks.push_back("init"); }
    void OnShow() override { hooks.push_back("show"); }
    void OnShown() override { hooks.push_back("shown"); }
    void OnHide() override { hooks.push_back("hide"); }
    void OnHidden() override { hooks.push_back("hidden"); }
    void Localize() override { hooks.push_back("localize"); }
};

// The twelve system dialogs, built and initialised with a fake game manager.
struct Dialogs : ::testing::Test {
    Dialogs() {
        managerObject = &ui.world.CreateGameObject("Managers");
        dialogs = &DialogPrefabs::BuildSystemDialogs(*managerObject);
        ui.Frame();
        dialogs->Init(ui.manager);
    }
    TestDialog& MakeTestDialog(const std::string& name) {
        auto& d = ui.world.CreateGameObject(name, &managerObject->GetTransform()).AddComponent<TestDialog>();
        DialogPrefabs::BuildFrame(d);
        // Init runs a hook already, so the recorded list of a new test dialog starts with "init".
        d.Init(ui.manager);
        return d;
    }
    // The list is in the order of showing, with the latest dialog at the back.
    const std::vector<ModalDialogController*>& Shown() { return ui.manager.dialogs.CurrentOverlayDialogs; }
    int Sounds(const char* id) { return ui.manager.sound.Count(id); }

    UiWorld ui;
    // Both pointers refer to objects that live in ui's world; the fixture does not delete them.
    engine::GameObject* managerObject = nullptr;
    game::ModalDialogsManager* dialogs = nullptr;
};

TEST_F(Dialogs, TwoShowsGiveOneSoundAndOneShownEntry) {
    auto& d = *dialogs->ResetGameProgressDialog;
    EXPECT_FALSE(d.Root->ActiveSelf());
    d.Show();
    // This call falls within the lock of the first one, while the one further down comes after the
    // lock has ended. Neither may add a sound or a second entry.
    d.Show();
    EXPECT_EQ(Sounds(Window), 1);
    EXPECT_EQ(Shown(), (std::vector<ModalDialogController*>{&d}));
    EXPECT_TRUE(d.IsShow());
    EXPECT_TRUE(d.Root->ActiveSelf());
    EXPECT_EQ(d.DialogAnimation->History(), (std::vector<std::string>{"Dialog_Appear"}));
    ui.Run(1.0);
    d.Show();  // shown already
    EXPECT_EQ(Sounds(Window), 1);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(Dialogs, AConfirmWithinTheLockDoesNothingAndAfterItHides) {
    auto& d = *dialogs->ResetGameProgressDialog;
    int answers = 0;
    d.AddOnConfirm([&](bool) { ++answers; });
    d.Show();
    // The two waits stand on either side of the lock: at 0.4 seconds both buttons are dead, at 0.6
    // the same press answers and closes.
    ui.Run(0.4);
    d.ConfirmButton->Press();
    d.BackgroundButton->Press();
    EXPECT_TRUE(d.IsShow());
    EXPECT_EQ(Sounds(Click), 0);
    EXPECT_EQ(answers, 0);
    ui.Run(0.2);
    d.ConfirmButton->Press();
    // Closing has two stages. The press at once clears the shown state and the list entry, while
    // the root object stays active until the hide clip is over.
    EXPECT_FALSE(d.IsShow());
    EXPECT_EQ(Sounds(Click), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(d.DialogAnimation->CurrentClip(), "Dialog_Hide");
    EXPECT_TRUE(d.Root->ActiveSelf());  // while the hide clip plays
    ui.Run(0.5);
    EXPECT_FALSE(d.Root->ActiveSelf());
    EXPECT_FALSE(d.IsLocked());
}

// Hide does not ask whether the dialog was shown: it runs its hook, plays its clip and takes the
// lock, so a Show right after it is refused.
TEST_F(Dialogs, AHideWithoutAShowStillRunsItsHooksAndLocks) {
    auto& d = MakeTestDialog("Test");
    d.Hide();
    EXPECT_EQ(d.hooks, (std::vector<std::string>{"init", "hide"}));
    EXPECT_EQ(d.DialogAnimation->History(), (std::vector<std::string>{"Dialog_Hide"}));
    d.Show();  // locked
    EXPECT_FALSE(d.IsShow());
    ui.Run(0.5);
    EXPECT_EQ(d.hooks.back(), "hidden");
    d.Show();
    EXPECT_TRUE(d.IsShow());
    // The refused Show left no hook behind. "shown" is absent because it belongs to the end of the
    // show's wait, which has not passed yet.
    EXPECT_EQ(d.hooks, (std::vector<std::string>{"init", "hide", "hidden", "show", "localize"}));
}

TEST_F(Dialogs, AHideDuringTheShowLockKeepsTheDialogLockedUntilItEnds) {
    auto& d = MakeTestDialog("Test");
    d.Show();
    ui.Run(0.2);
    d.Hide();
    ui.Run(0.35);  // the show's wait is over, the hide's is not
    EXPECT_EQ(d.hooks.back(), "shown");
    EXPECT_TRUE(d.IsLocked());
    d.Show();
    EXPECT_FALSE(d.IsShow());
    ui.Run(0.2);
    EXPECT_EQ(d.hooks.back(), "hidden");
    EXPECT_FALSE(d.Root->ActiveSelf());
    d.Show();
    // A second is well past either wait, so a hide left over from before would have struck by now.
    ui.Run(1.0);
    EXPECT_TRUE(d.IsShow());
    EXPECT_TRUE(d.Root->ActiveSelf());  // no stale hide closes it under the new show
}

TEST_F(Dialogs, TheBackKeyGoesToTheLastShownDialogThenOpensAndClosesTheCloseAppDialog) {
    auto& reset = *dialogs->ResetGameProgressDialog;
    auto& restore = *dialogs->RestoreProgressDialog;
    std::vector<std::string> answers;
    reset.AddOnConfirm([&](bool ok) { answers.push_back(ok ? "reset yes" : "reset no"); });
    restore.AddOnConfirm([&](bool ok) { answers.push_back(ok ? "restore yes" : "restore no"); });
    reset.Show();
    ui.Run(0.6);
    restore.Show();
    ui.Run(0.6);
    // The back key counts as a "no" for the dialog shown last and touches no other, so restore
    // answers first and reset is still on the list.
    dialogs->HandleBackKey();
    EXPECT_EQ(answers, (std::vector<std::string>{"restore no"}));
    EXPECT_EQ(Shown(), (std::vector<ModalDialogController*>{&reset}));
    dialogs->HandleBackKey();
    EXPECT_EQ(answers, (std::vector<std::string>{"restore no", "reset no"}));
    EXPECT_TRUE(Shown().empty());

    auto& closeApp = *dialogs->CloseAppDialog;
    // With no dialog left to close, the same key opens the close-app dialog instead.
    dialogs->HandleBackKey();
    EXPECT_TRUE(closeApp.IsShow());
    dialogs->HandleBackKey();  // within its lock
    EXPECT_TRUE(closeApp.IsShow());
    // The count is taken here because the presses above have clicked already; only the closing
    // press may add to it.
    const int clicks = Sounds(Click);
    ui.Run(0.6);
    dialogs->HandleBackKey();
    EXPECT_FALSE(closeApp.IsShow());
    EXPECT_EQ(Sounds(Click), clicks + 1);
    // Leaving the close-app dialog with the back key is also a "no", so the game keeps running.
    EXPECT_EQ(ui.manager.quits, 0);
}

TEST_F(Dialogs, ACallbackAddedWithAddOnConfirmRunsOnce) {
    auto& d = *dialogs->ResetGameProgressDialog;
    std::vector<bool> answers;
    d.AddOnConfirm([&](bool ok) { answers.push_back(ok); });
    d.Show();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    // Closing locks the dialog as well, and without this wait the next Show would be refused.
    ui.Run(0.6);
    d.Show();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    EXPECT_EQ(answers, (std::vector<bool>{true}));

    ui.Run(0.6);
    // The first callback was used up by its first answer, so the second confirm above left the
    // list at one entry. A new callback is needed to see the cancel, which answers false.
    d.AddOnConfirm([&](bool ok) { answers.push_back(ok); });
    d.Show();
    ui.Run(0.6);
    d.CancelButton->Press();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(d.IsShow());
}

// Remembers the bounds of every integer draw and answers with a fixed value.
class RecordingRandom : public engine::RandomSource {
public:
    explicit RecordingRandom(std::int32_t answer) : _answer(answer) {}
    void InitState(std::int32_t) override {}
    float Value() override { return 0; }
    float Range(float min, float) override { return min; }
    // The upper bound is exclusive, as it is for the real generator: a draw with the bounds 1000
    // and 9999 gives 9998 at most.
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        bounds.emplace_back(min, max);
        return _answer;
    }
    engine::Vector2 InsideUnitCircle() override { return {}; }
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;

private:
    std::int32_t _answer;
};

TEST(ProtectedDialog, TheCodeIsDrawnOnceFrom1000To9998) {
    auto source = std::make_unique<RecordingRandom>(9998);
    // Ownership moves to engine::Random on the next line, so this plain pointer is the way to read
    // the bounds afterwards. It must not be used once the previous source is put back.
    RecordingRandom* recorder = source.get();
    auto previous = engine::Random::SetSource(std::move(source));
    UiWorld ui;
    auto& manager = DialogPrefabs::BuildSystemDialogs(ui.world.CreateGameObject("Managers"));
    ui.Frame();
    manager.Init(ui.manager);
    auto& restore = *manager.RestoreProgressDialog;
    // Building and initialising all the system dialogs makes a single integer draw, the one for
    // this code.
    EXPECT_EQ(recorder->bounds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1000, 9999}}));
    EXPECT_EQ(restore.ValidationKey(), "9998");
    EXPECT_EQ(restore.ValidationKeyLabel->Text(), "9998");
    restore.Show();
    ui.Run(0.6);
    restore.Hide();
    ui.Run(0.6);
    restore.Show();
    EXPECT_EQ(restore.ValidationKey(), "9998");
    EXPECT_EQ(recorder->bounds.size(), 1u);
    // The source is shared by the whole process; left in place, the fake would answer 9998 to
    // later draws too.
    engine::Random::SetSource(std::move(previous));

    // With the real generator every code lies in the range.
    for (int seed = 0; seed < 300; ++seed) {
        // The code is drawn once for each dialog, so every seed needs a new dialog, which is
        // destroyed again at the end of its round.
        engine::Random::InitState(seed);
        auto& d = ui.world.CreateGameObject("P").AddComponent<game::ProtectedConfimDialog>();
        d.Init(ui.manager);
        const int code = std::stoi(d.ValidationKey());
        EXPECT_GE(code, 1000);
        EXPECT_LE(code, 9998);
        ui.world.Destroy(d.GetGameObject());
    }
}

TEST_F(Dialogs, TheCodeConfirmsByButtonOrSubmitAndAWrongOneEmptiesTheField) {
    auto& d = *dialogs->RestoreProgressDialog;
    std::vector<bool> answers;
    d.AddOnConfirm([&](bool ok) { answers.push_back(ok); });
    d.Show();
    ui.Run(0.6);
    // Codes start at 1000, so "0000" is wrong whatever was drawn.
    d.InputField->SetText("0000");
    d.ConfirmButton->Press();
    EXPECT_EQ(d.InputField->Text(), "");
    EXPECT_TRUE(d.IsShow());
    // Raises the event directly, with the wrong text as its argument; Submit below goes through
    // the field's own text.
    d.InputField->OnSubmit.Raise("0000");
    EXPECT_TRUE(d.IsShow());
    d.InputField->SetText(d.ValidationKey());
    d.InputField->Submit();
    EXPECT_FALSE(d.IsShow());
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    // The two wrong tries make no click; the one sound belongs to the accepted code.
    EXPECT_EQ(Sounds(Click), 1);
}

TEST_F(Dialogs, TheRestoreWarningShowsTheNameAsGivenInEveryLanguage) {
    auto& d = *dialogs->RestoreProgressDialog;
    // The name contains markup on purpose. It must come out as typed, with no bold run, or a
    // player's name could restyle the warning.
    d.Setup("<b>Eve</b> <link=\"x\">");
    EXPECT_EQ(d.Text->DisplayedText(), "Replace the progress of <b>Eve</b> <link=\"x\">?");
    for (const auto& run : d.Text->Runs()) EXPECT_FALSE(run.bold);
    // The text follows a change of language without a second Setup, so the dialog has to keep the
    // name it was given.
    ui.manager.localization.SetCurrentLanguage("German");
    EXPECT_EQ(d.Text->DisplayedText(), "Fortschritt von <b>Eve</b> <link=\"x\"> ersetzen?");
    d.Dispose();
    ui.manager.localization.SetCurrentLanguage("English");
    // After Dispose the dialog no longer listens for the language, so the German text stays
    // although English is current.
    EXPECT_EQ(d.Text->DisplayedText(), "Fortschritt von <b>Eve</b> <link=\"x\"> ersetzen?");
}

TEST_F(Dialogs, NotifyAndQuitQuitsOnConfirmAndIgnoresTheBackKey) {
    auto& d = *dialogs->MaintenanceDialog;
    d.Show();
    ui.Run(0.6);
    dialogs->HandleBackKey();
    EXPECT_TRUE(d.IsShow());
    d.ConfirmButton->Press();
    // Checked before the background is pressed, so this one quit comes from the confirm button.
    EXPECT_EQ(ui.manager.quits, 1);
    d.BackgroundButton->Press();
    EXPECT_FALSE(d.IsShow());

    auto& busy = *dialogs->ActionInProgressDialog;
    busy.Show();
    ui.Run(0.6);
    // This dialog gives the player no way out: confirm, background and back key all leave it open,
    // and it closes when code calls Hide.
    busy.ConfirmButton->Press();
    busy.BackgroundButton->Press();
    busy.NativeReturn();
    EXPECT_TRUE(busy.IsShow());
    busy.Hide();
    EXPECT_FALSE(busy.IsShow());
}

TEST_F(Dialogs, WithoutASoundManagerTheDialogsStaySilent) {
    // Switched off after the fixture has initialised the dialogs, so they have to look for the
    // sound manager each time they want to play something.
    ui.manager.withSound = false;
    auto& d = *dialogs->ResetGameProgressDialog;
    d.Show();
    ui.Run(0.6);
    d.ConfirmButton->Press();
    EXPECT_FALSE(d.IsShow());
    EXPECT_TRUE(ui.manager.sound.played.empty());
}

TEST_F(Dialogs, DisposalTakesTheDialogOffTheListAndUnhooksItsButtons) {
    auto& d = *dialogs->ResetGameProgressDialog;
    std::vector<bool> answers;
    d.AddOnConfirm([&](bool ok) { answers.push_back(ok); });
    d.Show();
    ui.Run(0.6);
    d.Dispose();
    EXPECT_TRUE(Shown().empty());
    d.ConfirmButton->Press();
    d.CancelButton->Press();
    // Dispose is not a Hide: the dialog leaves the list and its buttons go dead, but its own shown
    // state stays as it was.
    EXPECT_TRUE(d.IsShow());
    EXPECT_TRUE(answers.empty());

    auto& other = *dialogs->RestoreProgressDialog;
    other.Show();
    // Destroyed while shown, with no Dispose call from the test. The list holds plain pointers, so
    // the entry has to go with the object.
    ui.world.Destroy(other.GetGameObject());
    ui.Frame();
    EXPECT_TRUE(Shown().empty());  // never a dangling entry
}

TEST_F(Dialogs, ATapThroughTheEventSystemIsHeldBackByTheLock) {
    auto& events = ui.world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>(ui.manager.input);
    (void)events;
    auto& d = *dialogs->ResetGameProgressDialog;
    std::vector<bool> answers;
    d.AddOnConfirm([&](bool ok) { answers.push_back(ok); });
    // The y axis points up: with the centre at (640, 360), 150 below it is 360 - 150 = 210.
    const engine::Vector2 confirm(640, 210);  // the window is centred and its confirm 150 below the centre
    // Press and release fall in separate frames, so the event system sees both ends of the tap.
    const auto tap = [&] {
        ui.manager.input.TouchDown(0, confirm);
        ui.Frame();
        ui.manager.input.TouchUp(0, confirm);
        ui.Frame();
    };
    d.Show();
    // Takes just two frames after Show and so falls within the lock; the same tap half a second
    // later confirms.
    tap();
    EXPECT_TRUE(d.IsShow());
    ui.Run(0.5);
    tap();
    EXPECT_FALSE(d.IsShow());
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

// Writes its name into a shared record when initialised and when disposed.
class OrderDialog : public TestDialog {
public:
    std::string name;
    // Used without a null check in OnInit and Dispose, so it has to be set before the dialog is
    // initialised.
    std::vector<std::string>* record = nullptr;
    void Dispose() override {
        // Noted before the base class runs, so the record shows the order in which the calls
        // arrive.
        record->push_back("dispose " + name);
        TestDialog::Dispose();
    }

protected:
    void OnInit() override {
        TestDialog::OnInit();
        record->push_back("init " + name);
    }
};

TEST(OverlayDialogs, InitAndDisposeReachEachPresentDialogInOrder) {
    UiWorld ui;
    engine::GameObject& host = ui.world.CreateGameObject("Overlay");
    auto& overlay = host.AddComponent<game::OverlayDialogsController>();
    std::vector<std::string> record;
    // Set up in an order of their own, so that only the holder's order can show in the record.
    const std::pair<const char*, ModalDialogController* game::OverlayDialogsController::*> fields[] = {
        {"loot", &game::OverlayDialogsController::LootDialog},
        {"message", &game::OverlayDialogsController::ShowMessageNotifyDialog},
        {"result", &game::OverlayDialogsController::VorxRewardNotifyDialogContoller},
        {"confirm_delete", &game::OverlayDialogsController::ConfirmDeleteDialog},
        {"language", &game::OverlayDialogsController::LanguageDialog},
        {"settings", &game::OverlayDialogsController::SettingsDialog},
    };
    OrderDialog* loot = nullptr;
    for (const auto& [name, field] : fields) {
        auto& dialog = ui.world.CreateGameObject(name, &host.GetTransform()).AddComponent<OrderDialog>();
        DialogPrefabs::BuildFrame(dialog, std::string(name) != "loot");
        dialog.name = name;
        dialog.record = &record;
        overlay.*field = &dialog;
        if (std::string(name) == "loot") loot = &dialog;
    }
    ui.Frame();
    overlay.Init(ui.manager);
    ui.manager.dialogs.SetOverlayDialogs(&overlay);
    const std::vector<std::string> order = {"confirm_delete", "settings", "language", "message", "result", "loot"};
    std::vector<std::string> expected;
    for (const auto& name : order) expected.push_back("init " + name);
    EXPECT_EQ(record, expected);

    // Shown so that the shown list has an entry for the disposal to deal with; the record is
    // cleared after it and holds nothing but the disposals.
    loot->Show();
    record.clear();
    overlay.Dispose();
    expected.clear();
    // Disposal runs in the same order as Init, not in reverse.
    for (const auto& name : order) expected.push_back("dispose " + name);
    EXPECT_EQ(record, expected);
    ui.manager.dialogs.ClearOverlayDialogs();
    EXPECT_TRUE(ui.manager.dialogs.CurrentOverlayDialogs.empty()) << "a disposed dialog leaves the shown list";
    EXPECT_EQ(ui.manager.dialogs.OverlayDialogs(), &overlay);  // kept until the next host is set

    // Absent dialogs are passed over.
    engine::GameObject& other = ui.world.CreateGameObject("Sparse");
    auto& sparse = other.AddComponent<game::OverlayDialogsController>();
    auto& only = ui.world.CreateGameObject("Only", &other.GetTransform()).AddComponent<OrderDialog>();
    DialogPrefabs::BuildFrame(only);
    only.name = "only";
    only.record = &record;
    // One slot is filled and the others stay null. Init and Dispose must both step over the empty
    // ones and still reach this dialog, which leaves exactly two lines in the record.
    sparse.LanguageDialog = &only;
    ui.Frame();
    record.clear();
    sparse.Init(ui.manager);
    sparse.Dispose();
    EXPECT_EQ(record, (std::vector<std::string>{"init only", "dispose only"}));
}

}  // namespace
