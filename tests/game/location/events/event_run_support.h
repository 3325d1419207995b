#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "game/core/engine.h"
#include "game/core/systems/location_event_system.h"
#include "game/location/events/location_events.h"
#include "game/location/location_description.h"
#include "tests/game/location/events/event_test_support.h"

namespace game::testing {

// One character an event made, with the moment of the frame that made it.
struct EventSpawn {
    std::string avatarId;
    engine::Vector3 position;
    float rotation;
    double time;
    std::string id;
};

// Every event of the area, restarted, stepped through the "location_event" system the way the
// game steps it, `framesPerSecond` frames a second from a seeded generator.
inline std::vector<EventSpawn> RunEvents(const LocationDescription& area, std::shared_ptr<IEntity> player,
                                         const std::shared_ptr<LoggedLocation>& location, std::int32_t seed,
                                         double seconds, int framesPerSecond) {
    engine::Random::InitState(seed);
    auto system = std::make_shared<LocationEventSystem>(std::move(player), location);
    for (const auto& [id, description] : area.Events()) {
        const auto event = BuildLocationEvent(description);
        event->Restart();
        system->Add(event);
    }
    Engine engine;
    engine.Add(system);

    std::vector<EventSpawn> spawns;
    const double frame = 1.0 / framesPerSecond;
    const auto frames = static_cast<int>(seconds * framesPerSecond);
    double now = 0;
    for (int i = 1; i <= frames; ++i) {
        engine.Update(frame);
        now += frame;
        const auto& created = location->characters->created;
        for (auto k = spawns.size(); k < created.size(); ++k)
            spawns.push_back({created[k].avatarId, created[k].position, created[k].rotation, now,
                              created[k].character->Id()});
    }
    return spawns;
}

// Whether the time is that of the first frame past the due time (the events' own sums of frames
// round differently from the clock's by far less than the margin).
inline bool FirstFramePast(double due, double time, double frame) {
    constexpr double margin = 1e-9;
    return time > due - margin && time <= due + frame + margin;
}

}  // namespace game::testing
