#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A member of the root that is read in several slices: a container of entries.
struct SplitMember {
    std::size_t position;  // its place in the root
    std::size_t begin;     // its text, from after the comma or bracket before it
    std::size_t open;      // its container's bracket
    std::size_t close;     // the bracket closing it
    std::size_t end;       // before the comma or bracket after it
    std::size_t entries;
};

// Consecutive entries of one container, read apart from the rest of the document.
struct Slice {
    std::size_t begin;  // the entries' text
    std::size_t end;
    std::size_t first;  // the place of its first entry in its container
    std::size_t count;
    // The split member whose entries it holds; NoMember for entries of the root.
    std::size_t member;
    static constexpr std::size_t NoMember = static_cast<std::size_t>(-1);
};

// How a document whose root is an object or an array is read in slices of about sliceBytes:
// runs of the root's members, and runs of the entries of the members too large for one slice.
struct SlicePlan {
    char root;  // '{' or '['
    std::size_t rootMembers;
    std::vector<SplitMember> split;
    std::vector<Slice> slices;
};

// The plan from the document's outline (ScanOutline); none when the outline is not one of a root
// container with entries and only whitespace around it, or when it would give a single slice.
// Each slice's text is still to be checked: the outline of text that is not JSON may be anything.
std::optional<SlicePlan> PlanSlices(std::string_view text, const std::vector<std::size_t>& outline, std::size_t sliceBytes);

}  // namespace engine
