// Any text read in slices reads as it does whole: the same value, the same error of filling, or
// no slices at all (a text that is not JSON is left to the whole read, which gives its error).
// Slices of a byte and small scan chunks cut these short texts everywhere a cut may fall.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "engine/json/slice_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RawValue whole;
    std::string error;
    try {
        whole = engine::Json::Parse(text);
    } catch (const engine::Error& e) {
        error = e.what();
    }
    for (const engine::SliceLayout layout : {engine::SliceLayout{1, 64}, engine::SliceLayout{24, 128}}) {
        engine::RawValue sliced;
        try {
            if (!engine::ReadInSlices(sliced, text, layout)) continue;
        } catch (const engine::Error& e) {
            if (e.what() != error) std::abort();
            continue;
        }
        if (!error.empty() || !engine::DeepEquals(sliced, whole)) std::abort();
    }
    return 0;
}
