/*
 * Turns .shader text into a Shader and later builds the GLSL of one stage and keyword variant from
 * it. Parse goes line by line: a line that starts with @ is a directive that opens a section or
 * fills in the shader or its latest pass, and other lines are appended to the open section's
 * source. StageSource then joins the version line, keyword defines, common code and stage code.
 * Apart from that, a process-wide table behind a mutex maps property names to ids and back.
 */
#include "engine/render/resources/shader.h"

#include <cctype>
#include <charconv>
#include <deque>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/base/errors.h"
#include "engine/render/resources/shader_registry.h"

namespace engine {

namespace {

// Splits at runs of spaces, tabs and carriage returns; counting the last as a blank keeps Windows
// line endings off the final word. A blank line gives no words.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters, since std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Names must be written in lower case here and in the other tables, because Lookup lowers only the
// word it is given, not the table's side.
const std::vector<std::pair<std::string_view, BlendFactor>> BlendFactors = {
    {"zero", BlendFactor::Zero},
    {"one", BlendFactor::One},
    {"srccolor", BlendFactor::SrcColor},
    {"oneminussrccolor", BlendFactor::OneMinusSrcColor},
    {"srcalpha", BlendFactor::SrcAlpha},
    {"oneminussrcalpha", BlendFactor::OneMinusSrcAlpha},
    {"dstcolor", BlendFactor::DstColor},
    {"oneminusdstcolor", BlendFactor::OneMinusDstColor},
    {"dstalpha", BlendFactor::DstAlpha},
    {"oneminusdstalpha", BlendFactor::OneMinusDstAlpha},
};

const std::vector<std::pair<std::string_view, CompareFunction>> CompareFunctions = {
    {"never", CompareFunction::Never},   {"less", CompareFunction::Less},
    {"equal", CompareFunction::Equal},   {"lequal", CompareFunction::LEqual},
    {"greater", CompareFunction::Greater}, {"notequal", CompareFunction::NotEqual},
    {"gequal", CompareFunction::GEqual}, {"always", CompareFunction::Always},
};

// Matches without regard to case and writes out only on a hit, so after a miss the caller's value
// is unchanged.
template <class T>
bool Lookup(const std::vector<std::pair<std::string_view, T>>& table, const std::string& word, T& out) {
    const auto key = Lower(word);
    for (const auto& [name, value] : table)
        if (name == key) {
            out = value;
            return true;
        }
    return false;
}

// The two containers mirror each other: names[ids[n]] is n. Ids run from 0 without gaps and
// entries are not removed, so an id keeps its meaning for the whole process.
struct PropertyTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // deque: references handed out stay valid as it grows
};

// Built on first use, so static objects in other source files can ask for ids during their own
// initialization.
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& table = Properties();
    std::lock_guard lock(table.mutex);
    // The current size of names is the next free id: the first name gets 0, the second 1. For a
    // known name try_emplace changes nothing and the old id comes back, so names must grow only
    // when added is true.
    const auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.names.size()));
    if (added)
        table.names.emplace_back(name);
    return it->second;
}

const std::string& Shader::PropertyName(int id) {
    auto& table = Properties();
    std::lock_guard lock(table.mutex);
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size())
        throw ArgumentOutOfRangeError("Unknown shader property id " + std::to_string(id));
    // The lock ends with this return while the caller keeps the reference, which works because
    // stored names are neither changed nor removed.
    return table.names[static_cast<std::size_t>(id)];
}

// The first call may also build the default registry and so parse the built-in shaders.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) { return ShaderRegistry::Default().Find(name); }

