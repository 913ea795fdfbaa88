/*
 * Classifies a chest reward by the text of its weight formula, formats its amount range and parses
 * the formula on demand.
 */
#include "core/data/static/chest/chest_part_item.hpp"

namespace vinto::core::Data::Static::Chest {

bool ChestPartItem::IsConstantReward() const {
    // The text is compared, not its value: "0.0" does not count as constant.
    return WeightFormula == "0" || WeightFormula.empty();
}

bool ChestPartItem::IsConstantWeight() const {
    return WeightFormula == "1";
}

std::string ChestPartItem::StringAmount() const {
    if (MinAmount == MaxAmount)
        return std::to_string(MinAmount);
    return std::to_string(MinAmount) + "-" + std::to_string(MaxAmount);
}

engine::Expression& ChestPartItem::Expression() const {
    // If parsing throws, the cache stays empty and the next call tries again.
    if (!_expression.formula)
        _expression.formula = std::make_unique<engine::Expression>(WeightFormula);
    return *_expression.formula;
}

}  // namespace vinto::core::Data::Static::Chest
