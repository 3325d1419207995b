#pragma once

#include <string>
#include <string_view>

#include "engine/io/preference_store.h"

namespace game {

// Texts kept in the preference store, each write saved at once.
class IosKeyChainStore {
public:
    explicit IosKeyChainStore(engine::PreferenceStore& store) : _store(store) {}

    void SetString(std::string_view key, std::string_view text) {
        _store.SetString(key, text);
        _store.Save();
    }
    std::string GetString(std::string_view key) const { return _store.GetString(key); }

private:
    engine::PreferenceStore& _store;
};

}  // namespace game
