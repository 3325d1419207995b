/*
 * Checks a configuration template once and then renders it as JSON for given server addresses,
 * maintenance state and minimum version. The constructor proves that "versions" is an object of
 * objects, and Build relies on this when it dereferences the entries without checks. Build first
 * settles which versions remain, then writes addresses and maintenance into those, so a withdrawn
 * entry moved to a new key gets them too.
 */
#include "server/remote_config.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/json/json.h"
#include "server/server_routes.h"

namespace server {
namespace {

// Accepts a key only when all of it is a number that fits an int; "2b", an empty key or an
// overflowing one gives nullopt, and Build then leaves that entry in place.
std::optional<int> VersionNumber(const std::string& key) {
    int value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return value;
}

engine::RawValue OneUrl(std::string url) {
    return engine::RawList::Make({engine::RawValue(std::move(url))});
}

// baseUrl already ends in "/", so the first character of each route is dropped to avoid a double
// slash. Values the template had under these keys are replaced.
void PutAddresses(engine::RawNode& entry, const std::string& baseUrl) {
    entry.Set("battle_url", OneUrl(baseUrl + std::string(Routes::Battle.substr(1))));
    entry.Set("main_url", OneUrl(baseUrl + std::string(Routes::Main.substr(1))));
    entry.Set("ping_urls", OneUrl(baseUrl + std::string(Routes::Ping.substr(1))));
    entry.Set("reference_urls", OneUrl(baseUrl + std::string(Routes::Content.substr(1))));
    entry.Set("patch_note_urls", OneUrl(baseUrl + std::string(Routes::PatchNote.substr(1))));
}

void AddMaintenance(engine::RawNode& entry) {
    engine::RawValue* list = entry.Find("maintenance");
    // A missing or non-list value is replaced by a fresh list; an existing list keeps its other
    // members and gains the platform at most once.
    if (!list || !list->IsList()) {
        entry.Set("maintenance", engine::RawList::Make({engine::RawValue(RemoteConfig::Platform)}));
        return;
    }
    for (const auto& value : *list->AsList())
        if (value.IsString() && value.AsString() == RemoteConfig::Platform)
            return;
    list->AsList()->Add(RemoteConfig::Platform);
}

}  // namespace

RemoteConfig::RemoteConfig(engine::RawNodePtr document) : _document(std::move(document)) {
    const engine::RawValue* versions = _document ? _document->Find("versions") : nullptr;
    if (!versions || !versions->IsNode())
        throw std::runtime_error("the configuration template has no \"versions\" object");
    for (const auto& [key, entry] : *versions->AsNode())
        if (!entry.IsNode())
            throw std::runtime_error("the configuration template's version \"" + key + "\" is not an object");
}

std::string RemoteConfig::Build(const std::string& baseUrl, bool maintenance, int minAppVersion) const {
    // Edits go to a deep copy, so the template stays as loaded and one call's faults don't show up
    // in the next.
    engine::RawNodePtr document = _document->DeepCopy();
    const engine::RawNodePtr& versions = document->At("versions").AsNode();

    std::vector<std::string> withdrawn;
    std::optional<engine::RawValue> newestWithdrawn;
    int newestWithdrawnNumber = 0;
    for (const auto& [key, entry] : *versions) {
        auto number = VersionNumber(key);
        if (!number || *number >= minAppVersion)
            continue;
        withdrawn.push_back(key);
        // The first withdrawn entry is taken whatever its number, since the initial 0 is no real
        // version and keys may be negative.
        if (!newestWithdrawn || *number >= newestWithdrawnNumber) {
            newestWithdrawn = entry;
            newestWithdrawnNumber = *number;
        }
    }
    // Removed in a second pass, because removing during the loop above would change the container
    // being iterated.
    for (const auto& key : withdrawn)
        versions->Remove(key);
    // With versions 1, 2 and 5 and a minimum of 4, entries 1 and 2 go, the entry of 2 returns
    // under "4" and 5 stays. An entry already under "4" is kept instead.
    if (newestWithdrawn && !versions->Contains(std::to_string(minAppVersion)))
        versions->Set(std::to_string(minAppVersion), *newestWithdrawn);

    for (auto& [key, entry] : *versions) {
        PutAddresses(*entry.AsNode(), baseUrl);
        if (maintenance)
            AddMaintenance(*entry.AsNode());
    }
    return engine::Json::Write(document);
}

}  // namespace server
