/*
 * Parses a gettext plural header into an expression tree and evaluates that tree to choose a form
 * for a number. PluralRule::Parse cuts the two fields out of the header with Field and gives the
 * expression to Parser, whose methods call one another from the loosest operator to the tightest
 * and build Nodes on the way back. FormFor then runs Node::Eval on the size of the number and
 * clamps the answer to the number of forms. Errors surface as std::invalid_argument while parsing,
 * so evaluation has no failure to report.
 */
#include "engine/i18n/plural_rule.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace engine::i18n {

// One step of the expression; kind decides which of the other members mean anything. The tree owns
// its children, so destroying the root frees it recursively.
struct PluralRule::Node {
    enum class Kind { Number, N, Not, Binary, Choice } kind = Kind::Number;
    // Unsigned, as gettext evaluates: wrapping is defined, so no rule overflows into undefined
    // behaviour.
    using Value = unsigned long long;
    Value value = 0;
    std::string op;
    // Not uses a alone and Binary uses a and b. Choice has its condition in a, the result for
    // non-zero in b and the result for zero in c.
    std::unique_ptr<Node> a, b, c;

    [[nodiscard]] Value Eval(Value n) const {
        switch (kind) {
            case Kind::Number:
                return value;
            case Kind::N:
                return n;
            case Kind::Not:
                return a->Eval(n) == 0 ? 1 : 0;
            case Kind::Choice:
                return a->Eval(n) != 0 ? b->Eval(n) : c->Eval(n);
            case Kind::Binary:
                break;
        }
        // The two logical operators come before the operands are evaluated below, so the right
        // side is skipped when the left one settles the answer, as in C.
        if (op == "&&")
            return a->Eval(n) != 0 && b->Eval(n) != 0;
        if (op == "||")
            return a->Eval(n) != 0 || b->Eval(n) != 0;
        const Value x = a->Eval(n), y = b->Eval(n);
        if (op == "==")
            return x == y;
        if (op == "!=")
            return x != y;
        if (op == "<")
            return x < y;
        if (op == "<=")
            return x <= y;
        if (op == ">")
            return x > y;
        if (op == ">=")
            return x >= y;
        if (op == "+")
            return x + y;
        // With n = 0, "n-1" wraps to the largest value, which FormFor then clamps to the last
        // form.
        if (op == "-")
            return x - y;
        if (op == "*")
            return x * y;
        // A division by zero in a catalogue's rule picks the first form rather than crashing.
        if (op == "/")
            return y == 0 ? 0 : x / y;
        return y == 0 ? 0 : x % y;  // "%"
    }
};

namespace {

using Node = PluralRule::Node;

// Recursive descent over C precedence: ?: then || && ==/!= relational additive multiplicative
// unary.
class Parser {
  public:
    // Keeps a view, so the text must outlive the parser.
    explicit Parser(std::string_view text) : _text(text) {}

    std::unique_ptr<Node> Whole() {
        auto node = Choice();
        // Trailing spaces are allowed but other leftovers are not: "n 1" parses as n and then
        // fails on the 1.
        Skip();
        if (_at != _text.size())
            Fail("unexpected '" + std::string(1, _text[_at]) + "'");
        return node;
    }

  private:
    // Deeper and longer than any language needs; the bounds keep a hostile catalogue from
    // running the parser, the evaluation or the clean-up off the stack's end.
    static constexpr int kMaxDepth = 64;
    // Counted over the whole expression. A chain such as 1+1+1 does not deepen the parser's
    // recursion, but each operator puts the tree one level deeper, so the depth bound alone would
    // not limit evaluation.
    static constexpr int kMaxOperators = 256;
    // Tested after each digit, so the value is at most 10'000'000'009 when the test sees it and
    // cannot wrap.
    static constexpr Node::Value kMaxNumber = 1'000'000'000;

    std::string_view _text;
    std::size_t _at = 0;
    int _depth = 0;
    int _operators = 0;

