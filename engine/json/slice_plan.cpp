/*
 * Decides where a JSON text can be cut for parallel reading, from the positions of brackets and
 * commas and without parsing values. The outline is first turned into root members; a walk over
 * these then gathers small ones into runs and cuts large containers at their own commas. Slices
 * come out in document order, and there is no plan when the outline does not fit or fewer than two
 * slices result.
 */
#include "engine/json/slice_plan.h"

#include <algorithm>

namespace engine {
namespace {

bool IsWhitespace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool IsOpen(char c) { return c == '{' || c == '['; }
bool IsClose(char c) { return c == '}' || c == ']'; }

// A member of the root as the outline shows it; its container's marks are outline[open, close].
struct Member {
    std::size_t begin;
    std::size_t end;
    std::size_t open = 0;
    std::size_t close = 0;
    int containers = 0;
};

// Cuts the text into members at the root's commas; none when the outline is not one of a root
// container with whitespace around it.
std::optional<std::vector<Member>> Members(std::string_view text, const std::vector<std::size_t>& outline) {
    if (outline.size() < 2) return std::nullopt;
    const auto first = outline.front();
    const auto last = outline.back();
    // In ASCII each closing bracket is its opening one plus 2, so this also checks that the outer
    // pair matches.
    if (!IsOpen(text[first]) || text[last] != text[first] + 2 || !IsWhitespace(text.substr(0, first)) ||
        !IsWhitespace(text.substr(last + 1)))
        return std::nullopt;
    std::vector<Member> members;
    members.push_back({first + 1, 0});
    int depth = 1;
    // For {"a":[1,2],"b":3} the outline is 0, 5, 7, 9, 10, 16: the first member spans 1 to 10 with
    // open 1 and close 3, the second 11 to 16.
    for (std::size_t m = 1; m + 1 < outline.size(); ++m) {
        const auto at = outline[m];
        const char c = text[at];
        auto& member = members.back();
        if (depth == 1 && c == ',') {
            member.end = at;
            members.push_back({at + 1, 0});
        } else if (depth == 1 && IsOpen(c)) {
            member.open = m;
            ++member.containers;
            depth = 2;
        } else if (depth == 2 && IsClose(c)) {
            member.close = m;
            depth = 1;
        } else if (depth != 2 || c != ',') {
            return std::nullopt;
        }
    }
    if (depth != 1) return std::nullopt;
    members.back().end = last;
    return members;
}

}  // namespace

std::optional<SlicePlan> PlanSlices(std::string_view text, const std::vector<std::size_t>& outline, std::size_t sliceBytes) {
    const auto members = Members(text, outline);
    if (!members) return std::nullopt;
    SlicePlan plan{text[outline.front()], members->size(), {}, {}};
    // The root's members not split so far, gathered into one slice.
    Slice run{0, 0, 0, 0, Slice::NoMember};
    const auto flush = [&] {
        if (run.count > 0) plan.slices.push_back(run);
        run.count = 0;
    };
    for (std::size_t p = 0; p < members->size(); ++p) {
        const auto& member = (*members)[p];
        // Without a container this wraps around, but then the containers test below already
        // decides and the value goes unused. With one container, 0 means one entry or none, so
        // nowhere to cut.
        const auto commas = member.close - member.open - 1;
        if (member.containers != 1 || member.end - member.begin <= sliceBytes || commas == 0) {
            if (run.count == 0) run = {member.begin, member.end, p, 0, Slice::NoMember};
            run.end = member.end;
            ++run.count;
            if (run.end - run.begin >= sliceBytes) flush();
            continue;
        }
        // The pending run ends here, since a slice holds consecutive members and slices stay in
        // document order.
        flush();
        const auto index = plan.split.size();
        plan.split.push_back({p, member.begin, outline[member.open], outline[member.close], member.end, commas + 1});
        // The count includes the entry now open, hence the start at 1. With sliceBytes 4 and
        // [1,2,3,4] at offset 0, the commas are at 2, 4 and 6; the cut falls at 6, giving a slice
        // of 3 entries, then one of 1 entry with first 3.
        Slice part{outline[member.open] + 1, 0, 0, 1, index};
        for (auto m = member.open + 1; m < member.close; ++m) {
            const auto comma = outline[m];
            if (comma - part.begin >= sliceBytes) {
                part.end = comma;
                plan.slices.push_back(part);
                part = {comma + 1, 0, part.first + part.count, 0, index};
            }
            ++part.count;
        }
        part.end = outline[member.close];
        plan.slices.push_back(part);
    }
    flush();
    if (plan.slices.size() < 2) return std::nullopt;
    return plan;
}

}  // namespace engine
