#pragma once

namespace game {

// The levels count as the "quality" preference stores them. In a header of its own so that the
// rendering side can name the levels without the shell's UI types.
enum class GraphicsQuality { Low = 0, High = 1, Ultra = 2 };

}  // namespace game
