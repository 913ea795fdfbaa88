/*
 * Evaluates arithmetic formulas with a muParser parser that is given its own set of functions and
 * constants. The constructor rewrites the text for the parser and evaluates it once, which reports
 * a bad formula early and fills the parameter map through a callback. SetParameter changes values
 * in that map, and the parser reads them through stored pointers, so Evaluate needs no new parse.
 * The random source is borrowed for the length of one Evaluate call. Parser errors leave as
 * ExpressionError with the original text quoted.
 */
#include "engine/expression/expression.hpp"

#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include <muParser.h>

#include "engine/core/random.hpp"

namespace engine {
namespace {

// The name the zero-argument rnd call is parsed under.
constexpr const char* kZeroArgumentRnd = "_rnd0_";

// Digits count as name characters, so a name such as atan2 is read whole; a number such as 12 is
// also taken as a run and copied through unchanged.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsNameStart(char c) {
    return IsNameChar(c) && !(c >= '0' && c <= '9');
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The parser wants a function's "(" right after its name, and cannot overload a name on arity:
// drop blanks between a name and "(", and rename the zero-argument rnd call.
std::string Preprocess(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsNameChar(text[i])) {
            out += text[i++];
            continue;
        }
        const std::size_t nameStart = i;
        while (i < text.size() && IsNameChar(text[i]))
            ++i;
        const std::string_view name(text.data() + nameStart, i - nameStart);
        // Looks past the blanks without moving i: when no "(" follows, they are still there for
        // the next passes to copy.
        std::size_t next = i;
        while (next < text.size() && IsSpace(text[next]))
            ++next;
        if (next == text.size() || text[next] != '(') {
            out += name;
            continue;
        }
        std::size_t close = next + 1;
        while (close < text.size() && IsSpace(text[close]))
            ++close;
        // "rnd ( ) * 5" becomes "_rnd0_() * 5", while "rnd (2)" falls through and becomes
        // "rnd(2)".
        if (name == "rnd" && close < text.size() && text[close] == ')') {
            out += kZeroArgumentRnd;
            out += "()";
            i = close + 1;
            continue;
        }
        out += name;
        i = next;  // continue at the "("
    }
    return out;
}

// The std functions are overloaded on the floating-point type; these wrappers give DefineFun one
// plain double function each.
double Floor(double x) {
    return std::floor(x);
}
double Ceiling(double x) {
    return std::ceil(x);
}
// 2.5 gives 2 and 3.5 gives 4; std::round would turn 2.5 into 3.
double Round(double x) {
    return std::nearbyint(x);
}  // half to even under the default mode
double Sqrt(double x) {
    return std::sqrt(x);
}
double Abs(double x) {
    return std::fabs(x);
}
double Ln(double x) {
    return std::log(x);
}
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
double Atan(double x) {
    return std::atan(x);
}

// Two-argument functions whose second argument defaults to 0.
template <double (*F)(double, double)>
double UpToTwo(const double* args, int count) {
    // The parser accepts any number of arguments for this signature, so the upper limit is
    // enforced here, while evaluating. The constructor's trial evaluation runs this check too.
    if (count > 2)
        throw mu::ParserError("too many arguments");
    return F(args[0], count > 1 ? args[1] : 0.0);
}
double Atan2(double y, double x) {
    return std::atan2(y, x);
}
// With the default second argument, min(3) is 0 and max(-2) is 0. When one argument is NaN, fmin
// and fmax return the other.
double Min(double a, double b) {
    return std::fmin(a, b);
}
double Max(double a, double b) {
    return std::fmax(a, b);
}

}  // namespace

// The parser holds this object's address and pointers into the map, so an Impl must stay where it
// was created. Moving an Expression hands over the unique_ptr and leaves the Impl in place.
struct Expression::Impl {
    std::string text;
    mu::Parser parser;
    std::map<std::string, double, std::less<>> parameters;  // node-stable: the parser keeps
                                                            // pointers to the values
    Random* random = nullptr;  // set while evaluating; none while validating

    double Uniform() {
        if (!random)
            return 0.0;
        double value = std::uniform_real_distribution<double>(0.0, 1.0)(random->Generator());
        // Rounding in the distribution can produce exactly 1.0; the largest double below 1
        // replaces it to keep the range half-open.
        return value < 1.0 ? value : std::nextafter(1.0, 0.0);
    }

