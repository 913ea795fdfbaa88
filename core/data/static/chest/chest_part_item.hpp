#pragma once

#include <memory>
#include <string>

#include "core/data/static/chest/item_data.hpp"
#include "engine/expression/expression.hpp"

namespace vinto::core::Data::Static::Chest {

/// One reward entry of a chest. "0" or an empty `WeightFormula` makes it a constant reward,
/// always granted; any other text makes it a random reward weighted by the formula's value.
///
/// The parsed formula (`Expression`: parsed on first use, then kept for the life of the record)
/// belongs to this class and comes with the formula evaluator; records are shared read-only, so
/// it is cached in a mutable member.
struct ChestPartItem : ItemData {
    std::string WeightFormula = "0";

    /// `WeightFormula` is exactly "0" or exactly empty.
    [[nodiscard]] bool IsConstantReward() const;
    /// `WeightFormula` is exactly "1" (a plain weight of one, never a certain win).
    [[nodiscard]] bool IsConstantWeight() const;
    /// "5" for bounds 5 and 5, "1-3" for bounds 1 and 3.
    [[nodiscard]] std::string StringAmount() const;

    /// The parsed `WeightFormula` with its parameters: parsed on the first call (throws
    /// engine::ExpressionError when the text is not a formula), then reused.
    [[nodiscard]] engine::Expression& Expression() const;

    // Cache of the parsed formula. A copy of an entry parses its own.
    struct ParsedFormula {
        ParsedFormula() = default;
        ParsedFormula(const ParsedFormula&) {}
        ParsedFormula& operator=(const ParsedFormula&) {
            formula.reset();
            return *this;
        }
        ParsedFormula(ParsedFormula&&) = default;
        ParsedFormula& operator=(ParsedFormula&&) = default;

        std::unique_ptr<engine::Expression> formula;
    };
    mutable ParsedFormula _expression;
};

}  // namespace vinto::core::Data::Static::Chest
