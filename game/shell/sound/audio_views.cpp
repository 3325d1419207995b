/*
 * Reads the table of sounds, refusing an entry that is not a node, and spaces out the starts of
 * each sound.
 */
#include "game/shell/sound/audio_views.h"

#include "engine/base/errors.h"

namespace game {

AudioView::AudioView(std::string id, const RawNodePtr& node)
    : _id(std::move(id)),
      _path(GetString(node, "path", "")),
      _delay(GetDouble(node, "delay", 0.0)),
      _length(GetDouble(node, "length", 0.0)),
      _isLoud(GetBool(node, "is_loud", false)) {}

bool AudioView::TryPlay(double now) const {
    // With a delay of 2 and a last play at 10, 11 is refused without moving _lastPlay, and 12
    // passes.
    if (now - _lastPlay < _delay) return false;
    _lastPlay = now;
    return true;
}

AudioViews::AudioViews(const RawNodePtr& node) {
    Reserve(node->Size());
    for (const auto& [key, value] : *node) {
        if (!value.IsNode()) throw engine::InvalidCastError("the audio view \"" + key + "\" is not a node");
        Set(key, AudioView(key, value.AsNode()));
    }
}

}  // namespace game
