/*
 * Turns the demangled C++ name of a type into a dotted one.
 */
#include "core/utils/type_name.hpp"

#include "engine/core/component_types.hpp"

namespace vinto::core::Utils {

std::string FullTypeName(const std::type_info& type) {
    const std::string& cpp = engine::DemangledName(type);
    std::string dotted;
    dotted.reserve(cpp.size());
    for (std::size_t i = 0; i < cpp.size(); ++i) {
        if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
            dotted.push_back('.');
            // Skips the second colon, so "a::b" gives "a.b" rather than "a.:b".
            ++i;
        } else {
            dotted.push_back(cpp[i]);
        }
    }
    return dotted;
}

}  // namespace vinto::core::Utils
