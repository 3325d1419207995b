// vorx-content: converts the content document between its JSON text and the downloadable blob.

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/log.h"
#include "engine/json/json.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/crypto_codecs.h"
#include "game/shell/startup/startup_content.h"

namespace {

// Returned when a command was understood but its work failed, for example on an unreadable file or
// bad content. ExitUsage is for a command line that could not be run at all, so scripts can tell
// the two apart.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "usage: vorx-content pack IN.json OUT.bin     content document (JSON) to content blob\n"
    "       vorx-content unpack IN.bin OUT.json   content blob to content document (JSON)\n"
    "       vorx-content check FILE               open a document or a blob as the game's start-up does\n"
    "       vorx-content types                    the type keys content may use, by family\n";

// Carries a message that already names the file concerned. Check and Run catch it as
// std::exception and print it after the tool's name.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Binary mode keeps blob bytes free of newline translation. An empty file gives an empty string,
// which is left to the caller to accept or reject.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    return data;
}

// Writes beside the target and renames, so a failed run never leaves a partial output.
void WriteFileAtomically(const std::string& path, std::string_view data) {
    // Sitting in the target's own directory normally keeps both names on one filesystem, which the
    // rename needs.
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block destroys the stream before the rename below, so the file is no
        // longer open when it is moved.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing explicitly flushes the buffer and records a failure in the stream state, where
        // the next test sees it. The destructor would drop that failure silently.
        if (out) out.close();
        if (!out) {
            // Copied before the cleanup, because removing the file may change errno.
            const std::string reason = std::strerror(errno);
            // The error_code overload does not throw on a filesystem error, so a failed cleanup
            // cannot replace the real reason.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw ToolError("cannot write " + path + ": " + reason);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw ToolError("cannot write " + path + ": " + error.message());
    }
}

// Parses and rewrites the document rather than encoding the input as it stands, so malformed JSON
// throws before a blob is made and the blob holds the writer's layout, not the input's.
std::string Pack(const std::string& input) {
    const auto document = engine::Json::ParseNode(input);
    const game::Bytes blob = game::CryptoCodecs::CryptSourceReferences(engine::Json::Write(document));
    return std::string(blob.begin(), blob.end());
}

// Reverses Pack, but the text is parsed and pretty-printed, so a round trip need not restore the
// original spacing.
std::string Unpack(const std::string& input) {
    game::Bytes blob(input.begin(), input.end());
    const auto document = engine::Json::ParseNode(game::CryptoCodecs::GetSourceReferences(blob));
    return engine::Json::WritePretty(document) + "\n";
}

// A command that turns one file into another.
struct Conversion {
    std::string_view name;
    std::function<std::string(const std::string&)> convert;
    // What a bad input is not, for the error line.
    std::string_view inputKind;
};

// Run searches this table after its built-in commands, so a row named "check" or "types" would not
// be reached. A new row also needs its own line in Usage.
const Conversion Conversions[] = {
    {"pack", Pack, "a content document"},
    {"unpack", Unpack, "a content blob"},
};

// Works on its own copy. Each break becomes one space, so "\r\n" turns into two.
std::string OneLine(std::string text) {
    for (auto& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The game opens content from the download; the tool hands the text over directly.
class NoRequests : public game::IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// A blob when it decodes as one, else JSON text as it stands.
std::string DocumentText(const std::string& data) {
    game::Bytes blob(data.begin(), data.end());
    try {
        return game::CryptoCodecs::GetSourceReferences(blob);
    } catch (const engine::Error&) {
        return data;
    }
}

// Failures from reading, loading and checking all end in the outer handler, which prints one line
// and returns ExitFailure.
int Check(const std::string& path) {
    try {
        const std::string text = DocumentText(ReadFile(path));
        game::FactoryManager::Init();
        // The loader's own log lines would break the one-line report.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // Declared before references, which is built with it, so it is destroyed after it.
        NoRequests requests;
        game::References references(requests, nullptr);
        game::References::SetInstance(&references);
        try {
            references.LoadFromText(text);
            // Stacks and layouts are read on demand, so each is built once here; start-up goes on
            // to read the scene kinds, the resources and the new-profile template.
            game::CheckInventoryContent();
            game::CheckStartupContent(references);
        } catch (const game::ContentError& error) {
            // A content error keeps its own wording after the path, while the handler below
            // reports other exceptions as the file not being a content document.
            throw ToolError(path + ": " + error.what());
        } catch (const std::exception& error) {
            throw ToolError(path + " is not a content document: " + error.what());
        }
        // Reached only once loading and both checks have passed, so a failed check prints no table
        // sizes.
        for (const auto& [table, count] : references.TableSizes()) std::cout << table << ": " << count << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "vorx-content: " << OneLine(error.what()) << "\n";
        return ExitFailure;
    }
}

// Prints one line per family, such as "family: key1 key2". A family without keys still gets its
// name and colon.
int Types() {
    game::FactoryManager::Init();
    const auto& factory = game::FactoryManager::Factory();
    for (const auto& family : factory.Families()) {
        std::cout << family << ":";
        for (const auto& key : factory.Keys(family)) std::cout << " " << key;
        std::cout << "\n";
    }
    return 0;
}

// Expects the arguments without the program name. Sizes tested below include the command itself,
// so "check FILE" counts as 2 and "pack IN OUT" as 3.
int Run(std::span<const std::string_view> args) {
    if (args.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    if (args[0] == "-h" || args[0] == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (args[0] == "types") {
        if (args.size() != 1) {
            std::cerr << "vorx-content: types takes no arguments (see --help)\n";
            return ExitUsage;
        }
        return Types();
    }
    if (args[0] == "check") {
        if (args.size() != 2) {
            std::cerr << "vorx-content: check takes one file (see --help)\n";
            return ExitUsage;
        }
        return Check(std::string(args[1]));
    }
    for (const auto& conversion : Conversions) {
        if (args[0] != conversion.name) continue;
        if (args.size() != 3) {
            std::cerr << "vorx-content: " << conversion.name << " takes an input and an output file (see --help)\n";
            return ExitUsage;
        }
        const std::string input(args[1]);
        const std::string output(args[2]);
        try {
            // The whole input is in memory before any output is opened, so both paths may name the
            // same file.
            const std::string data = ReadFile(input);
            std::string converted;
            try {
                // Has its own try so that only conversion failures get the "is not a content
                // document" or "is not a content blob" wording. Read and write errors keep their
                // own messages.
                converted = conversion.convert(data);
            } catch (const std::exception& error) {
                throw ToolError(input + " is not " + std::string(conversion.inputKind) + ": " + error.what());
            }
            // Runs only after a successful conversion, so bad input leaves an existing output file
            // untouched.
            WriteFileAtomically(output, converted);
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "vorx-content: " << OneLine(error.what()) << "\n";
            return ExitFailure;
        }
    }
    std::cerr << "vorx-content: unknown command '" << args[0] << "' (see --help)\n";
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name. With no arguments the list is empty, and Run prints the usage to
    // stderr and returns 2. The views point into argv, which lasts as long as main.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return Run(args);
}
