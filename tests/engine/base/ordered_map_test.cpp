/*
 * Checks that the map keeps insertion order and finds its keys while it grows, shrinks and is
 * copied. The sizes are chosen to take it through both ways of looking up a key.
 */
#include "engine/base/ordered_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Map = engine::OrderedMap<int>;

std::string Key(int i) { return "entry_with_a_long_name_" + std::to_string(i); }

TEST(OrderedMap, KeepsOrderAndLookupsAcrossTheIndexThreshold) {
    Map map;
    for (int i = 0; i < 50; ++i) map.Set(Key(i), i);
    // Setting an existing key replaces its value in place: the size stays 50 and the entry keeps
    // position 3.
    map.Set(Key(3), 300);
    ASSERT_EQ(map.Size(), 50u);
    int position = 0;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, Key(position));
        EXPECT_EQ(value, position == 3 ? 300 : position);
        ++position;
    }
    EXPECT_THROW(map.Add(Key(7), 1), engine::DuplicateKeyError);
    EXPECT_THROW(map.At("absent"), engine::KeyNotFoundError);
    EXPECT_TRUE(map.Remove(Key(0)));
    EXPECT_FALSE(map.Remove(Key(0)));
    EXPECT_EQ(map.begin()->first, Key(1));
    for (int i = 1; i < 50; ++i) ASSERT_EQ(*map.Find(Key(i)), i == 3 ? 300 : i);
    // Of the 49 entries left, 44 go, which leaves keys 45 to 49.
    for (int i = 1; i < 45; ++i) map.Remove(Key(i));
    EXPECT_EQ(map.Size(), 5u);
    EXPECT_EQ(map.At(Key(49)), 49);
    EXPECT_FALSE(map.ContainsKey(Key(44)));
}

TEST(OrderedMap, ACopyLooksUpOnItsOwn) {
    Map map;
    map.Reserve(40);
    for (int i = 0; i < 40; ++i) map.Set(Key(i), i);
    Map copy = map;
    map.Remove(Key(5));
    map.Set("only in the first", 1);
    EXPECT_EQ(copy.At(Key(5)), 5);
    EXPECT_FALSE(copy.ContainsKey("only in the first"));
    copy.Set(Key(39), 390);
    EXPECT_EQ(map.At(Key(39)), 39);
    EXPECT_EQ(copy.At(Key(39)), 390);
    // Both maps hold 40 entries at this point, so it's the return of key 5 that proves the
    // assignment.
    map = copy;
    EXPECT_EQ(map.At(Key(5)), 5);
    EXPECT_EQ(map.Size(), 40u);
}

}  // namespace
