#pragma once

#include <string>

#include "engine/base/ordered_map.h"
#include "game/core/raw_node_extension.h"

namespace game {

// What a sound id means: its clip, how often it may start, how long it lasts, how far it carries.
class AudioView {
public:
    AudioView(std::string id, const RawNodePtr& node);

    const std::string& Id() const { return _id; }
    const std::string& Path() const { return _path; }
    double Delay() const { return _delay; }
    double Length() const { return _length; }
    bool IsLoud() const { return _isLoud; }

    // Whether a play at the game-clock time may go on; an accepted play is remembered. The view is
    // shared by the whole run, so this gate is the one state it carries (main thread only).
    bool TryPlay(double now) const;
    double LastPlay() const { return _lastPlay; }

private:
    std::string _id;
    std::string _path;
    double _delay;
    double _length;
    bool _isLoud;
    mutable double _lastPlay = 0;
};

// The "audio_views" table: one view per key, in document order; every value must be a node.
class AudioViews : public engine::OrderedMap<AudioView> {
public:
    explicit AudioViews(const RawNodePtr& node);
};

}  // namespace game
