/*
 * Composes the message before the table and id are moved into the fields, leaving out the entry
 * part for an empty id.
 */
#include "game/core/content_error.h"

namespace game {

ContentError::ContentError(std::string table, std::string id, const std::string& reason)
    : engine::Error("table \"" + table + "\"" + (id.empty() ? std::string() : ", entry \"" + id + "\"") + ": " +
                    reason),
      _table(std::move(table)),
      _id(std::move(id)) {}

}  // namespace game
