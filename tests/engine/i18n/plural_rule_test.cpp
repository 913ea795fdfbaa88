/*
 * Checks how the plural header of a message catalogue is parsed and how a count then picks a text
 * form. One test runs a table of rules against counts and the forms they must give; the other
 * feeds broken, oversized or deeply nested headers, which Parse must refuse with
 * std::invalid_argument. Parsing comes first and may throw; FormFor on the parsed rule then gives
 * an index below nplurals.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/i18n/plural_rule.hpp"

namespace hexfall::test {
namespace {

using engine::i18n::PluralRule;

// The n%100 tests keep the teens apart: 22 leaves 22, which is >=20, so it takes form 1, while 12
// leaves 12, neither <10 nor >=20, so it takes form 2.
constexpr const char* kSlavic =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";
constexpr const char* kEnglishOrdinal =
    "nplurals=4; plural=(n%10==1 && n%100!=11 ? 0 : n%10==2 && n%100!=12 ? 1 : n%10==3 && "
    "n%100!=13 ? 2 : 3);";

TEST(PluralRuleTest, TheRulesOfTheShippedLanguagesPickTheRightForm) {
    struct Case {
        const char* rule;
        std::vector<std::pair<long long, int>> forms;
    };
    // In the rule without spaces, n=1 gives 1*2/4 = 0 by integer division and n=2 gives 1; from 3
    // on the negated test holds and n>=10 chooses between 2 and 1.
    const Case cases[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        {kSlavic,
         {{1, 0},
          {2, 1},
          {4, 1},
          {5, 2},
          {11, 2},
          {12, 2},
          {14, 2},
          {21, 0},
          {22, 1},
          {25, 2},
          {101, 0},
          {111, 2},
          {0, 2}}},
        {kEnglishOrdinal,
         {{1, 0},
          {2, 1},
          {3, 2},
          {4, 3},
          {11, 3},
          {12, 3},
          {13, 3},
          {21, 0},
          {22, 1},
          {23, 2},
          {111, 3},
          {112, 3}}},
        {"nplurals=1; plural=0;", {{1, 0}, {7, 0}}},
        // Unary not, the other relations and arithmetic, without spaces or brackets.
        {"nplurals=3;plural=!(n<=2)?n>=10?2:1:n*2/4-0+0", {{1, 0}, {2, 1}, {3, 1}, {10, 2}}},
        // A rule that says more than nplurals is clamped; a division by zero picks form 0.
        {"nplurals=2; plural=n;", {{5, 1}}},
        {"nplurals=2; plural=n/0+n%0+1;", {{5, 1}}},
    };
    for (const Case& c : cases) {
        const PluralRule rule = PluralRule::Parse(c.rule);
        for (const auto& [n, form] : c.forms)
            EXPECT_EQ(rule.FormFor(n), form) << c.rule << " n=" << n;
    }
    EXPECT_EQ(PluralRule().FormFor(3), 0);
    // A negative count takes the form of its size; arithmetic wraps rather than overflowing.
    EXPECT_EQ(PluralRule::Parse(kSlavic).FormFor(-21), 0);
    EXPECT_EQ(
        PluralRule::Parse("nplurals=2; plural=n*1000000000*1000000000*1000000000 > 0;").FormFor(7),
        1);
    EXPECT_EQ(PluralRule::Parse(kSlavic).Count(), 3);
}

TEST(PluralRuleTest, MalformedHeadersAreRefused) {
    for (const char* header :
         {"", "plural=(n != 1);", "nplurals=2;", "nplurals=x; plural=n;", "nplurals=0; plural=0;",
          "nplurals=2; plural=(n != 1;", "nplurals=2; plural=n ? 1;", "nplurals=2; plural=m;",
          "nplurals=2; plural=n = 1;", "nplurals=2; plural=n 1;"})
        EXPECT_THROW(PluralRule::Parse(header), std::invalid_argument) << header;
    // Nesting is bounded, so a hostile catalogue cannot run the parser off the stack.
    const std::string deep =
        "nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')') + ";";
    EXPECT_THROW(PluralRule::Parse(deep), std::invalid_argument);
    EXPECT_THROW(PluralRule::Parse("nplurals=2; plural=" + std::string(100000, '!') + "n;"),
                 std::invalid_argument);
    // A number of 20 digits that does not fit in 64 bits.
    EXPECT_THROW(PluralRule::Parse("nplurals=2; plural=n*99999999999999999999;"),
                 std::invalid_argument);
    // A flat sum has no brackets, yet a chain of 100000 terms must be refused as well.
    std::string chain = "nplurals=2; plural=n";
    for (int i = 0; i < 100000; ++i)
        chain += "+n";
    EXPECT_THROW(PluralRule::Parse(chain + ";"), std::invalid_argument);
}

}  // namespace
}  // namespace hexfall::test