std::shared_ptr<const Shader> Shader::Parse(std::string_view text, std::string_view sourceName) {
    auto shader = std::make_shared<Shader>();
    shader->_sourceName = sourceName;
    // Says where the next plain line goes. Only @common, @pass, @vertex and @fragment change it;
    // state directives such as @blend leave the section open.
    enum class Section { Header, Common, Pass, Vertex, Fragment } section = Section::Header;
    int lineNumber = 0;

    // Never returns normally. The code below relies on that: it goes on after a failed check
    // without a return of its own.
    const auto fail = [&](const std::string& what) -> void {
        throw FormatError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what);
    };
    const auto currentPass = [&]() -> ShaderPass& {
        // Must come before back(), which is undefined on an empty vector. As @vertex and @fragment
        // also go through here, being in one of their sections implies that a pass exists.
        if (shader->_passes.empty())
            fail("render state outside a @pass");
        return shader->_passes.back();
    };
    const auto onOff = [&](const std::vector<std::string>& words) {
        if (words.size() == 2 && Lower(words[1]) == "on")
            return true;
        if (words.size() == 2 && Lower(words[1]) == "off")
            return false;
        fail(words[0] + " takes on or off");
        return false;
    };

    std::size_t at = 0;
    // The <= lets a last line without a newline, and an empty text, take their turn. For "a\nb",
    // at goes 0, 2, 4 and the loop stops, as 4 is past the size of 3.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;

        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] == '@') {
            const auto words = Words(line.substr(first + 1));
            const std::string directive = words.empty() ? "" : Lower(words[0]);
            // A non-empty name doubles as the sign that @shader was seen, which also lets the
            // branch below refuse a second one.
            if (directive != "shader" && shader->_name.empty())
                fail("the first directive must be @shader");
            if (directive == "shader") {
                if (words.size() != 2 || !shader->_name.empty())
                    fail("@shader takes one name, once");
                shader->_name = words[1];
            } else if (directive == "tag") {
                if (words.size() != 3)
                    fail("@tag takes a key and a value");
                shader->_tags.emplace_back(words[1], words[2]);
                // The key is compared exactly, so "queue" is stored as an ordinary tag and leaves
                // the render queue alone, whereas the value may be in either case.
                if (words[1] == "Queue") {
                    static const std::vector<std::pair<std::string_view, int>> queues = {
                        {"background", 1000}, {"geometry", 2000}, {"alphatest", 2450},
                        {"transparent", 3000}, {"overlay", 4000}};
                    if (!Lookup(queues, words[2], shader->_renderQueue)) {
                        const auto& v = words[2];
                        const auto r = std::from_chars(v.data(), v.data() + v.size(), shader->_renderQueue);
                        // The whole word has to be a number: 2450 passes, but 3000x stops at the x
                        // and is refused, as is a word like geometry+10.
                        if (r.ec != std::errc{} || r.ptr != v.data() + v.size())
                            fail("unknown queue " + v);
                    }
                }
            } else if (directive == "keywords") {
                for (std::size_t i = 1; i < words.size(); ++i) {
                    // Each word is stored before the next is checked, so a repeat is caught within
                    // one line as well as across several @keywords lines.
                    if (shader->KeywordIndex(words[i]) >= 0)
                        fail("keyword " + words[i] + " declared twice");
                    shader->_keywords.push_back(words[i]);
                }
                // Each keyword owns one bit of the 32-bit mask in StageSource, so a 33rd would
                // have no bit.
                if (shader->_keywords.size() > MaxKeywords)
                    fail("more than 32 keywords");
            } else if (directive == "common") {
                // The section never returns to Header, so this also refuses a second @common.
                if (section != Section::Header)
                    fail("@common comes before the passes");
                section = Section::Common;
                shader->_commonLine = lineNumber + 1;
            } else if (directive == "pass") {
                if (words.size() > 2)
                    fail("@pass takes at most a name");
                ShaderPass pass;
                if (words.size() == 2)
                    pass.name = words[1];
                // The new pass becomes the target of later directives. It starts from the default
                // PassState and takes nothing over from the pass before it.
                shader->_passes.push_back(std::move(pass));
                section = Section::Pass;
            } else if (directive == "vertex" || directive == "fragment") {
                auto& pass = currentPass();
                if (directive == "vertex") {
                    section = Section::Vertex;
                    pass.vertexLine = lineNumber + 1;
                } else {
                    section = Section::Fragment;
                    pass.fragmentLine = lineNumber + 1;
                }
            } else if (directive == "blend") {
                auto& state = currentPass().state;
                if (words.size() == 2 && Lower(words[1]) == "off") {
                    // Only the flag is cleared; factors set by an earlier @blend in this pass stay
                    // in the state.
                    state.blend = false;
                } else if (words.size() == 3 && Lookup(BlendFactors, words[1], state.source) &&
                           Lookup(BlendFactors, words[2], state.destination)) {
                    state.blend = true;
                } else {
                    fail("@blend takes off or two blend factors");
                }
            } else if (directive == "zwrite") {
                currentPass().state.zWrite = onOff(words);
            } else if (directive == "ztest") {
                if (words.size() != 2 || !Lookup(CompareFunctions, words[1], currentPass().state.zTest))
                    fail("@ztest takes a compare function");
            } else if (directive == "stencil") {
                auto& state = currentPass().state;
                int ref = -1;
                const bool number = words.size() >= 3 &&
                                    std::from_chars(words[1].data(), words[1].data() + words[1].size(), ref).ec ==
                                        std::errc{};
                const bool replace = words.size() == 4 && Lower(words[3]) == "replace";
                // The order of the tests matters: number is false with fewer than three words,
                // which ends the chain before words[2] is read. "@stencil 1 equal replace" makes
                // four words and sets replace; without the last word there are three and replace
                // stays false.
                if (!number || ref < 0 || ref > 255 || (words.size() != 3 && !replace) ||
                    !Lookup(CompareFunctions, words[2], state.stencilTest))
                    fail("@stencil takes a reference 0-255, a compare function and optionally replace");
                state.stencil = true;
                state.stencilRef = ref;
                state.stencilReplace = replace;
            } else if (directive == "cull") {
                auto& state = currentPass().state;
                // A missing or extra argument becomes an empty mode, which matches no branch and
                // ends in the error.
                const std::string mode = words.size() == 2 ? Lower(words[1]) : "";
                if (mode == "off")
                    state.cull = CullMode::Off;
                else if (mode == "back")
                    state.cull = CullMode::Back;
                else if (mode == "front")
                    state.cull = CullMode::Front;
                else
                    fail("@cull takes off, back or front");
            } else {
                fail("unknown directive @" + (words.empty() ? std::string() : words[0]));
            }
            continue;
        }

        // Blank lines and comments inside a section are kept too, since dropping them would shift
        // the line numbers that #line announces. The newline is put back because the split removed
        // it.
        switch (section) {
            case Section::Common: shader->_common.append(line).push_back('\n'); break;
            case Section::Vertex: shader->_passes.back().vertexSource.append(line).push_back('\n'); break;
            case Section::Fragment: shader->_passes.back().fragmentSource.append(line).push_back('\n'); break;
            case Section::Header:
            case Section::Pass:
                if (first != std::string_view::npos && line.substr(first, 2) != "//")
                    fail("code outside @common, @vertex or @fragment");
                break;
        }
    }
    lineNumber = 0;
    if (shader->_name.empty())
        fail("no @shader name");
    if (shader->_passes.empty())
        fail("shader " + shader->_name + " has no pass");
    // A stage of nothing but whitespace counts as missing, and that includes one whose directive
    // never appeared.
    for (const auto& pass : shader->_passes)
        if (pass.vertexSource.find_first_not_of(" \t\r\n") == std::string::npos ||
            pass.fragmentSource.find_first_not_of(" \t\r\n") == std::string::npos)
            fail("a pass of " + shader->_name + " lacks a @vertex or @fragment stage");
    return shader;
}

