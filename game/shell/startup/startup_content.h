#pragma once

namespace game {

class References;

// What start-up reads of a built content document besides its tables: the scene table's model
// kinds, the resource descriptions and the new-profile template. A fault is a ContentError
// naming the table and the entry, so that start-up and the content tool refuse the same
// documents with the same words.
void CheckStartupContent(const References& references);

}  // namespace game
