/*
 * Runs formulas through the evaluator and compares the results with known values. The constructor
 * parses the text and throws ExpressionError if it is no formula; after that a test sets
 * parameters by name and calls Evaluate, passing in the random source it may draw from. Parameter
 * values stay set between evaluations, while random draws do not.
 */
#include "engine/expression/expression.hpp"

#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "tests/support/test_name.hpp"

namespace {

struct ValueCase {
    const char* formula;
    double tries;
    double expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ValueCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.formula << " with TRIES " << c.tries;
}

class ExpressionValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExpressionValue, EvaluatesWithTheUsualPrecedenceAndTheGameFunctions) {
    const ValueCase& c = GetParam();
    engine::Random random;
    engine::Expression expression(c.formula);
    expression.SetParameter("TRIES", c.tries);
    // Compares within a few units in the last place, because results such as cos(PI) and ln(e)
    // come from floating-point library calls.
    EXPECT_DOUBLE_EQ(expression.Evaluate(random), c.expected) << c.formula;
}

// Cases that pin down a choice: -2^2 is -4, as the power binds tighter than the sign.
// round(2.5)+round(3.5) is 2+4=6, halves going to the even number; rounding them away from zero
// would give 7. A missing second argument counts as 0, so min(5) is min(5,0)=0, max(-5) is 0 and
// atan2(1) is atan2(1,0), a quarter turn.
INSTANTIATE_TEST_SUITE_P(
    Formulas, ExpressionValue,
    ::testing::Values(ValueCase{"1+2*3", 0, 7}, ValueCase{"(1+2)*3", 0, 9},
                      ValueCase{"2*3^2", 0, 18}, ValueCase{"-2^2", 0, -4},
                      ValueCase{"10/4-1", 0, 1.5}, ValueCase{"floor(TRIES/3)", 5, 1},
                      ValueCase{"floor(TRIES/3)", 6, 2}, ValueCase{"floor (TRIES / 3)", 7, 2},
                      ValueCase{"ceiling(1.2)", 0, 2}, ValueCase{"round(2.5)+round(3.5)", 0, 6},
                      ValueCase{"round(-1.4)", 0, -1}, ValueCase{"abs(-3)+sqrt(16)", 0, 7},
                      ValueCase{"ln(e)", 0, 1}, ValueCase{"cos(PI)", 0, -1},
                      ValueCase{"atan2(1,1)", 0, std::numbers::pi / 4},
                      ValueCase{"atan2(1)", 0, std::numbers::pi / 2},
                      ValueCase{"min(3,TRIES)+max(2,5)", 1, 6}, ValueCase{"min(5)", 0, 0},
                      ValueCase{"max(-5)", 0, 0}, ValueCase{"1.5e2", 0, 150},
                      ValueCase{"Tries+TRIES", 4, 4}, ValueCase{"sin(0)+tan(0)+asin(0)", 0, 0},
                      ValueCase{"acos(1)+atan(0)", 0, 0}),
    // Numbered too: the same formula appears with several values of TRIES.
    [](const auto& info) {
        return std::to_string(info.index) + "_" + hexfall::test::TestNameOf(info.param.formula);
    });

TEST(Expression, UnknownNamesAreParametersThatStartAtZero) {
    engine::Random random;
    engine::Expression expression("GOODS*2+TRIES+log10");
    // log10 is no function here, so it becomes a parameter like the others instead of an error.
    EXPECT_EQ(expression.Parameters(), (std::vector<std::string>{"GOODS", "TRIES", "log10"}));
    EXPECT_EQ(expression.Evaluate(random), 0.0);
    expression.SetParameter("GOODS", 3);
    expression.SetParameter("TRIES", 1);
    expression.SetParameter("UNUSED", 100);  // ignored: not in the formula
    // 3*2 + 1 + 0 = 7: log10 was not set and still counts as 0.
    EXPECT_EQ(expression.Evaluate(random), 7.0);
    EXPECT_FALSE(expression.HasParameter("UNUSED"));
    EXPECT_EQ(expression.GetParameter("GOODS"), 3.0);
}

TEST(Expression, RndDrawsAnewOnEveryEvaluationWithinItsRange) {
    engine::Random random(7);
    engine::Expression zero("rnd()");
    engine::Expression one("rnd(1000)");
    engine::Expression two("rnd ( 10 , 20 )");
    // xrnd ends in a function's name but must be read as one parameter. It stays 0, so the sum is
    // just the draw.
    engine::Expression spaced("rnd( )+0*xrnd");
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
        const double a = zero.Evaluate(random);
        const double b = one.Evaluate(random);
        const double c = two.Evaluate(random);
        const double d = spaced.Evaluate(random);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 1.0);
        EXPECT_GE(b, 0.0);
        EXPECT_LT(b, 1000.0);
        EXPECT_GE(c, 10.0);
        EXPECT_LT(c, 20.0);
        EXPECT_LT(d, 1.0);
        seen.insert(b);
    }
    EXPECT_GT(seen.size(), 150u) << "rnd(1000) must not be folded into a constant";
}

TEST(Expression, RejectsWhatIsNotAFormulaNamingIt) {
    for (const char* bad :
         {"", "1+", "(1", "sin()", "min(1,2,3)", "rnd(1,2,3)", "1e", "x y", "floor(1,2)"}) {
        try {
            engine::Expression expression(bad);
            // Reached only when the constructor did not throw.
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const engine::ExpressionError& error) {
            // The message must quote the whole formula, so even the empty one has to show up as a
            // pair of quotes.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + bad + "\""),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
