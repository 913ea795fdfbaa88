# Shared build settings and the helper that turns one source folder into one library.

# Warnings are errors only where we ask for it (CI and scripts/test, through HEXFALL_WERROR=1 in
# the build's environment: cmake/compile-launcher): a user's build must not stop on a warning
# that a newer compiler adds.
add_library(hexfall_warnings INTERFACE)
target_compile_options(hexfall_warnings INTERFACE -Wall -Wextra)
if((CMAKE_UNITY_BUILD OR HEXFALL_UNITY_TESTS) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes the sources a unity unit includes for headers, and a class of a source that holds
  # a member of that source's anonymous namespace is fine in a source, not in a header.
  target_compile_options(hexfall_warnings INTERFACE -Wno-subobject-linkage)
endif()

if(HEXFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# hexfall_module(<target> DIR <folder> [DEPS <targets...>])
# Builds every .cpp below <folder> into a static library. Headers are included from the
# repository root ("engine/core/object.hpp"), so the folder names show in every #include.
function(hexfall_module target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE hexfall_warnings)
endfunction()
