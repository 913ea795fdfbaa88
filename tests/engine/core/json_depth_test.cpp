/*
 * Checks the deepest bracket nesting found in a text, valid JSON or not.
 */
#include "engine/core/json_depth.hpp"

#include <gtest/gtest.h>

namespace hexfall::test {
namespace {

TEST(JsonNestingDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
    // In the sixth text an escaped quote does not end the string, so its brackets stay uncounted
    // and the depth is 2.
    const struct {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"5", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"([[], [], []])", 2},
        {R"({"a": "[[[{{{"})", 1},
        {R"(["\"[[[", "\\", [1]])", 2},
        {"]]][[", 2},  // not JSON: still bounded by what opens
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::JsonNestingDepth(c.text), c.depth) << c.text;
}

}  // namespace
}  // namespace hexfall::test
