#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/content_requests.h"
#include "game/core/references.h"

namespace game::testing {

// A location record's keys with every noise amount fixed: shift A is (1, 2, 3) scaled by 4,
// B (5, 6, 7) by 8, C (9, 10, 11) by 12. `extra` adds or replaces keys.
inline std::string LocationJson(std::string_view extra = "") {
    std::string text = "{";
    const char* keys[] = {"noise_shift_a_x", "noise_shift_a_y", "noise_shift_a_z", "noise_scale_a",
                          "noise_shift_b_x", "noise_shift_b_y", "noise_shift_b_z", "noise_scale_b",
                          "noise_shift_c_x", "noise_shift_c_y", "noise_shift_c_z", "noise_scale_c"};
    int value = 1;
    for (const char* key : keys)
        text += "\"" + std::string(key) + "\":{\"type\":\"single\",\"amount\":" + std::to_string(value++) + "},";
    text += R"("chunk_res":4,"chunk_scale":20,"chunks_count_x":6,"chunks_count_z":6,"chunk_border":1)";
    if (!extra.empty()) text += "," + std::string(extra);
    return text + "}";
}

// A look with its required scales and the given extra keys.
inline std::string ViewJson(std::string_view extra = "") {
    std::string text = R"({"layer_0_scale":[1,2],"layer_1_scale":[3,4],"layer_2_scale":[5,6],"layer_wet_scale":[7,8],)"
                       R"("layer_mix_scale":[9,10],"grass_scale":[0.5,1.5])";
    if (!extra.empty()) text += "," + std::string(extra);
    return text + "}";
}

class NoRequests final : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// Every table section empty but the given ones ({"table": {...}, ...} without the braces).
inline std::string DocumentWith(std::string_view sections) {
    const auto given = engine::Json::ParseNode("{" + std::string(sections) + "}");
    std::string text = "{";
    for (const auto& table : References::TableKeys())
        if (!given->Contains(table)) text += "\"" + table + "\":{},";
    return text + std::string(sections) + "}";
}

// The global generator for one scope: every draw is recorded, floats come out as `value` (ranges
// scaled by it), integer ranges as their minimum.
class CountingRandom final : public engine::RandomSource {
public:
    struct Draw {
        char kind;  // 's' seeding (min the seed), 'v' Value, 'f' float range, 'i' integer range
        float min = 0, max = 0;
        bool operator==(const Draw&) const = default;
    };

    CountingRandom() = default;
    void InitState(std::int32_t seed) override { draws.push_back({'s', static_cast<float>(seed)}); }
    float Value() override {
        draws.push_back({'v'});
        return value;
    }
    float Range(float min, float max) override {
        draws.push_back({'f', min, max});
        return min + (max - min) * value;
    }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        draws.push_back({'i', static_cast<float>(min), static_cast<float>(max)});
        return min;
    }
    engine::Vector2 InsideUnitCircle() override {
        draws.push_back({'c'});
        return {0, 0};
    }

    float value = 1.0f;
    std::vector<Draw> draws;
};

class ScopedCountingRandom {
public:
    ScopedCountingRandom() {
        auto source = std::make_unique<CountingRandom>();
        random = source.get();
        _previous = engine::Random::SetSource(std::move(source));
    }
    ~ScopedCountingRandom() { engine::Random::SetSource(std::move(_previous)); }
    ScopedCountingRandom(const ScopedCountingRandom&) = delete;
    ScopedCountingRandom& operator=(const ScopedCountingRandom&) = delete;

    CountingRandom* random;

private:
    std::unique_ptr<engine::RandomSource> _previous;
};

}  // namespace game::testing
