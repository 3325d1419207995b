#pragma once

#include <memory>

#include "game/core/raw_node_extension.h"
#include "game/core/ts_now.h"
#include "game/shell/manager_base.h"
#include "game/shell/profile/player.h"
#include "game/shell/save/save_manager.h"

namespace game {

class References;

// What the players manager needs of the rest of the shell; the game manager provides it.
class IProfileHost {
public:
    virtual ~IProfileHost() = default;
    virtual const References& GetReferences() const = 0;
    // The game clock; null until the first server time.
    virtual const ITsNow* Clock() const = 0;
};

// Creates the profile, advances its clock every frame and is the save storage's one save source.
class PlayersManager : public ManagerBase, public ISaveManager {
public:
    PlayersManager();
    ~PlayersManager() override;

    // Before Init; not owned, outlives the manager.
    void SetHost(IProfileHost* host) { _host = host; }

    void Init(GameManager* gameManager) override;
    // Once the save ring is open, with the save document's "player" (null or empty when none);
    // again after a progress reload, replacing the profile. Both save marks start set.
    void Init(GameManager* gameManager, const RawNodePtr& record);
    void Dispose() override {}
    void OnUpdate() override;

    // Null before Init with a record.
    Player* Self() const { return _self.get(); }
    void ImportantChangePlayer() { _isNeedImportantSave = true; }

    bool IsNeedSave() const override { return _isNeedSave; }
    bool IsNeedImportantSave() const override { return _isNeedImportantSave; }
    bool IsNeedGuaranteed() const override { return _isNeedGuaranteed; }
    RawNodePtr Save() override;
    void SetNeedImportantSave() override { _isNeedImportantSave = true; }

private:
    IProfileHost* _host = nullptr;
    std::shared_ptr<Player> _self;
    engine::Connections _connections;
    bool _isNeedSave = false;
    bool _isNeedImportantSave = false;
    bool _isNeedGuaranteed = false;
    GameManager* _manager = nullptr;
};

}  // namespace game
