/*
 * Keeps one program-wide RenderSettings, built with its defaults on first use.
 */
#include "engine/render/scene/light.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

}  // namespace engine
