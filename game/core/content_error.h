#pragma once

#include <string>

#include "engine/base/errors.h"

namespace game {

// A fault found while building the tables, naming the table and the entry where it happened.
class ContentError : public engine::Error {
public:
    ContentError(std::string table, std::string id, const std::string& reason);
    const std::string& Table() const { return _table; }
    const std::string& EntryId() const { return _id; }

private:
    std::string _table;
    std::string _id;
};

}  // namespace game
