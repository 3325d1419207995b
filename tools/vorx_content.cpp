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

#include "engine/json/json.h"
#include "game/shell/crypto_codecs.h"

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "usage: vorx-content pack IN.json OUT.bin     content document (JSON) to content blob\n"
    "       vorx-content unpack IN.bin OUT.json   content blob to content document (JSON)\n";

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    return data;
}

// Writes beside the target and renames, so a failed run never leaves a partial output.
void WriteFileAtomically(const std::string& path, std::string_view data) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (out) out.close();
        if (!out) {
            const std::string reason = std::strerror(errno);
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

std::string Pack(const std::string& input) {
    const auto document = engine::Json::ParseNode(input);
    const game::Bytes blob = game::CryptoCodecs::CryptSourceReferences(engine::Json::Write(document));
    return std::string(blob.begin(), blob.end());
}

std::string Unpack(const std::string& input) {
    game::Bytes blob(input.begin(), input.end());
    const auto document = engine::Json::ParseNode(game::CryptoCodecs::GetSourceReferences(blob));
    return engine::Json::WritePretty(document) + "\n";
}

// A command that turns one file into another. A command of another shape (the document check)
// gets its own row kind when it comes.
struct Conversion {
    std::string_view name;
    std::function<std::string(const std::string&)> convert;
    // What a bad input is not, for the error line.
    std::string_view inputKind;
};

const Conversion Conversions[] = {
    {"pack", Pack, "a content document"},
    {"unpack", Unpack, "a content blob"},
};

std::string OneLine(std::string text) {
    for (auto& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int Run(std::span<const std::string_view> args) {
    if (args.empty()) {
        std::cerr << Usage;
        return ExitUsage;
    }
    if (args[0] == "-h" || args[0] == "--help") {
        std::cout << Usage;
        return 0;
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
            const std::string data = ReadFile(input);
            std::string converted;
            try {
                converted = conversion.convert(data);
            } catch (const std::exception& error) {
                throw ToolError(input + " is not " + std::string(conversion.inputKind) + ": " + error.what());
            }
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
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return Run(args);
}