    // Holds one level of depth for as long as it lives, so returns and exceptions give it back.
    // Choice and Unary take one each: a plain n reaches depth 2 and a pair of brackets adds two,
    // so 31 nested pairs pass and a 32nd fails.
    struct Deeper {
        explicit Deeper(Parser& parser) : _parser(parser) {
            if (++_parser._depth > kMaxDepth)
                _parser.Fail("nested too deeply");
        }
        ~Deeper() { --_parser._depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
        Parser& _parser;
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("plural expression: " + what + " at " + std::to_string(_at));
    }
    void Skip() {
        while (_at < _text.size() && std::isspace(static_cast<unsigned char>(_text[_at])))
            ++_at;
    }
    // Moves past the token only on a match; leading spaces are consumed either way, which is
    // harmless because callers ignore them too.
    bool Eat(std::string_view token) {
        Skip();
        if (_text.substr(_at, token.size()) != token)
            return false;
        // "<" must not eat the start of "<=", "!" not of "!=", "=" never stands alone.
        if (token.size() == 1 && _at + 1 < _text.size() && _text[_at + 1] == '=' &&
            (token == "<" || token == ">" || token == "!"))
            return false;
        _at += token.size();
        return true;
    }
    static std::unique_ptr<Node> Binary(std::string op, std::unique_ptr<Node> a,
                                        std::unique_ptr<Node> b) {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Binary;
        node->op = std::move(op);
        node->a = std::move(a);
        node->b = std::move(b);
        return node;
    }
    // Parses one precedence level, with next reading the tighter one. Looping instead of recursing
    // groups to the left: "10-3-2" becomes (10-3)-2, which is 5, not 9.
    template <class Next>
    std::unique_ptr<Node> Level(std::initializer_list<std::string_view> ops, Next next) {
        auto left = (this->*next)();
        for (;;) {
            // The search consumes text as it goes: the token it stops at has already been eaten.
            const auto op = std::find_if(ops.begin(), ops.end(),
                                         [this](std::string_view token) { return Eat(token); });
            if (op == ops.end())
                return left;
            if (++_operators > kMaxOperators)
                Fail("too long");
            left = Binary(std::string(*op), std::move(left), (this->*next)());
        }
    }
    // Both branches call Choice again, so a chain groups to the right: "a ? 0 : b ? 1 : 2" reads
    // as "a ? 0 : (b ? 1 : 2)".
    std::unique_ptr<Node> Choice() {
        const Deeper deeper(*this);
        auto condition = Or();
        if (!Eat("?"))
            return condition;
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Choice;
        node->a = std::move(condition);
        node->b = Choice();
        if (!Eat(":"))
            Fail("expected ':'");
        node->c = Choice();
        return node;
    }
    std::unique_ptr<Node> Or() { return Level({"||"}, &Parser::And); }
    std::unique_ptr<Node> And() { return Level({"&&"}, &Parser::Equality); }
    std::unique_ptr<Node> Equality() { return Level({"==", "!="}, &Parser::Relation); }
    std::unique_ptr<Node> Relation() { return Level({"<=", ">=", "<", ">"}, &Parser::Sum); }
    std::unique_ptr<Node> Sum() { return Level({"+", "-"}, &Parser::Product); }
    std::unique_ptr<Node> Product() { return Level({"*", "/", "%"}, &Parser::Unary); }
    // Recursing here rather than into Choice makes "!" bind tightest: "!n%10" is (!n)%10, and
    // "!!n" gives 0 or 1.
    std::unique_ptr<Node> Unary() {
        const Deeper deeper(*this);
        if (Eat("!")) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->a = Unary();
            return node;
        }
        return Primary();
    }
    std::unique_ptr<Node> Primary() {
        Skip();
        if (Eat("(")) {
            // Brackets start again at the loosest level and need no node of their own, since the
            // tree's shape already keeps the grouping.
            auto inner = Choice();
            if (!Eat(")"))
                Fail("expected ')'");
            return inner;
        }
        auto node = std::make_unique<Node>();
        if (_at < _text.size() && _text[_at] == 'n') {
            ++_at;
            node->kind = Node::Kind::N;
            return node;
        }
        if (_at >= _text.size() || !std::isdigit(static_cast<unsigned char>(_text[_at])))
            Fail("expected n, a number or '('");
        while (_at < _text.size() && std::isdigit(static_cast<unsigned char>(_text[_at])))
            if ((node->value = node->value * 10 + static_cast<unsigned>(_text[_at++] - '0')) >
                kMaxNumber)
                Fail("a number too large");
        return node;
    }
};

// The value of "name=value" up to the next ';' (or the end), trimmed; empty when absent.
std::string_view Field(std::string_view header, std::string_view name) {
    for (std::size_t at = header.find(name); at != std::string_view::npos;
         at = header.find(name, at + 1)) {
        // A match inside a longer word does not count: looking for "plural" first hits the middle
        // of "nplurals", where the preceding n rules it out and the search goes on.
        const bool starts = at == 0 || header[at - 1] == ';' ||
                            std::isspace(static_cast<unsigned char>(header[at - 1]));
        std::size_t eq = at + name.size();
        while (eq < header.size() && header[eq] == ' ')
            ++eq;
        if (!starts || eq >= header.size() || header[eq] != '=')
            continue;
        // Only the first "=" separates name from value, so "plural=n!=1;" yields "n!=1".
        const std::size_t end = header.find(';', eq);
        std::string_view value = header.substr(
            eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
            value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.remove_suffix(1);
        return value;
    }
    return {};
}

}  // namespace

// These are defined here because Node is complete only in this file, and destroying a unique_ptr
// needs the complete type.
PluralRule::PluralRule() = default;
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

// For "nplurals=2; plural=n != 1;" the count is 2, and FormFor gives form 0 for 1 and form 1 for
// 5.
PluralRule PluralRule::Parse(std::string_view header) {
    const std::string_view count = Field(header, "nplurals");
    const std::string_view expression = Field(header, "plural");
    if (count.empty() || expression.empty())
        throw std::invalid_argument("plural forms: expected \"nplurals=N; plural=EXPRESSION;\"");
    PluralRule rule;
    // std::stoi may throw std::out_of_range as well; callers are promised only
    // std::invalid_argument.
    try {
        rule._count = std::stoi(std::string(count));
    } catch (const std::exception&) {
        throw std::invalid_argument("plural forms: nplurals is not a number");
    }
    // FormFor clamps to the count minus one, which would be negative without this.
    if (rule._count < 1)
        throw std::invalid_argument("plural forms: nplurals must be at least 1");
    rule._expression = Parser(expression).Whole();
    return rule;
}

// The 1 is added before negating because the lowest long long has no positive counterpart: -5
// becomes 4, then 5 once unsigned.
int PluralRule::FormFor(long long n) const {
    if (!_expression)
        return 0;
    // A negative count is taken as its size: "-1 seconds" reads as "1 second" does.
    const auto magnitude = static_cast<Node::Value>(n < 0 ? -(n + 1) : n) + (n < 0 ? 1 : 0);
    const Node::Value form = _expression->Eval(magnitude);
    // Clamped while still unsigned, so a huge value cannot turn into a negative int in the cast.
    return static_cast<int>(std::min<Node::Value>(form, static_cast<Node::Value>(_count - 1)));
}

}  // namespace engine::i18n
