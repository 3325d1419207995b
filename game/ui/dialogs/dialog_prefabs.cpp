/*
 * Assembles the game's dialogs as object trees in code and hands the finished controllers to
 * whoever shows them. A builder hangs a dialog object under its parent, BuildFrame gives it the
 * common parts, the small helpers fill the window, and the result is stored by address in a field
 * of the ModalDialogsManager or the OverlayDialogsController. Order matters: the frame must exist
 * before Window can find the panel, and Style comes after the buttons because it touches just
 * those already there. Nothing is shown here: each frame ends with its Root inactive, and parts
 * that depend on game state start blank, hidden or at zero.
 */
#include "game/ui/dialogs/dialog_prefabs.h"

#include "engine/base/errors.h"
#include "engine/localization/term_binding.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/settings_dialogs.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/inventory/inventory_cells_controller.h"
#include "game/ui/inventory/loot_dialog.h"
#include "game/ui/inventory/stat_label.h"
#include "game/ui/kit/slide_toggles.h"
#include "game/ui/kit/visual_states.h"
#include "game/ui/rank/rank_view_controller.h"

namespace game {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Sets size and position but leaves anchors and pivot as RectTransform::Of supplies them, so the
// coordinates passed by the builders are offsets from the parent's anchor point. Whoever needs a
// node that fills its parent calls Stretch instead.
GameObject& MakeNode(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& object = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    RectTransform& rect = RectTransform::Of(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

}  // namespace

// An empty caption produces no "Text" child at all, not an empty one. Callers rely on this when
// they put their own label or state images on the button and keep pointers to them. With a
// caption, the label is as large as the button and is found later by the name "Text".
engine::Button& DialogPrefabs::MakeButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                                          const std::string& caption) {
    GameObject& object = MakeNode(parent, name, position, size);
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    if (!caption.empty()) {
        auto& label = MakeLabel(object, "Text", Vector2(0.0f), size, caption);
        label.SetRaycastTarget(false);
        label.SetAlignment(engine::TextAnchor::MiddleCenter);
    }
    return button;
}

// Starts from common defaults that callers override on the returned label: the cell counts, for
// example, drop to size 24 and turn wrapping off. Raycasts are off so that a label lying on a
// button or a toggle lets the press through to it.
engine::Label& DialogPrefabs::MakeLabel(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                                        const std::string& text) {
    GameObject& object = MakeNode(parent, name, position, size);
    auto& label = object.AddComponent<engine::Label>();
    label.SetText(text);
    label.SetFontSize(28.0f);
    label.SetWordWrap(true);
    label.SetRaycastTarget(false);
    return label;
}

// The image shares the object with the field and takes the presses, since the child label ignores
// them. The label starts empty and has the field's full size.
engine::InputField& DialogPrefabs::MakeInputField(GameObject& parent, const std::string& name, Vector2 position,
                                                  Vector2 size) {
    GameObject& object = MakeNode(parent, name, position, size);
    object.AddComponent<engine::Image>();
    auto& field = object.AddComponent<engine::InputField>();
    auto& label = MakeLabel(object, "Text", Vector2(0.0f), size, "");
    // What the player types is shown as typed.
    label.SetRichText(false);
    // The field draws its contents through this label, so the label must exist before it is handed
    // over.
    field.SetTextComponent(&label);
    return field;
}

// Expects the controller to be on its object already and fills its Root, ConfirmButton and
// DialogAnimation, plus BackgroundButton when a background is asked for. Without one,
// BackgroundButton is left untouched. The window comes back at 640 by 420; builders that need
// another size call Resize and then move the confirm button themselves.
GameObject& DialogPrefabs::BuildFrame(ModalDialogController& dialog, bool withBackground) {
    GameObject& object = dialog.GetGameObject();
    RectTransform::Of(object).Stretch();
    GameObject& root = object.GetWorld().CreateGameObject("Root", &object.GetTransform());
    RectTransform::Of(root).Stretch();
    dialog.Root = &root;
    if (withBackground) {
        // Created ahead of the window, so it is the earlier sibling and lies behind it. It hangs
        // from Root, not from the window, which also keeps it out of Style's reach.
        GameObject& background = object.GetWorld().CreateGameObject("Background", &root.GetTransform());
        RectTransform::Of(background).Stretch();
        auto& image = background.AddComponent<engine::Image>();
        image.SetColor(engine::Color{0, 0, 0, 0.6f});
        dialog.BackgroundButton = &background.AddComponent<engine::Button>();
    }
    GameObject& window = MakeNode(root, "Window", Vector2(0.0f), Vector2(640.0f, 420.0f));
    window.AddComponent<engine::Image>();
    dialog.ConfirmButton = &MakeButton(window, "ConfirmButton", Vector2(0.0f, -150.0f), Vector2(220.0f, 80.0f), "OK");
    // The clip player sits on the dialog's own object, not on Root, so switching Root off does not
    // switch off the player or the controller.
    auto& clips = object.AddComponent<engine::ClipPlayer>();
    clips.AddClip("Dialog_Appear", ClipLength);
    clips.AddClip("Dialog_Hide", ClipLength);
    dialog.DialogAnimation = &clips;
    root.SetActive(false);
    return window;
}

// Works on a dialog that has been through BuildFrame: it looks up the child by the name given
// there, so the two strings must stay equal. A missing Root and a missing window raise different
// errors, which tells a frame that was never built from one whose child was renamed.
GameObject& DialogPrefabs::Window(ModalDialogController& dialog) {
    if (!dialog.Root) throw engine::NullReferenceError("the dialog has no root");
    engine::Transform* window = dialog.Root->GetTransform().Find("Window");
    if (!window) throw engine::KeyNotFoundError("the dialog has no window");
    return window->GetGameObject();
}

namespace {

// Goes through BuildFrame with its default, so a dialog made here has the full-screen background
// button. The two dialogs without a backdrop call BuildFrame directly.
template <class T>
T& NewDialog(GameObject& parent, const std::string& name) {
    GameObject& object = parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
    auto& dialog = object.AddComponent<T>();
    DialogPrefabs::BuildFrame(dialog);
    return dialog;
}

// Returns the dialog with its concrete type so that the calls can be nested: NewDialog builds the
// window, this adds to it, and Saying adds the text. The button is 220 wide and sits 240 to the
// left of the confirm button, which leaves a gap of 20. T needs a CancelButton field.
template <class T>
T& WithCancel(T& dialog) {
    dialog.CancelButton = &DialogPrefabs::MakeButton(DialogPrefabs::Window(dialog), "CancelButton",
                                                     Vector2(-240.0f, -150.0f), Vector2(220.0f, 80.0f), "Cancel");
    return dialog;
}

// A dark window whose buttons wear the plain button sprite, so that the white labels read on both.
void Style(ModalDialogController& dialog) {
    // Call this once the dialog's buttons are in place; a button added afterwards keeps its plain
    // white image, on which the white caption cannot be read.
    GameObject& window = DialogPrefabs::Window(dialog);
    window.GetComponent<engine::Image>()->SetColor(engine::Color{0.12f, 0.14f, 0.19f, 0.96f});
    // One sprite object is shared by all the buttons styled in this call.
    const auto plain = std::make_shared<const engine::Sprite>(engine::Sprite{"UI/button_plain", Vector2(160.0f, 56.0f)});
    // The search passes true to take in inactive objects, because Root is already off at this
    // point. Buttons that have a sprite keep it. Images without a Button, such as the check mark
    // or the mute marks, are not touched.
    for (engine::Button* button : window.GetComponentsInChildren<engine::Button>(true))
        if (auto* image = button->GetGameObject().GetComponent<engine::Image>(); image && !image->GetSprite())
            image->SetSprite(plain);
}

// A label that shows the translation of its term.
engine::LocalizedText& Localize(engine::Label& label) {
    auto& text = label.GetGameObject().AddComponent<engine::LocalizedText>();
    // The sink keeps a reference to the label. The localising component is added to the label's
    // own object, so the two belong together; do not move it to an object that can outlive the
    // label.
    text.SetSink([&label](const std::string& translated) { label.SetText(translated); });
    return text;
}

// Sized for the default window. With centred pivots it runs from y -80 to 160, and the button
// row's upper edge is at -110, so 30 units stay free between them. Dialogs that change their text
// keep the returned label.
engine::Label& BodyText(ModalDialogController& dialog) {
    return DialogPrefabs::MakeLabel(DialogPrefabs::Window(dialog), "Text", Vector2(0.0f, 40.0f),
                                    Vector2(580.0f, 240.0f), "");
}

// A fixed notice or question in the current language; the dialog's initialisation points it at
// the game's localisation.
template <class T>
T& Saying(T& dialog, std::string term) {
    // The label is not stored in the dialog, so its wording changes through the term alone.
    // Localize installs the sink before SetTerm runs, so there is a receiver by the time a
    // translation is produced.
    auto& label = BodyText(dialog);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    Localize(label).SetTerm(std::move(term));
    return dialog;
}

}  // namespace

// Adds the manager to the given object and puts the dialogs on a canvas of their own below it.
// Dialogs with a fixed sentence are made by nested calls, read from the inside out: frame,
// optional cancel button, text. Those whose contents vary are built step by step so that their
// labels can be stored. Styling is one pass at the end over all the controllers under the canvas,
// so a dialog added before it needs no Style call of its own.
ModalDialogsManager& DialogPrefabs::BuildSystemDialogs(GameObject& managerObject) {
    auto& manager = managerObject.AddComponent<ModalDialogsManager>();
    GameObject& canvasObject = managerObject.GetWorld().CreateGameObject("SystemDialogs", &managerObject.GetTransform());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // A high order keeps these dialogs above canvases with a lower one, including the overlay
    // dialogs if their canvas stays below 1000.
    canvas.SetSortingOrder(1000);
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution(Vector2(1280.0f, 720.0f));
    // A match of 1 scales by height alone: on a 2400 by 1080 screen the factor is 1080 / 720 =
    // 1.5, so the canvas is 720 units high and 1600 wide. Dialog heights therefore fit the same
    // way on wide and narrow screens.
    scaler.SetMatchWidthOrHeight(1.0f);

    manager.CloseAppDialog =
        &Saying(WithCancel(NewDialog<CloseAppDialogController>(canvasObject, "CloseAppDialog")), "ui_close_app_question");
    manager.LoadProgressDialog = &Saying(
        WithCancel(NewDialog<LoadProgressDialogController>(canvasObject, "LoadProgressDialog")), "ui_load_progress_question");
    manager.ConnectionLostDialog =
        &Saying(NewDialog<ConnectionLostDialogController>(canvasObject, "ConnectionLostDialog"), "ui_connection_lost_notice");

    // Neither the text nor the button caption is set here and no term is bound; the label is
    // stored so that the controller can fill it.
    auto& license = NewDialog<game::LicenseDialogController>(canvasObject, "LicenseDialog");
    license.Text = &BodyText(license);
    license.GoToButton = &MakeButton(Window(license), "GoToButton", Vector2(240.0f, -150.0f), Vector2(220.0f, 80.0f), "");
    manager.LicenseDialogController = &license;

    // Title and text are separate labels, both blank until the controller writes to them.
    auto& patchNote = NewDialog<game::PatchNoteDialogContoller>(canvasObject, "PatchNoteDialog");
    patchNote.Title = &MakeLabel(Window(patchNote), "Title", Vector2(0.0f, 170.0f), Vector2(580.0f, 60.0f), "");
    patchNote.Text = &BodyText(patchNote);
    patchNote.GoToHomeButton =
        &MakeButton(Window(patchNote), "GoToHomeButton", Vector2(240.0f, -150.0f), Vector2(220.0f, 80.0f), "");
    manager.PatchNoteDialogContoller = &patchNote;

    manager.UpdateGameDialogController =
        &Saying(NewDialog<game::UpdateGameDialogController>(canvasObject, "UpdateGameDialog"), "ui_update_game_notice");
    manager.ActionInProgressDialog =
        &Saying(NewDialog<game::ActionInProgressDialog>(canvasObject, "ActionInProgressDialog"), "ui_action_in_progress_notice");

    auto& requirements = NewDialog<game::SystemRequirementsDialogController>(canvasObject, "SystemRequirementsDialog");
    requirements.Text = &BodyText(requirements);
    requirements.CheckBox =
        &MakeButton(Window(requirements), "CheckBox", Vector2(-200.0f, -80.0f), Vector2(48.0f, 48.0f), "");
    // The mark is a child of the box, 40 in a box of 48, so 4 units of the box show on each side.
    // It starts inactive, which makes the box look unticked.
    GameObject& mark = MakeNode(requirements.CheckBox->GetGameObject(), "Check", Vector2(0.0f), Vector2(40.0f, 40.0f));
    // Without this the mark would cover the box and take the press meant for the button below it.
    mark.AddComponent<engine::Image>().SetRaycastTarget(false);
    mark.SetActive(false);
    requirements.ChackBoxItem = &mark;
    manager.SystemRequirementsDialogController = &requirements;

    manager.ResetGameProgressDialog = &Saying(WithCancel(NewDialog<YesNowNotifyDialog>(canvasObject, "ResetGameProgressDialog")),
                                              "ui_reset_progress_question");

    // The label for the key and the input field share a row: each is 200 wide, with centres at
    // -120 and 120, which leaves 40 between them.
    auto& restore = WithCancel(NewDialog<game::RestoreProgressDialog>(canvasObject, "RestoreProgressDialog"));
    restore.Text = &BodyText(restore);
    restore.ValidationKeyLabel =
        &MakeLabel(Window(restore), "ValidationKey", Vector2(-120.0f, -60.0f), Vector2(200.0f, 60.0f), "");
    restore.InputField = &MakeInputField(Window(restore), "InputField", Vector2(120.0f, -60.0f), Vector2(200.0f, 60.0f));
    // Restricts typing to a whole number of at most four characters, counted together with the
    // next line. A longer key would need a higher limit.
    restore.InputField->SetContentType(engine::InputField::ContentType::IntegerNumber);
    restore.InputField->SetCharacterLimit(4);
    manager.RestoreProgressDialog = &restore;

    // This dialog and the next have the same controller type and differ in their term and in the
    // manager field that holds them.
    manager.MaintenanceDialog = &Saying(NewDialog<NotifyAndQuitDialog>(canvasObject, "MaintenanceDialog"), "ui_maintenance_notice");
    manager.ConnectionNotFoundDialog =
        &Saying(NewDialog<NotifyAndQuitDialog>(canvasObject, "ConnectionNotFoundDialog"), "ui_connection_not_found_notice");
    // The frames' default white would hide the white captions.
    for (auto* dialog : canvasObject.GetComponentsInChildren<ModalDialogController>(true)) Style(*dialog);
    return manager;
}

namespace {

// Gives a plain rectangle of the colour, as no sprite is set. It ignores raycasts, so it can
// decorate a button or a bar without taking its presses. The overload further down takes a sprite
// in place of the colour.
engine::Image& MakeImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         engine::Color color) {
    auto& image = MakeNode(parent, name, position, size).AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// A track with a knob that has three resting places. The toggle and the track's image share one
// object, and the knob's image and label ignore raycasts, so a press anywhere on the track, knob
// included, lands on the toggle's object.
TripleStateToggleController& MakeQualityToggle(GameObject& parent, Vector2 position) {
    constexpr float Step = 120.0f;
    GameObject& object = MakeNode(parent, "QualityToggle", position, Vector2(3.0f * Step, 70.0f));
    auto& background = object.AddComponent<engine::Image>();
    background.SetColor(engine::Color{0.18f, 0.2f, 0.24f, 1.0f});
    auto& toggle = object.AddComponent<TripleStateToggleController>();
    toggle.ToggleBackground = &background;
    GameObject& knob = MakeNode(object, "Knob", Vector2(0.0f), Vector2(Step, 60.0f));
    auto& knobImage = knob.AddComponent<engine::Image>();
    knobImage.SetRaycastTarget(false);
    knobImage.SetColor(engine::Color{0.32f, 0.36f, 0.45f, 1.0f});
    toggle.ToggletTransform = &RectTransform::Of(knob);
    toggle.ToggleLabel = &DialogPrefabs::MakeLabel(knob, "Text", Vector2(0.0f), Vector2(Step, 60.0f), "");
    toggle.ToggleLabel->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The knob's wording comes through a term, so the label is created empty and the localising
    // component is stored for the controller to point at the right one.
    toggle.ToggleLabelLocalize = &Localize(*toggle.ToggleLabel);
    // The stops are one knob width apart. With a Step of 120 the track is 360 wide, and a knob
    // centred at -120 covers -180 to -60, so at either end it lines up with the track's edge.
    // Change Step and all three stay consistent.
    toggle.MinPos = Vector2(-Step, 0.0f);
    toggle.MidPos = Vector2(0.0f);
    toggle.MaxPos = Vector2(Step, 0.0f);
    toggle.MinColor = engine::Color{0.85f, 0.85f, 0.85f, 1.0f};
    toggle.MidColor = engine::Color{1.0f, 0.86f, 0.4f, 1.0f};
    toggle.MaxColor = engine::Color{1.0f, 0.55f, 0.3f, 1.0f};
    return toggle;
}

// A mute button with its two state images: a filled mark while playing, a struck one while muted.
engine::Button& MakeMuteButton(GameObject& window, const std::string& name, Vector2 position, engine::Image*& on,
                               engine::Image*& off) {
    // The empty caption keeps text off the marks. The two images are returned through references
    // to pointers, which lets the caller pass the dialog's fields and have them filled directly.
    engine::Button& button = DialogPrefabs::MakeButton(window, name, position, Vector2(110.0f, 110.0f), "");
    on = &MakeImage(button.GetGameObject(), "On", Vector2(0.0f), Vector2(60.0f, 60.0f),
                    engine::Color{0.4f, 0.9f, 0.5f, 1.0f});
    off = &MakeImage(button.GetGameObject(), "Off", Vector2(0.0f), Vector2(60.0f, 12.0f),
                     engine::Color{0.9f, 0.3f, 0.3f, 1.0f});
    // The button starts out looking unmuted; just one of the two marks is active.
    off->GetGameObject().SetActive(false);
    return button;
}

// Changes the panel alone. Children keep their offsets, so the confirm button that BuildFrame
// placed for a height of 420 usually has to be moved as well.
void Resize(GameObject& window, Vector2 size) { RectTransform::Of(window).SetSizeDelta(size); }

// Does nothing when the dialog has no confirm button. The button's size is left alone.
void MoveConfirm(ModalDialogController& dialog, Vector2 position) {
    if (dialog.ConfirmButton) RectTransform::Of(dialog.ConfirmButton->GetGameObject()).SetAnchoredPosition(position);
}

}  // namespace

// Builds onto an existing host and adds no canvas of its own. Each dialog is styled separately,
// after its last button and before it is stored in the host.
void DialogPrefabs::BuildSettingsDialogs(OverlayDialogsController& host) {
    GameObject& parent = host.GetGameObject();
    // The frames stretch to fill their parent, so the host itself must fill the screen area for
    // the backgrounds to cover it.
    RectTransform::Of(parent).Stretch();

    auto& settings = NewDialog<SettingsDialog>(parent, "SettingsDialog");
    GameObject& window = Window(settings);
    Resize(window, Vector2(900.0f, 620.0f));
    MakeLabel(window, "Title", Vector2(0.0f, 250.0f), Vector2(600.0f, 60.0f), "Settings")
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    MakeLabel(window, "QualityCaption", Vector2(-280.0f, 150.0f), Vector2(240.0f, 60.0f), "Graphics");
    // The toggle is 360 wide, so centred at 120 it covers -60 to 300 and stays clear of the
    // caption, which ends at -160.
    settings.QualityToggle = &MakeQualityToggle(window, Vector2(120.0f, 150.0f));
    settings.MusicButton = &MakeMuteButton(window, "MusicButton", Vector2(-300.0f, 30.0f), settings.MusicMuteOn,
                                           settings.MusicMuteOff);
    settings.SoundButton = &MakeMuteButton(window, "SoundButton", Vector2(-160.0f, 30.0f), settings.SoundMuteOn,
                                           settings.SoundMuteOff);
    // The caption is left empty so that the label added next can be kept in CurrentLanguageText; a
    // label made by MakeButton would not be returned.
    settings.ChangeLanguageButton =
        &MakeButton(window, "ChangeLanguageButton", Vector2(180.0f, 30.0f), Vector2(300.0f, 90.0f), "");
    settings.CurrentLanguageText = &MakeLabel(settings.ChangeLanguageButton->GetGameObject(), "Text", Vector2(0.0f),
                                              Vector2(300.0f, 90.0f), "");
    settings.CurrentLanguageText->SetAlignment(engine::TextAnchor::MiddleCenter);
    settings.PlayerIdButton =
        &MakeButton(window, "PlayerIdButton", Vector2(-260.0f, -100.0f), Vector2(240.0f, 80.0f), "Player ID");
    settings.LicenseButton =
        &MakeButton(window, "LicenseButton", Vector2(0.0f, -100.0f), Vector2(240.0f, 80.0f), "Terms");
    settings.DevBlogButton =
        &MakeButton(window, "DevBlogButton", Vector2(260.0f, -100.0f), Vector2(240.0f, 80.0f), "Blog");
    engine::Button& account =
        MakeButton(window, "GooglePlayButton", Vector2(0.0f, -190.0f), Vector2(300.0f, 70.0f), "");
    // Both the object and the button are stored: the object lets the whole entry be hidden, label
    // included.
    settings.GooglePlayButtonGo = &account.GetGameObject();
    settings.GooglePlayButton = &account;
    settings.GooglePlayButtonLocalize =
        &Localize(MakeLabel(account.GetGameObject(), "Text", Vector2(0.0f), Vector2(300.0f, 70.0f), ""));
    // Placed by hand, as WithCancel would put the button at y -150, where it would run into the
    // row at -100. Together with the confirm button moved below it forms a pair at -160 and 160,
    // evenly spaced about the middle.
    settings.CancelButton =
        &MakeButton(window, "CancelButton", Vector2(-160.0f, -250.0f), Vector2(220.0f, 80.0f), "Cancel");
    MoveConfirm(settings, Vector2(160.0f, -250.0f));
    Style(settings);
    host.SettingsDialog = &settings;

    auto& language = NewDialog<LanguageDialog>(parent, "LanguageDialog");
    GameObject& list = Window(language);
    // One button per language the game ships with.
    auto& english = list.GetWorld().CreateGameObject("English", &list.GetTransform()).AddComponent<LanguageItemController>();
    // The item object and the button inside it get the same size. The item carries the position,
    // so the button stays at zero within it.
    RectTransform::Of(english.GetGameObject()).SetSizeDelta(Vector2(300.0f, 80.0f));
    RectTransform::Of(english.GetGameObject()).SetAnchoredPosition(Vector2(0.0f, 60.0f));
    english.Button = &MakeButton(english.GetGameObject(), "Button", Vector2(0.0f), Vector2(300.0f, 80.0f), "English");
    // The key identifies the language to the controller, while the button's caption is just what
    // the player reads. Another language needs its own object, key and position, and must be added
    // to Items as well.
    english.LanguageKey = "English";
    language.Items.push_back(&english);
    Style(language);
    host.LanguageDialog = &language;

    // Header and body are created blank and stored, so that one dialog can serve for different
    // messages.
    auto& message = NewDialog<ShowMessageNotifyDialog>(parent, "ShowMessageNotifyDialog");
    message.Header = &MakeLabel(Window(message), "Header", Vector2(0.0f, 150.0f), Vector2(580.0f, 60.0f), "");
    message.Header->SetAlignment(engine::TextAnchor::MiddleCenter);
    message.Body = &MakeLabel(Window(message), "Body", Vector2(0.0f, 30.0f), Vector2(580.0f, 160.0f), "");
    message.Body->SetAlignment(engine::TextAnchor::MiddleCenter);
    Style(message);
    host.ShowMessageNotifyDialog = &message;

    // Uses BodyText rather than Saying because the question is stored and set later instead of
    // being tied to one term.
    auto& confirm = WithCancel(NewDialog<ConfirmDeleteDialog>(parent, "ConfirmDeleteDialog"));
    confirm.QuestionLabel = &BodyText(confirm);
    Style(confirm);
    host.ConfirmDeleteDialog = &confirm;
}

// Just the picture, the name and the moving bar are stored in the container; the bar's backing
// never changes and needs no pointer. The picture's tint is white so that a sprite set later keeps
// its own colours.
RankViewController& DialogPrefabs::MakeRankView(GameObject& parent, Vector2 position) {
    GameObject& object = MakeNode(parent, "RankView", position, Vector2(360.0f, 120.0f));
    auto& view = object.AddComponent<RankViewController>();
    view.Container.RankImage = &MakeImage(object, "RankImage", Vector2(-130.0f, 10.0f), Vector2(64.0f, 64.0f),
                                          engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    view.Container.RankName = &MakeLabel(object, "RankName", Vector2(50.0f, 25.0f), Vector2(250.0f, 50.0f), "");
    MakeImage(object, "RankBarBack", Vector2(50.0f, -25.0f), Vector2(250.0f, 18.0f), engine::Color{0.1f, 0.1f, 0.12f, 1.0f});
    // Same place and size as the backing and created after it, so it lies on top and the backing
    // shows through where the bar is not filled.
    auto& bar = MakeImage(object, "RankPoint", Vector2(50.0f, -25.0f), Vector2(250.0f, 18.0f),
                          engine::Color{0.35f, 0.75f, 1.0f, 1.0f});
    // The filled type draws a share of the image instead of resizing it: an amount of 0.4 shows
    // 100 of the 250 units. It starts at 0, an empty bar.
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillMethod(engine::FillMethod::Horizontal);
    bar.SetFillAmount(0.0f);
    view.Container.RankPoint = &bar;
    return view;
}

void DialogPrefabs::BuildVorxResultDialog(OverlayDialogsController& host) {
    GameObject& parent = host.GetGameObject();
    RectTransform::Of(parent).Stretch();
    // No backdrop: the result stays until it is confirmed.
    GameObject& object = parent.GetWorld().CreateGameObject("VorxRewardNotifyDialog", &parent.GetTransform());
    auto& dialog = object.AddComponent<VorxRewardNotifyDialogContoller>();
    // Called directly because NewDialog would add a background button, so BackgroundButton is not
    // set for this dialog.
    GameObject& window = BuildFrame(dialog, false);
    Resize(window, Vector2(700.0f, 560.0f));
    dialog.Container.PlaceLabel = &MakeLabel(window, "PlaceLabel", Vector2(0.0f, 220.0f), Vector2(600.0f, 60.0f), "");
    dialog.Container.PlaceLabel->SetAlignment(engine::TextAnchor::MiddleCenter);
    dialog.Container.RankView = &MakeRankView(window, Vector2(0.0f, 120.0f));
    // Builds one result line and returns its pointers by value; the objects themselves belong to
    // the window's tree. Within the 520 wide row the caption covers -250 to 50 and the
    // right-aligned number 110 to 250, so the two cannot overlap.
    const auto row = [&window](const char* name, const char* caption, float y) {
        GameObject& root = MakeNode(window, name, Vector2(0.0f, y), Vector2(520.0f, 56.0f));
        VorxResultStatItemContainer item;
        item.Root = &root;
        item.Label = &MakeLabel(root, "Label", Vector2(-100.0f, 0.0f), Vector2(300.0f, 56.0f), caption);
        item.Amount = &MakeLabel(root, "Amount", Vector2(180.0f, 0.0f), Vector2(140.0f, 56.0f), "0");
        item.Amount->SetAlignment(engine::TextAnchor::MiddleRight);
        // Each line starts hidden, so lines can be revealed one by one through item.Root.
        root.SetActive(false);
        return item;
    };
    // Lines are 56 high and 60 apart, which leaves 4 units between them. A further line at -160
    // would reach the confirm button, whose upper edge is at -170.
    dialog.Container.PlacePoints = row("PlacePoints", "Place", 20.0f);
    dialog.Container.KillPoints = row("KillPoints", "Kills", -40.0f);
    dialog.Container.TotalPoints = row("TotalPoints", "Total", -100.0f);
    MoveConfirm(dialog, Vector2(0.0f, -210.0f));
    Style(dialog);
    host.VorxRewardNotifyDialogContoller = &dialog;
}

namespace {

// Makes a new sprite object on each call, holding just the name and the size. Keep and reuse the
// pointer where several images should share one, as the cell does for its background.
std::shared_ptr<const engine::Sprite> UiSprite(const std::string& name, Vector2 size) {
    return std::make_shared<const engine::Sprite>(engine::Sprite{name, size});
}

// The sprite may be null, as for a cell's icon, which gets its picture later. Raycasts are off
// unless the caller asks for them.
engine::Image& MakeImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                         std::shared_ptr<const engine::Sprite> sprite, bool raycast = false) {
    GameObject& object = MakeNode(parent, name, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(raycast);
    return image;
}

// The size of a cell and the distance between neighbouring cells' centres, so 8 units separate two
// cells. MakeSlots lays out by the step; keep it above the size or cells overlap.
constexpr float CellSize = 96.0f;
constexpr float CellStep = 104.0f;

// The background is the one image in the cell that still takes raycasts; the icon, overlays, bar
// and arrow let them through, so a press or a drop anywhere on the cell reaches the object with
// the controller. The cell starts as an empty one, with the parts that describe an item hidden.
InventoryCellController& MakeInventoryCell(GameObject& parent, const std::string& name, Vector2 position) {
    const Vector2 size(CellSize);
    GameObject& object = MakeNode(parent, name, position, size);
    auto& background = object.AddComponent<engine::Image>();
    auto& cell = object.AddComponent<InventoryCellController>();
    auto& c = cell.Container;
    c.Root = &object;
    c.Transform = &RectTransform::Of(object);
    c.Background = &background;
    c.InactiveSprite = UiSprite("UI/inventory_cell", size);
    c.ActiveSprite = UiSprite("UI/inventory_cell_active", size);
    c.BlockedSprite = UiSprite("UI/inventory_cell_blocked", size);
    c.InactiveSpecialSprite = UiSprite("UI/inventory_cell_special", size);
    c.HighlightSprite = UiSprite("UI/inventory_cell_highlight", size);
    background.SetSprite(c.InactiveSprite);
    c.Icon = &MakeImage(object, "Icon", Vector2(0.0f), Vector2(64.0f), nullptr);
    // An image with no sprite draws as a plain white square, so the icon stays disabled until it
    // has a picture.
    c.Icon->SetEnabled(false);
    c.Broken = &MakeImage(object, "Broken", Vector2(0.0f), size, UiSprite("UI/inventory_broken", size));
    c.Broken->SetEnabled(false);
    // The backing holds the bar as its child, so switching DurabilityGo shows or hides both at
    // once.
    GameObject& durability = MakeNode(object, "Durability", Vector2(-40.0f, 0.0f), Vector2(8.0f, 80.0f));
    durability.AddComponent<engine::Image>().SetColor(engine::Color{0.1f, 0.1f, 0.12f, 1.0f});
    durability.GetComponent<engine::Image>()->SetRaycastTarget(false);
    c.DurabilityGo = &durability;
    c.DurabilityBar = &MakeImage(durability, "Bar", Vector2(0.0f), Vector2(8.0f, 80.0f), UiSprite("UI/_Pixel", Vector2(1.0f)));
    c.DurabilityBar->SetType(engine::ImageType::Filled);
    c.DurabilityBar->SetFillMethod(engine::FillMethod::Vertical);
    durability.SetActive(false);
    c.CountLabel = &DialogPrefabs::MakeLabel(object, "Count", Vector2(8.0f, -28.0f), Vector2(72.0f, 36.0f), "");
    c.CountLabel->SetAlignment(engine::TextAnchor::MiddleRight);
    c.CountLabel->SetFontSize(24.0f);
    // Keeps a long count on one line instead of breaking it into a second one outside the cell.
    c.CountLabel->SetWordWrap(false);
    c.CountLabel->GetGameObject().SetActive(false);
    // The comparison arrow: none, the best candidate (bright), another candidate (dim).
    auto& arrow = MakeImage(object, "Arrow", Vector2(34.0f, 34.0f), Vector2(24.0f), UiSprite("UI/pointer_arrow", Vector2(48.0f)));
    arrow.SetEnabled(false);
    auto& arrowStates = arrow.GetGameObject().AddComponent<StateImage>();
    arrowStates.SetTarget(&arrow);
    // The position in the list is what tells the states apart: 0 is none, 1 the best candidate, 2
    // another candidate. Inserting or reordering entries shifts those meanings for whoever selects
    // a state by index.
    for (const auto& [enabled, colour] : {std::pair{false, engine::Color{1, 1, 1, 1}},
                                          std::pair{true, engine::Color{0.5f, 1.0f, 0.5f, 1.0f}},
                                          std::pair{true, engine::Color{0.6f, 0.6f, 0.6f, 0.8f}}}) {
        StateImageInfo state;
        state.SetEnable(enabled);
        state.SetColor(colour);
        // Each state repeats the sprite and the raycast setting, so the three differ just in
        // visibility and colour and no state makes the arrow catch presses.
        state.SetSprite(arrow.GetSprite());
        state.SetRaycastTarget(false);
        arrowStates.States().push_back(state);
    }
    c.ArrowStateGroup = &arrowStates;
    return cell;
}

// Fills row by row from the top left. The number of rows follows from the cells: 10 cells in 4
// columns give three rows, the last with two. columns must be above zero because it is a divisor;
// a cell count of zero gives an empty grid.
InventorySlotsController& MakeSlots(GameObject& parent, const std::string& name, Vector2 position, int cells,
                                    int columns) {
    GameObject& object = MakeNode(parent, name, position, Vector2(CellStep * static_cast<float>(columns)));
    auto& slots = object.AddComponent<InventorySlotsController>();
    slots.Container.Root = &object;
    // Centres the columns about zero. Four columns start at -104 * 3 / 2 = -156 and continue at
    // -52, 52 and 156.
    const float left = -CellStep * static_cast<float>(columns - 1) / 2.0f;
    for (int i = 0; i < cells; ++i) {
        // For example, cell 5 of a four-column grid has column 5 % 4 = 1 and row 5 / 4 = 1, which
        // puts it at x -52 and y 96. The first row is at 200 regardless of the number of rows.
        const Vector2 at(left + CellStep * static_cast<float>(i % columns), 200.0f - CellStep * static_cast<float>(i / columns));
        // Cells are appended in order, so a cell's index in Cells equals the number in its
        // object's name.
        slots.Container.Cells.push_back(&MakeInventoryCell(object, "Cell" + std::to_string(i), at));
    }
    return slots;
}

// The caption sits above the number: 28 high and centred at 34, its lower edge is at 20, exactly
// where the 40 high number begins.
StatLabelComponent& MakeStat(GameObject& parent, const std::string& name, Vector2 position, const std::string& caption) {
    GameObject& object = MakeNode(parent, name, position, Vector2(120.0f, 40.0f));
    auto& title = DialogPrefabs::MakeLabel(object, "Caption", Vector2(0.0f, 34.0f), Vector2(140.0f, 28.0f), caption);
    title.SetAlignment(engine::TextAnchor::MiddleCenter);
    title.SetFontSize(20.0f);
    title.SetColor(engine::Color{0.65f, 0.68f, 0.75f, 1.0f});
    auto& stat = object.AddComponent<StatLabelComponent>();
    stat.AmountStat = &DialogPrefabs::MakeLabel(object, "Amount", Vector2(0.0f), Vector2(120.0f, 40.0f), "0");
    stat.AmountStat->SetAlignment(engine::TextAnchor::MiddleCenter);
    stat.CacheAmountTransform = &stat.AmountStat->GetGameObject().GetTransform();
    auto& clips = object.AddComponent<engine::ClipPlayer>();
    clips.AddClip(StatLabelComponent::ShowClip, 0.5);
    stat.AnimationStat = &clips;
    // Runs last, when the label, its transform and the clip player have all been set on the
    // component.
    stat.InitCache();
    return stat;
}

}  // namespace

// lootCells and equipCells fix how many cell views exist, as no cells are added afterwards in this
// builder. The returned dialog is the same one that is stored in the host.
LootDialog& DialogPrefabs::BuildLootDialog(OverlayDialogsController& host, ILootScreenHost& battle, int lootCells,
                                           int equipCells) {
    GameObject& parent = host.GetGameObject();
    RectTransform::Of(parent).Stretch();
    GameObject& object = parent.GetWorld().CreateGameObject("LootDialog", &parent.GetTransform());
    auto& dialog = object.AddComponent<LootDialog>();
    // Only the address is kept, so the battle object must live for as long as the dialog may call
    // it.
    dialog.Host = &battle;
    // No backdrop: a press outside the panel closes the screen.
    GameObject& window = BuildFrame(dialog, false);
    Resize(window, Vector2(1200.0f, 660.0f));
    // Moves the button to the upper right corner, and the next line shrinks it to fit there: its
    // right edge is at 580 and the panel ends at 600.
    MoveConfirm(dialog, Vector2(520.0f, 280.0f));
    RectTransform::Of(dialog.ConfirmButton->GetGameObject()).SetSizeDelta(Vector2(120.0f, 56.0f));
    auto& ui = dialog.InventoryUiContainer;
    ui.InventoryTransform = &RectTransform::Of(window);
    MakeLabel(window, "LootTitle", Vector2(-320.0f, 270.0f), Vector2(420.0f, 40.0f), "Loot")
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    MakeLabel(window, "EquipTitle", Vector2(300.0f, 270.0f), Vector2(420.0f, 40.0f), "Your goods")
        .SetAlignment(engine::TextAnchor::MiddleCenter);
    // Four columns centred at -320 cover -528 to -112, and five centred at 300 cover 40 to 560, so
    // both grids fit the 1200 wide panel with a gap between them. More columns on either side
    // would need new positions.
    ui.LootSlotsController = &MakeSlots(window, "LootSlots", Vector2(-320.0f, -20.0f), lootCells, 4);
    ui.EquipSlotsController = &MakeSlots(window, "EquipSlots", Vector2(300.0f, -20.0f), equipCells, 5);
    GameObject& stats = MakeNode(window, "Stats", Vector2(0.0f, -280.0f), Vector2(600.0f, 48.0f));
    ui.Stats.Root = &stats;
    // The four stats are 150 apart and their captions 140 wide, which leaves 10 between
    // neighbouring captions.
    ui.Stats.AttackLabel = &MakeStat(stats, "Attack", Vector2(-225.0f, 0.0f), "Attack");
    ui.Stats.ArmorLabel = &MakeStat(stats, "Armor", Vector2(-75.0f, 0.0f), "Armor");
    ui.Stats.MoveSpeedLabel = &MakeStat(stats, "MoveSpeed", Vector2(75.0f, 0.0f), "Speed");
    ui.Stats.AttackSpeedLabel = &MakeStat(stats, "AttackSpeed", Vector2(225.0f, 0.0f), "Hits/s");
    ui.UseButton = &MakeButton(window, "UseButton", Vector2(-480.0f, -270.0f), Vector2(200.0f, 64.0f), "Use");
    // Relies on MakeButton having made a "Text" child, which it does because the caption is not
    // empty. With an empty caption Find would have no child to return and this chain would break.
    ui.UseButtonLabel = ui.UseButton->GetGameObject().GetTransform().Find("Text")->GetGameObject().GetComponent<engine::Label>();
    ui.TakeAllButton = &MakeButton(window, "TakeAllButton", Vector2(480.0f, -270.0f), Vector2(200.0f, 64.0f), "Take all");
    // Created as the panel's last child, so it lies over the cells while an item is dragged. It is
    // hidden until then.
    GameObject& drag = MakeNode(window, "DragIcon", Vector2(0.0f), Vector2(64.0f));
    auto& dragIcon = drag.AddComponent<DragAndDropCellController>();
    dragIcon.Container.Root = &drag;
    dragIcon.Container.Icon = &drag.AddComponent<engine::Image>();
    // The icon lies under the pointer during a drag; if it took raycasts, it would hide the cell
    // on which the item is to be dropped.
    dragIcon.Container.Icon->SetRaycastTarget(false);
    drag.SetActive(false);
    ui.DragAndDropCellController = &dragIcon;
    Style(dialog);
    host.LootDialog = &dialog;
    return dialog;
}

}  // namespace game
