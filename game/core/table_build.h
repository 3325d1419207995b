#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/threads/task_pool.h"
#include "game/core/content_error.h"
#include "game/core/description.h"

namespace game {

// One step of building the description database (a table, or a check over tables already
// built), split into pieces that may run on different threads at once: each piece writes only
// its own part, and Finish puts the parts together on the calling thread once all have run.
class TableBuild {
public:
    virtual ~TableBuild() = default;
    virtual std::size_t Pieces() const = 0;
    // About how many entries the step builds, to tell a step worth sharing out from a tiny one.
    virtual std::size_t Entries() const = 0;
    // Builds one piece; a piece that fails stops at its first failing entry.
    virtual void BuildPiece(std::size_t piece) = 0;
    // Stores what the pieces built where later steps read it; returns the entry count.
    virtual std::size_t Finish() = 0;
    // Puts back what Finish replaced: a step after the first failure keeps the old table.
    virtual void Undo() = 0;
};

// A step, made once the steps it reads have finished (a check sizes itself from their tables).
struct BuildStep {
    std::vector<std::size_t> after;  // earlier steps whose results it reads while building
    std::function<std::unique_ptr<TableBuild>()> make;
};

// The outcome: the entry count of each finished step, and the first failure, if any.
struct BuildResult {
    std::vector<std::size_t> sizes;  // one per step before the failing one (or every step)
    std::exception_ptr error;
};

// Builds the steps so that everything is as when building them one after the other, in order,
// and stopping at the first failure: the same steps finished, the same failure, the same log
// lines in the same order. Without a pool, that is what it does. With one, a step starts as soon
// as the steps it reads have finished, the pieces of all started steps shared out on the pool;
// each piece's log lines are kept and written out afterwards in step order. When the steps that
// read no other hold fewer than inlineBelow entries, all run on the calling thread.
BuildResult RunBuildSteps(const std::vector<BuildStep>& steps, engine::TaskPool* pool, std::size_t inlineBelow);

// A table of one entry per key of a section, in the section's order, built in pieces of a
// number of entries: make(id, entry node) builds an entry; a fault names the table and entry.
template <class T, class Make>
class EntriesBuild final : public TableBuild {
public:
    EntriesBuild(std::string table, const RawNodePtr& section, std::size_t grain,
                 std::optional<Descriptions<T>>& slot, Make make)
        : _table(std::move(table)), _grain(grain == 0 ? 1 : grain), _slot(slot), _make(std::move(make)) {
        _entries.reserve(section->Size());
        for (const auto& entry : *section) _entries.push_back(&entry);
        _built.resize(_entries.size());
    }

    std::size_t Pieces() const override { return (_entries.size() + _grain - 1) / _grain; }
    std::size_t Entries() const override { return _entries.size(); }

    void BuildPiece(std::size_t piece) override {
        const auto end = std::min(_entries.size(), (piece + 1) * _grain);
        for (auto i = piece * _grain; i < end; ++i) {
            const auto& [key, value] = *_entries[i];
            try {
                _built[i] = _make(key, NodeOrNull(value));
            } catch (const engine::Error& e) {
                throw ContentError(_table, key, e.what());
            }
        }
    }

    std::size_t Finish() override {
        Descriptions<T> table;
        table.Reserve(_entries.size());
        for (std::size_t i = 0; i < _entries.size(); ++i) table.Set(_entries[i]->first, std::move(_built[i]));
        _previous = std::exchange(_slot, std::move(table));
        return _slot->Size();
    }

    void Undo() override { _slot = std::move(_previous); }

private:
    using Entry = std::remove_cvref_t<decltype(*std::declval<const RawNode&>().begin())>;

    std::string _table;
    std::size_t _grain;
    std::optional<Descriptions<T>>& _slot;
    Make _make;
    std::vector<const Entry*> _entries;
    std::vector<std::shared_ptr<const T>> _built;
    std::optional<Descriptions<T>> _previous;
};

// A table built whole from its section, in one piece; any fault names only the table.
template <class T>
class WholeBuild final : public TableBuild {
public:
    WholeBuild(std::string table, RawNodePtr section, std::optional<T>& slot)
        : _table(std::move(table)), _section(std::move(section)), _slot(slot) {}

    std::size_t Pieces() const override { return 1; }
    std::size_t Entries() const override { return _section->Size(); }

    void BuildPiece(std::size_t) override {
        try {
            _built.emplace(_section);
        } catch (const ContentError&) {
            throw;
        } catch (const engine::Error& e) {
            throw ContentError(_table, "", e.what());
        }
    }

    std::size_t Finish() override {
        _previous = std::exchange(_slot, std::move(_built));
        return _slot->Size();
    }

    void Undo() override { _slot = std::move(_previous); }

private:
    std::string _table;
    RawNodePtr _section;
    std::optional<T>& _slot;
    std::optional<T> _built;
    std::optional<T> _previous;
};

}  // namespace game
