/*
 * Adapts the game-services SDK to the shell's social service interface. Init tries to sign in and,
 * if that fails and no earlier refusal is stored, shows an alert and tries once more. LoginSocial
 * uses the same alert through AskThen but reports to its caller's handler. The stored LoggedKey
 * flag links these flows with the unbind methods: while it is not zero, a failed first attempt at
 * start-up is accepted without asking.
 */
#include "game/shell/social/gpgs_social_service.h"

#include "engine/io/preference_store.h"
#include "game/shell/bridge/android_mirrel.h"
#include "game/shell/bridge/dialog_config.h"

namespace game {

GpgsSocialService::GpgsSocialService(ISocialHost& host, engine::GameServicesSdk& sdk)
    : SocialService(host, TypeSocial::GPGS, "google", "gpgs_icon", LastSocialIdKey, 0), _sdk(&sdk) {}

// The alert event is static and outlives this object, so the subscription must not be left behind.
GpgsSocialService::~GpgsSocialService() { _alertConnection.Disconnect(); }

const engine::GameServicesSdk::ClientConfiguration& GpgsSocialService::ClientConfiguration() {
    // The local static is built on the first call and reused, so the returned reference stays
    // valid.
    static const auto configuration = engine::GameServicesSdk::DefaultConfiguration();
    return configuration;
}

void GpgsSocialService::Init() {
    // The SDK is process-wide, so its own flag is the once-per-process guard.
    if (!_sdk->IsInitialized()) {
        _sdk->InitializeInstance(ClientConfiguration());
        _sdk->Activate();
    }
    // Set ahead of the event and the sign-in callbacks, because IsLoggedIn is false without it.
    _initialized = true;
    if (_sdk->IsAuthenticated()) {
        CompleteInitialize().Raise(TypeSocial::GPGS);
        return;
    }
    _sdk->Authenticate(true, WhileInitialized<bool>([this](bool success) {
        // On a first start with the flag at 0, a failure leads to the alert, and a second failure
        // stores 1. On the next start a failure finds 1 and completes at once. Completion is
        // raised even when nobody is signed in.
        if (success || Preferences().GetInt(LoggedKey, 0) != 0) {
            CompleteInitialize().Raise(TypeSocial::GPGS);
            return;
        }
        AskThen([this] {
            _sdk->Authenticate(false, WhileInitialized<bool>([this](bool signedIn) {
                if (!signedIn) SetLogged(1);
                CompleteInitialize().Raise(TypeSocial::GPGS);
            }));
        });
    }));
}

void GpgsSocialService::AskThen(std::function<void()> then) {
    auto* bridge = Host().Bridge();
    if (!bridge) {
        then();
        return;
    }
    // Dropping the previous subscription means one alert answer cannot run two continuations; a
    // newer request replaces the one still waiting.
    _alertConnection.Disconnect();
    // Subscribed before the alert is shown, so that an answer cannot arrive unheard.
    _alertConnection = AndroidMirrel::OnAlertCallback.Subscribe(
        WhileInitialized<bool>([this, then = std::move(then)](bool) {
            _alertConnection.Disconnect();
            then();
        }));
    bridge->ShowNativeAlert(DialogConfig(AlertState, Host().Translate("permission_dialog_title"),
                                         Host().Translate("social_dialog_message"),
                                         Host().Translate("permission_dialog_ok_button_label"), ""));
}

bool GpgsSocialService::IsLoggedIn() const {
    return _initialized && _sdk->IsAuthenticated() && _sdk->GetLocalUser().has_value();
}

std::string GpgsSocialService::GetSocialId() const {
    const auto user = _sdk->GetLocalUser();
    return user ? user->Id : std::string();
}

void GpgsSocialService::LoginSocial(BoolHandler complete) {
    if (IsLoggedIn()) {
        if (complete) complete(true);
        return;
    }
    _complete = std::move(complete);
    AskThen([this] {
        _sdk->Authenticate(false, WhileInitialized<bool>([this](bool result) {
            if (!result) SetLogged(1);
            // The member is emptied before the call, so the handler runs once and may itself start
            // another login without its new handler being wiped.
            if (auto complete = std::exchange(_complete, nullptr)) complete(result);
        }));
    });
}

void GpgsSocialService::LogoutSocial() {
    ClearLastSocialId();
    _sdk->SignOut();
}

void GpgsSocialService::SetSocialParams(FieldsHandler action) {
    _sdk->GetServerAuthCode(WhileInitialized<int, const std::string&>([this, action](int status,
                                                                                       const std::string& code) {
        if (!action) return;
        // A cached code counts as success too. Any other status sends only social = "error", with
        // no uid or key.
        if (status == engine::GameServicesSdk::StatusSuccess || status == engine::GameServicesSdk::StatusSuccessCached)
            action({{"social", SocialName()}, {"social_uid", GetSocialId()}, {"social_auth_key", code}});
        else
            action({{"social", "error"}});
    }));
}

void GpgsSocialService::GetSocial(NodeHandler handler) {
    // Answers from the local user before returning, without a request; with no authenticated user
    // the handler is not called.
    const auto user = _sdk->GetLocalUser();
    if (!user || !user->Authenticated || !handler) return;
    handler(engine::RawNode::Make({{"gpgs_id", user->Id}, {"gpgs_name", user->UserName}}));
}

bool GpgsSocialService::IsCheckedLogin() const { return !GetSocialId().empty() && MarkerMatchesSocialId(); }

void GpgsSocialService::SetLogged(int value) {
    Preferences().SetInt(LoggedKey, value);
    Preferences().Save();
}

// Raises the flag along with storing the id, so the next start does not ask again. With no local
// user an empty id is stored, which IsCheckedLastUnbind treats as no match.
void GpgsSocialService::SaveLastUnbindSocialId() {
    Preferences().SetInt(LoggedKey, 1);
    Preferences().SetString(LastUnbindIdKey, GetSocialId());
    Preferences().Save();
}

void GpgsSocialService::ClearLastUnbindSocialId() {
    Preferences().SetInt(LoggedKey, 0);
    Preferences().SetString(LastUnbindIdKey, "");
    Preferences().Save();
}

bool GpgsSocialService::IsCheckedLastUnbind() const {
    const auto id = GetSocialId();
    const auto last = Preferences().GetString(LastUnbindIdKey, "");
    return !id.empty() && !last.empty() && last == id;
}

// A login still waiting is dropped without its handler being called.
void GpgsSocialService::Uninitilize() {
    _alertConnection.Disconnect();
    _complete = nullptr;
}

}  // namespace game
