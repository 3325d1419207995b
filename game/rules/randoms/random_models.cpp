#include "game/rules/randoms/random_models.h"

namespace game {

RandomModels::RandomModels(const Descriptions<RandomModelsDescription>& table, const RawNodePtr& saved) {
    const RawNodePtr init = saved ? saved : RawNode::Make();
    for (const auto& [id, description] : table) {
        const auto seed = GetInt(init, id, 0);
        auto model = FactoryManager::Factory().Build<RandomModel>(description->Type(), id, seed);
        _models.Set(id, model);
        _connections += model->Changed().Subscribe([this](RandomModel& changed) {
            _saveNode->Set(changed.Id(), changed.Seed());
            if (_changed.HasHandlers()) _changed.Raise();
        });
        // A drawn seed is saved at once, so the next profile save keeps it.
        _saveNode->Set(id, model->Seed());
    }
}

RandomModels::~RandomModels() { _connections.DisconnectAll(); }

}  // namespace game
