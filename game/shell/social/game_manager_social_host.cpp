/*
 * Forwards the social services' requests to the game manager, so that they depend on the host
 * interface rather than on the manager itself. Nothing is cached: each call asks the manager again
 * and sees its current state.
 */
#include "game/shell/social/game_manager_social_host.h"

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "game/shell/game_manager.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"

namespace game {

Player* GameManagerSocialHost::SocialPlayer() { return _manager->GetPlayer(); }

RequestManager& GameManagerSocialHost::Requests() { return _manager->Requests(); }

std::string GameManagerSocialHost::UrlLoginServer() const { return _manager->UrlLoginServer(); }

double GameManagerSocialHost::Now() const { return _manager->Now(); }

engine::PreferenceStore& GameManagerSocialHost::Preferences() { return _manager->Preferences(); }

LoadProgressDialogController* GameManagerSocialHost::GetLoadProgressDialog() {
    // Null until the manager has a dialogs manager, so callers have to test the result; the
    // restore dialog follows the same rule.
    return _manager->ModalDialogsManager ? _manager->ModalDialogsManager->LoadProgressDialog : nullptr;
}

RestoreProgressDialog* GameManagerSocialHost::GetRestoreProgressDialog() {
    return _manager->ModalDialogsManager ? _manager->ModalDialogsManager->RestoreProgressDialog : nullptr;
}

std::string GameManagerSocialHost::Translate(const std::string& term) const {
    return _manager->Localization().Translate(term);
}

void GameManagerSocialHost::LoadProgress(const std::string& uid, const std::string& auth) {
    // Loading cannot be skipped quietly as a dialog can, so a missing storage throws instead of
    // returning as if progress had been loaded.
    if (!_manager->CryptoManager) throw engine::NullReferenceError("there is no save storage to load from");
    _manager->CryptoManager->LoadProgress(uid, auth);
}

}  // namespace game
