#pragma once

#include <string>
#include <typeinfo>

namespace vinto::core::Utils {

/// The dotted full name of a C++ type ("vinto.game.SkinManager"), as shown in messages.
std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace vinto::core::Utils
