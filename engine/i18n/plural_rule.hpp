#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::i18n {

/// Which form of a counted text a number takes, as a gettext catalogue's "Plural-Forms" header
/// writes it: "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);". The expression is the C
/// subset gettext allows: n, whole numbers, ! * / % + - < <= > >= == != && || ?: and brackets.
class PluralRule {
  public:
    /// One form for every number (a language without plurals).
    PluralRule();
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;

    /// Parses a header value; throws std::invalid_argument naming what is wrong.
    static PluralRule Parse(std::string_view header);

    [[nodiscard]] int Count() const { return _count; }
    /// The form for `n`, 0 … Count() - 1 (an expression that says more is clamped).
    [[nodiscard]] int FormFor(long long n) const;

    struct Node;

  private:
    int _count = 1;
    std::unique_ptr<Node> _expression;
};

}  // namespace engine::i18n
