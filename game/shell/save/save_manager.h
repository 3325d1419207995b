#pragma once

#include "engine/json/raw_node.h"

namespace game {

// A save source: says whether it needs a save and gives its saved form.
class ISaveManager {
public:
    virtual ~ISaveManager() = default;
    virtual bool IsNeedSave() const = 0;
    // Must be written at once and copied to the server.
    virtual bool IsNeedImportantSave() const = 0;
    // Asks for a cloud copy that is resent until the server confirms it.
    virtual bool IsNeedGuaranteed() const = 0;
    // Clears the three marks and returns the saved form.
    virtual engine::RawNodePtr Save() = 0;
    // Marks an important save again, after one that could not be written.
    virtual void SetNeedImportantSave() = 0;
};

}  // namespace game
