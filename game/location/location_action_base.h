#pragma once

#include "engine/base/event.h"

namespace game {

// A running action of a battle location, stepped by the "location_actions" system: initialised
// when it joins the system and disposed once the system drops it.
class LocationActionBase {
public:
    virtual ~LocationActionBase() = default;

    virtual void Init() = 0;
    virtual void Update(double deltaTime) = 0;
    virtual void Dispose() = 0;

    // Raised by Complete; whoever added the action answers by queueing its removal.
    engine::Event<LocationActionBase&>& OnComplete() { return _onComplete; }
    void Complete() { _onComplete.Raise(*this); }

private:
    engine::Event<LocationActionBase&> _onComplete;
};

}  // namespace game
