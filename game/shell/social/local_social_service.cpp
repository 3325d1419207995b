/*
 * Finishes initialisation within Init and answers without asking any SDK: empty uid and key fields
 * for a request, an empty node for the profile, and nothing for a null handler.
 */
#include "game/shell/social/local_social_service.h"

namespace game {

LocalSocialService::LocalSocialService(ISocialHost& host)
    : SocialService(host, TypeSocial::Local, "local", "", LastSocialIdKey, 6) {}

void LocalSocialService::Init() {
    _initialized = true;
    CompleteInitialize().Raise(TypeSocial::Local);
}

void LocalSocialService::SetSocialParams(FieldsHandler action) {
    if (action) action({{"social", SocialName()}, {"social_uid", ""}, {"social_auth_key", ""}});
}

void LocalSocialService::GetSocial(NodeHandler handler) {
    if (handler) handler(engine::RawNode::Make());
}

}  // namespace game