    // Called by the parser for a name it does not know. operator[] inserts the name with the value
    // 0, and the parser keeps the returned address.
    static double* CreateParameter(const char* name, void* self) {
        return &static_cast<Impl*>(self)->parameters[name];
    }
    static double Rnd0(void* self) { return static_cast<Impl*>(self)->Uniform(); }
    static double Rnd(void* self, const double* args, int count) {
        if (count > 2)
            throw mu::ParserError("too many arguments");
        const double u = static_cast<Impl*>(self)->Uniform();
        if (count == 1)
            return args[0] * u;
        // rnd(2, 6) with u = 0.25 gives 2 + 4 * 0.25 = 3.
        return args[0] + (args[1] - args[0]) * u;
    }

    void Define() {
        // Drops muParser's built-in functions and constants, so that only the names defined below
        // have a meaning. This has to come before the definitions, which it would otherwise erase.
        parser.ClearFun();
        parser.ClearConst();
        // rnd must be called anew on every evaluation, so nothing may be folded at parse time.
        parser.EnableOptimizer(false);
        parser.SetVarFactory(&Impl::CreateParameter, this);
        parser.DefineConst("PI", std::numbers::pi);
        parser.DefineConst("e", std::numbers::e);
        parser.DefineFun("sqrt", Sqrt);
        parser.DefineFun("abs", Abs);
        parser.DefineFun("ln", Ln);
        parser.DefineFun("floor", Floor);
        parser.DefineFun("ceiling", Ceiling);
        parser.DefineFun("round", Round);
        parser.DefineFun("sin", Sin);
        parser.DefineFun("cos", Cos);
        parser.DefineFun("tan", Tan);
        parser.DefineFun("asin", Asin);
        parser.DefineFun("acos", Acos);
        parser.DefineFun("atan", Atan);
        // The pointer-and-count signature registers these with a variable number of arguments,
        // which is what lets the second one be left out.
        parser.DefineFun("atan2", UpToTwo<Atan2>);
        parser.DefineFun("min", UpToTwo<Min>);
        parser.DefineFun("max", UpToTwo<Max>);
        // `this` comes back as `self` in the callbacks and leads them to the current random
        // source.
        parser.DefineFunUserData(kZeroArgumentRnd, &Impl::Rnd0, this, false);
        parser.DefineFunUserData("rnd", &Impl::Rnd, this, false);
    }

    [[noreturn]] void Fail(const mu::ParserError& error) const {
        throw ExpressionError("Formula \"" + text + "\": " + error.GetMsg());
    }
};

Expression::Expression(std::string text) : _impl(std::make_unique<Impl>()) {
    // Stored before anything can throw, because Fail quotes it. The parser gets the preprocessed
    // copy, and messages show the text as it was given.
    _impl->text = std::move(text);
    try {
        _impl->Define();
        _impl->parser.SetExpr(Preprocess(_impl->text));
        // The parser compiles on first evaluation; do it now so that a bad formula fails here
        // and the parameters are known. With no random source rnd yields 0 and draws nothing.
        (void)_impl->parser.Eval();
    } catch (const mu::ParserError& error) {
        _impl->Fail(error);
    }
    // The factory accepts whatever name the parser passes it, so names that begin with a digit are
    // refused here, once the trial evaluation has collected them.
    for (const auto& [name, value] : _impl->parameters)
        if (!IsNameStart(name.front()))
            throw ExpressionError("Formula \"" + _impl->text + "\": \"" + name +
                                  "\" is neither a number nor a name");
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

const std::string& Expression::Text() const {
    return _impl->text;
}

std::vector<std::string> Expression::Parameters() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : _impl->parameters)
        names.push_back(name);
    return names;
}

bool Expression::HasParameter(std::string_view name) const {
    return _impl->parameters.find(name) != _impl->parameters.end();
}

void Expression::SetParameter(std::string_view name, double value) {
    // Uses find rather than operator[], which would add unknown names to the map and so to
    // Parameters(). The next Evaluate sees the new value through the parser's pointer.
    if (auto it = _impl->parameters.find(name); it != _impl->parameters.end())
        it->second = value;
}

double Expression::GetParameter(std::string_view name) const {
    auto it = _impl->parameters.find(name);
    return it == _impl->parameters.end() ? 0.0 : it->second;
}

double Expression::Evaluate(Random& random) {
    // Set back to null after a result and after a ParserError, since the reference is only
    // borrowed for this call.
    _impl->random = &random;
    try {
        const double value = _impl->parser.Eval();
        _impl->random = nullptr;
        return value;
    } catch (const mu::ParserError& error) {
        _impl->random = nullptr;
        _impl->Fail(error);
    }
}

}  // namespace engine
