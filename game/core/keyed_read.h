#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/errors.h"

namespace game {

namespace detail {

// ReadNamed with the part's name made only when the read fails: a record's reads succeed nearly
// always, and each would otherwise build its name for nothing.
template <class Name, class F>
decltype(auto) ReadNamedBy(const Name& name, F&& read) {
    auto named = [&name](const std::exception& e) { return name() + ": " + e.what(); };
    try {
        return std::forward<F>(read)();
    } catch (const engine::KeyNotFoundError& e) {
        throw engine::KeyNotFoundError(named(e));
    } catch (const engine::InvalidCastError& e) {
        throw engine::InvalidCastError(named(e));
    } catch (const engine::NullReferenceError& e) {
        throw engine::NullReferenceError(named(e));
    } catch (const engine::OverflowError& e) {
        throw engine::OverflowError(named(e));
    } catch (const engine::FormatError& e) {
        throw engine::FormatError(named(e));
    } catch (const engine::ArgumentOutOfRangeError& e) {
        throw engine::ArgumentOutOfRangeError(named(e));
    } catch (const engine::Error& e) {
        throw engine::Error(named(e));
    }
}

}  // namespace detail

// Runs one read of a part of a record and, when it fails, fails again with the part named in front
// of the reason, keeping the kind of the error. Content authors then see which key of an entry is
// wrong, not only which entry.
template <class F>
decltype(auto) ReadNamed(const std::string& part, F&& read) {
    return detail::ReadNamedBy([&part] { return part; }, std::forward<F>(read));
}

// ReadNamed for one entry of a section or a record's part: the name is `what "id"`.
template <class F>
decltype(auto) ReadNamed(std::string_view what, std::string_view id, F&& read) {
    return detail::ReadNamedBy([what, id] { return std::string(what) + " \"" + std::string(id) + "\""; },
                               std::forward<F>(read));
}

// ReadNamed for the entry at a position of a list: "entry <index>".
template <class F>
decltype(auto) ReadEntry(std::size_t index, F&& read) {
    return detail::ReadNamedBy([index] { return "entry " + std::to_string(index); }, std::forward<F>(read));
}

// ReadNamed for one key of a record.
template <class F>
decltype(auto) ReadKey(std::string_view key, F&& read) {
    return detail::ReadNamedBy([key] { return "key \"" + std::string(key) + "\""; }, std::forward<F>(read));
}

}  // namespace game
