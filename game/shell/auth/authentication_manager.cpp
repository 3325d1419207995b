/*
 * Gets a uid and auth pair for the game: a complete pair saved in the profile is used directly,
 * otherwise a login post is sent and repeated until a reply carries both. Either way Finish stores
 * the pair, rebuilds the addresses and tells the subscribers of OnGetAuthData. Init must run
 * before GetAuthData, which throws without a host or a profile.
 */
#include "game/shell/auth/authentication_manager.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/json/json.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/requests/request_manager.h"

namespace game {
namespace {

// A text member, with null or another kind read as empty so that the login is simply sent again.
std::string TextOf(const RawNodePtr& node, std::string_view key) {
    const auto* value = node->Find(key);
    return value && value->IsString() ? std::string(value->AsString()) : std::string();
}

}  // namespace

void AuthenticationManager::Init(GameManager* gameManager) {
    if (!gameManager) throw engine::ArgumentNullError("gameManager");
    Init(static_cast<IAuthHost&>(*gameManager));
}

void AuthenticationManager::Dispose() { OnGetAuthData.Clear(); }

void AuthenticationManager::GetAuthData() {
    if (!_manager) throw engine::InvalidOperationError("the authentication manager is not initialised");
    auto* player = _manager->AuthPlayer();
    if (!player) throw engine::NullReferenceError("there is no profile to log in with");
    if (player->Uid().empty() || player->Auth().empty()) {
        SendLogin();
        return;
    }
    Uid = player->Uid();
    Auth = player->Auth();
    Finish();
}

// The callbacks capture this, so the manager must outlive a pending request.
void AuthenticationManager::SendLogin() {
    ++_loginRequests;
    _manager->Requests().SendPostRequest(
        LoginGap, _manager->BattleLoginUrl(), "", {}, [this](const std::string& text) { OnLoginResponse(text); },
        [this](const std::string& error) { OnLoginError(error); }, true);
}

void AuthenticationManager::OnLoginResponse(const std::string& text) {
    if (text.empty()) {
        SendLogin();
        return;
    }
    RawNodePtr reply;
    try {
        reply = engine::Json::ParseNode(text);
    } catch (const engine::Error&) {
        // Text that does not parse takes the same path as a null reply: another login.
        reply = nullptr;
    }
    if (!reply) {
        SendLogin();
        return;
    }
    auto uid = TextOf(reply, "uid");
    auto auth = TextOf(reply, "auth");
    if (uid.empty() || auth.empty()) {
        SendLogin();
        return;
    }
    // Both members are set only after both values passed the check, so a half-filled reply never
    // leaves a mixed pair.
    Uid = std::move(uid);
    Auth = std::move(auth);
    Finish();
}

void AuthenticationManager::OnLoginError(const std::string& error) {
    if (error.empty()) return;
    engine::Log::Warning("login error" + error);
    OnError.Raise();
}

// SetUrl runs after SetAuth because it builds the addresses from the stored pair, and the event
// comes last so that subscribers find both steps done.
void AuthenticationManager::Finish() {
    if (auto* player = _manager->AuthPlayer()) player->SetAuth(Uid, Auth);
    _manager->SetUrl();
    OnGetAuthData.Raise(Uid, Auth);
}

}  // namespace game
