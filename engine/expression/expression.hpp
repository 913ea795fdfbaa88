#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Random;

/// A formula that is not one (bad syntax, unknown function, wrong number of arguments).
class ExpressionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// An arithmetic formula, parsed once and evaluated any number of times in double precision.
/// The language: decimal numbers; + and - (binary and unary), *, /, ^ (power, above * and /);
/// parentheses; the constants PI and e; sqrt, abs, ln, floor, ceiling, round (half to even),
/// sin, cos, tan, asin, acos, atan with one argument; atan2, min, max with two (a missing
/// second argument counts as 0); rnd() uniform in [0, 1), rnd(a) in [0, a), rnd(a, b) in
/// [a, b). Every other name is a parameter, 0 until set. Names are case-sensitive.
/// Not thread-safe. Movable, not copyable.
class Expression {
  public:
    /// Parses `text`; throws ExpressionError, naming the formula, when it is not a formula.
    explicit Expression(std::string text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    [[nodiscard]] const std::string& Text() const;
    /// The parameter names the formula uses, sorted.
    [[nodiscard]] std::vector<std::string> Parameters() const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;
    /// Sets a parameter the formula uses; a name it does not use is ignored.
    void SetParameter(std::string_view name, double value);
    /// A parameter's current value; 0 for a name the formula does not use.
    [[nodiscard]] double GetParameter(std::string_view name) const;

    /// The formula's value with the current parameters; `random` serves rnd.
    /// Throws ExpressionError when a function gets too many arguments.
    [[nodiscard]] double Evaluate(Random& random);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