const ShaderPass& Shader::Pass(int index) const {
    if (index < 0 || index >= PassCount())
        throw ArgumentOutOfRangeError("Shader " + _name + " has no pass " + std::to_string(index));
    return _passes[static_cast<std::size_t>(index)];
}

// Compares names exactly; when two passes share a name, the first is returned.
int Shader::FindPass(std::string_view name) const {
    for (std::size_t i = 0; i < _passes.size(); ++i)
        if (_passes[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& Shader::GetTag(std::string_view key) const {
    // Static, so that the reference returned for an absent tag stays valid after the call.
    static const std::string none;
    for (const auto& [k, v] : _tags)
        if (k == key)
            return v;
    return none;
}

// The index is also the keyword's bit in StageSource's mask, so the order of declaration matters.
int Shader::KeywordIndex(std::string_view keyword) const {
    for (std::size_t i = 0; i < _keywords.size(); ++i)
        if (_keywords[i] == keyword)
            return static_cast<int>(i);
    return -1;
}

std::string Shader::StageSource(int passIndex, ShaderStage stage, std::uint32_t keywordMask) const {
    const auto& pass = Pass(passIndex);
    std::ostringstream out;
    // GLSL wants #version before anything but comments and whitespace. The defines follow ahead of
    // the common code, so that #ifdef works there as well as in the stage.
    out << "#version 330 core\n";
    out << (stage == ShaderStage::Vertex ? "#define VERTEX\n" : "#define FRAGMENT\n");
    // With keywords FOG and HIGH, mask 2 has only bit 1 set and defines HIGH alone. Bits beyond
    // the declared keywords are ignored.
    for (std::size_t i = 0; i < _keywords.size(); ++i)
        if (keywordMask & (1u << i))
            out << "#define " << _keywords[i] << " 1\n";
    // #line restarts the compiler's line count at the block's place in the .shader file, so the
    // lines added above do not shift its messages.
    if (!_common.empty())
        out << "#line " << _commonLine << "\n" << _common;
    if (stage == ShaderStage::Vertex)
        out << "#line " << pass.vertexLine << "\n" << pass.vertexSource;
    else
        out << "#line " << pass.fragmentLine << "\n" << pass.fragmentSource;
    return out.str();
}

}  // namespace engine
