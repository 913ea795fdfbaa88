// Chest weight formulas: any text either fails to parse with ExpressionError or evaluates.
// The first eight bytes, when there are more, give the TRIES and GOODS parameters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/random.hpp"
#include "engine/expression/expression.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t tries = 0;
    std::int32_t goods = 0;
    if (size > 8) {
        std::memcpy(&tries, data, 4);
        std::memcpy(&goods, data + 4, 4);
        data += 8;
        size -= 8;
    }
    engine::Random random(size);
    try {
        engine::Expression expression(std::string(reinterpret_cast<const char*>(data), size));
        expression.SetParameter("TRIES", tries);
        expression.SetParameter("GOODS", goods);
        for (int i = 0; i < 3; ++i)
            (void)expression.Evaluate(random);
    } catch (const engine::ExpressionError&) {
    }
    return 0;
}
