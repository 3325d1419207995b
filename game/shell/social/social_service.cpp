/*
 * Runs the bind, unbind and get requests of one social account and the flows built on them.
 * BindAndLogin signs in, asks the server which game account belongs to the social id, and then
 * binds it, accepts it or offers a restore. Flows end in CompleteBinding, except a confirmed
 * restore, which leaves through the reload event. _isRequestSending admits one request at a time
 * and _isConnecting one flow at a time. The asynchronous callbacks hold weak pointers, so an
 * answer that arrives after the service is gone does nothing.
 */
#include "game/shell/social/social_service.h"

#include <utility>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/io/preference_store.h"
#include "engine/json/json.h"
#include "engine/platform/game_services_sdk.h"
#include "engine/platform/social_network_sdk.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"
#include "game/ui/dialogs/notify_dialogs.h"
#include "game/ui/dialogs/system_dialogs.h"

namespace game {
namespace {

std::string FieldOf(const SocialService::Fields& fields, std::string_view key) {
    for (const auto& [name, value] : fields)
        if (name == key) return value;
    return {};
}

void SetField(SocialService::Fields& fields, const std::string& key, const std::string& value) {
    for (auto& [name, existing] : fields)
        if (name == key) {
            existing = value;
            return;
        }
    fields.emplace_back(key, value);
}

// A null node, a missing member and a member of another type all read as empty, so a numeric uid
// counts as absent.
std::string TextOf(const engine::RawNodePtr& node, std::string_view key) {
    const auto* value = node ? node->Find(key) : nullptr;
    return value && value->IsString() ? std::string(value->AsString()) : std::string();
}

engine::RawNodePtr ErrorReply(const char* error) { return engine::RawNode::Make({{"error", error}}); }

// A reply object that carries an error member is a refusal, whatever its value.
bool IsRefusal(const engine::RawNodePtr& reply) { return reply->Find("error") != nullptr; }

}  // namespace

SocialSdks SocialSdks::Main() { return {&engine::SocialNetworkSdk::Main(), &engine::GameServicesSdk::Main()}; }

const char* TypeSocialName(TypeSocial type) {
    switch (type) {
        case TypeSocial::GameCenter: return "GameCenter";
        case TypeSocial::Facebook: return "Facebook";
        case TypeSocial::Vk: return "Vk";
        case TypeSocial::Twitter: return "Twitter";
        case TypeSocial::GPGS: return "GPGS";
        case TypeSocial::Local: return "Local";
        case TypeSocial::None: return "None";
    }
    return "None";
}

SocialService::SocialService(ISocialHost& host, TypeSocial type, std::string socialName, std::string iconName,
                             std::string lastSocialIdKey, int waitLoginTime)
    : _player(host.SocialPlayer()),
      _host(&host),
      _type(type),
      _socialName(std::move(socialName)),
      _iconName(std::move(iconName)),
      _waitLoginTime(waitLoginTime),
      _lastSocialIdKey(std::move(lastSocialIdKey)) {}

SocialService::~SocialService() = default;

engine::PreferenceStore& SocialService::Preferences() const { return _host->Preferences(); }

ISocialInfo* SocialService::Record() const { return _player ? _player->GetSocialConnect().Find(_type) : nullptr; }

bool SocialService::IsCanLogin() const {
    // With a wait of 6 and a last login at 100, a clock of 105 is refused and 106 is accepted.
    return !_isRequestSending && !_isConnecting && _host->Now() - _lastLoginTs >= _waitLoginTime;
}

bool SocialService::IsConnected() const {
    const auto* record = Record();
    return IsLoggedIn() && record && record->Uid() == GetSocialId();
}

bool SocialService::HasOtherProgress() const {
    const auto* record = Record();
    // An empty recorded uid means nothing is bound, so it does not count as other progress.
    return record && !record->Uid().empty() && record->Uid() != GetSocialId();
}

bool SocialService::MarkerMatchesSocialId() const {
    const auto marker = Preferences().GetString(_lastSocialIdKey, "");
    // A cleared marker is stored as an empty string; without the first test it would match a
    // service whose id is empty.
    return !marker.empty() && marker == GetSocialId();
}

void SocialService::SaveLastSocialId() {
    Preferences().SetString(_lastSocialIdKey, GetSocialId());
    Preferences().Save();
}

void SocialService::ClearLastSocialId() {
    Preferences().SetString(_lastSocialIdKey, "");
    Preferences().Save();
}

void SocialService::Dispose() {
    // Uninitilize comes first, while the profile and the initialised state are still there for an
    // override to use. Afterwards handlers made by WhileInitialized do nothing and Record() gives
    // null.
    Uninitilize();
    _initialized = false;
    _player = nullptr;
    _completeInitialize.Clear();
}

// --- binding requests

void SocialService::Bind(BoolHandler complete) { SendRequest("bind", std::move(complete), nullptr, {}); }

void SocialService::Unbind(BoolHandler complete) { SendRequest("unbind", std::move(complete), nullptr, {}); }

void SocialService::GetAuth(NodeHandler response) { SendRequest("get", nullptr, std::move(response), {}); }

void SocialService::GetSocialData(FieldsHandler handler) {
    if (IsLoggedIn()) {
        SetSocialParams(std::move(handler));
        return;
    }
    LoginSocial([weak = weak_from_this(), handler = std::move(handler)](bool success) {
        auto self = weak.lock();
        if (!self) return;
        // A sign-in that fails must still end the request, or every later one would be dropped.
        if (success)
            self->SetSocialParams(handler);
        else
            handler({{"social", "error"}});
    });
}

void SocialService::SendRequest(const std::string& method, BoolHandler complete, NodeHandler response,
                                const Fields& extra) {
    // A request made while another is pending is dropped: neither of its handlers runs.
    if (_isRequestSending) return;
    _isRequestSending = true;
    auto call = [](const auto& handler, auto&&... args) {
        if (handler) handler(args...);
    };
    GetSocialData([weak = weak_from_this(), method, complete, response, extra, call](const Fields& given) {
        auto self = weak.lock();
        if (!self) return;
        Fields fields = given;
        // A refused proof is reported as "unknown", which OnGetAuthReply takes as a failure; only
        // "notfound" leads on to a bind.
        if (FieldOf(fields, "social") == "error") {
            self->_isRequestSending = false;
            call(complete, false);
            call(response, ErrorReply("unknown"));
            return;
        }
        // Set after the service's own fields, so the method wins over a field of that name, and an
        // extra wins over both.
        SetField(fields, "method", method);
        for (const auto& [key, value] : extra) SetField(fields, key, value);
        const auto url = self->_host->UrlLoginServer();
        // Before the login there is no server address. GetAuth's caller then gets a node without
        // uid or auth, which OnGetAuthReply ends as a failed binding.
        if (url.empty()) {
            self->_isRequestSending = false;
            call(response, engine::RawNode::Make());
            call(complete, false);
            return;
        }
        // The pump calls the reply handler and then the error handler; a failure reported by the
        // first must not be reported again by the second.
        auto finished = std::make_shared<bool>(false);
        auto onReply = [weak, complete, response, finished, call](const std::string& text) {
            auto owner = weak.lock();
            // An empty text returns without setting finished, which leaves the outcome to the
            // error handler.
            if (!owner || text.empty()) return;
            *finished = true;
            // Cleared before the handlers run, because OnGetAuthReply may call Bind from inside
            // response, and SendRequest would drop that request while the flag was set.
            owner->_isRequestSending = false;
            engine::RawNodePtr reply;
            try {
                reply = engine::Json::ParseNode(text);
            } catch (const engine::Error&) {
                reply = nullptr;
            }
            if (!reply) {
                engine::Log::Warning("binding reply is not a JSON object");
                call(response, engine::RawNode::Make());
                call(complete, false);
                return;
            }
            call(response, reply);
            call(complete, !IsRefusal(reply));
        };
        auto onError = [weak, complete, response, finished, call](const std::string& error) {
            auto owner = weak.lock();
            if (!owner || *finished) return;
            *finished = true;
            owner->_isRequestSending = false;
            if (!error.empty()) engine::Log::Warning("binding request failed: " + error);
            call(response, ErrorReply("error"));
            call(complete, false);
        };
        self->_host->Requests().SendPostRequest(RequestGap, url, "", fields, onReply, onError, true);
    });
}

// --- flows

void SocialService::BindAndLogin(bool, BoolHandler loggedSocial, BoolHandler completeBind) {
    if (_isConnecting || _host->Now() - _lastLoginTs < _waitLoginTime) {
        if (loggedSocial) loggedSocial(false);
        if (completeBind) completeBind(false);
        return;
    }
    // Taken before the sign-in, so a failed attempt also starts the wait.
    _lastLoginTs = _host->Now();
    _isConnecting = true;
    // A new attempt forgets an earlier decline; DeclineRestore stores it again if the player
    // refuses once more.
    ClearLastSocialId();
    LoginSocial([weak = weak_from_this(), loggedSocial, completeBind](bool result) {
        auto self = weak.lock();
        if (!self) return;
        if (loggedSocial) loggedSocial(result);
        // When the profile is already bound to a different social id the server is not asked, and
        // the flow ends as failed.
        if (!result || self->HasOtherProgress()) {
            self->CompleteBinding(false, completeBind, true);
            return;
        }
        self->GetAuth([weak, completeBind](const engine::RawNodePtr& reply) {
            if (auto owner = weak.lock()) owner->OnGetAuthReply(reply, completeBind);
        });
    });
}

// Only "notfound" means the social id is free, so it alone leads to Bind; any other error text
// fails the flow. For a profile with uid "17" and auth "k", the reply "17", "k" completes the
// binding at once, while "18", "m" goes to ConfirmRestore.
void SocialService::OnGetAuthReply(const engine::RawNodePtr& reply, const BoolHandler& completeBind) {
    const auto error = TextOf(reply, "error");
    if (!error.empty()) {
        engine::Log::Info(" error notfound = " + error);
        if (error != "notfound") {
            CompleteBinding(false, completeBind, true);
            return;
        }
        Bind([weak = weak_from_this(), completeBind](bool result) {
            if (auto self = weak.lock()) self->CompleteBinding(result, completeBind, true);
        });
        return;
    }
    const auto uid = TextOf(reply, "uid");
    const auto auth = TextOf(reply, "auth");
    if (uid.empty() || auth.empty()) {
        CompleteBinding(false, completeBind, true);
        return;
    }
    if (_player && uid == _player->Uid() && auth == _player->Auth()) {
        CompleteBinding(true, completeBind, true);
        return;
    }
    ConfirmRestore(uid, auth, completeBind);
}

// Asks twice: hiding the first dialog with a yes opens the second, which is set up with the
// profile's current name. A no in either goes to DeclineRestore; only two confirmations raise the
// reload event.
void SocialService::ConfirmRestore(const std::string& uid, const std::string& auth, const BoolHandler& completeBind) {
    auto* loadDialog = _host->GetLoadProgressDialog();
    auto* restoreDialog = _host->GetRestoreProgressDialog();
    if (!loadDialog || !restoreDialog) {
        engine::Log::Error("the restore dialogs are missing: the restore is not offered");
        CompleteBinding(false, completeBind, true);
        return;
    }
    auto weak = weak_from_this();
    loadDialog->OnHideDialog.push_back([weak, uid, auth, completeBind, restoreDialog](bool confirmed) {
        auto self = weak.lock();
        if (!self) return;
        if (!confirmed) {
            self->DeclineRestore(completeBind);
            return;
        }
        restoreDialog->Setup(self->_player ? self->_player->Name() : std::string());
        restoreDialog->AddOnConfirm([weak, uid, auth, completeBind](bool restore) {
            auto owner = weak.lock();
            if (!owner) return;
            if (!restore) {
                owner->DeclineRestore(completeBind);
                return;
            }
            // The flow stays open: the progress reload that follows replaces the services.
            owner->_onReloadAction.Raise(owner->_type, uid, auth);
        });
        restoreDialog->Show();
    });
    loadDialog->Show();
}

void SocialService::DeclineRestore(const BoolHandler& completeBind) {
    // The marker has to be stored again here, because BindAndLogin cleared it. A service whose
    // IsCheckedLogin reads it is then signed out at the next automatic check instead of bound.
    SaveLastSocialId();
    CompleteBinding(false, completeBind, true);
}

void SocialService::UnbindService(BoolHandler completeUnbind) {
    if (_isConnecting) {
        if (completeUnbind) completeUnbind(false);
        return;
    }
    _isConnecting = true;
    SaveLastUnbindSocialId();
    // With the uid emptied, HasOtherProgress reads false while the answer is pending, and so does
    // IsConnected for a service with a non-empty social id.
    if (auto* record = Record()) record->SetUid("");
    // Unbind needs the same sign-in fields as a bind, so a signed-out service goes through
    // LoginSocial first.
    Unbind([weak = weak_from_this(), completeUnbind](bool result) {
        if (auto self = weak.lock()) self->CompleteBinding(result, completeUnbind, false);
    });
}

void SocialService::CompleteBinding(bool isComplete, const BoolHandler& complete, bool isBind) {
    // Cleared before the event and the handler below, so that either can start an unbind, or a
    // login once the wait has passed, without being refused as busy.
    _isConnecting = false;
    engine::Log::Info(std::string("Complete Binding ") + (isComplete ? "True" : "False") + " type = " +
                      TypeSocialName(_type));
    if (isComplete && isBind) {
        ClearLastUnbindSocialId();
        // The uid is recorded before IsConnected is asked, because that compares the record with
        // the signed-in id.
        if (auto* record = Record()) record->SetUid(GetSocialId());
        if (IsConnected()) {
            // The completion below does not wait for the profile data, and Dispose may have
            // cleared the player by the time it arrives.
            GetSocial([weak = weak_from_this()](const engine::RawNodePtr& node) {
                auto self = weak.lock();
                if (!self || !self->_player) return;
                try {
                    self->_player->GetSocialConnect().UpdateSocialData(self->_type, node);
                } catch (const engine::Error& e) {
                    // A profile reply of the wrong shape changes nothing; the binding stands.
                    engine::Log::Error(std::string("social profile reply not taken: ") + e.what());
                }
            });
        }
    } else if (isComplete) {
        if (IsConnected() && _player) _player->GetSocialConnect().ClearSocialData(_type);
        LogoutSocial();
    }
    _onChangeConnectionStatus.Raise(IsConnected());
    if (complete) complete(isComplete);
}

}  // namespace game
