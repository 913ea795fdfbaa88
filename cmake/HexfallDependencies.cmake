# Every library comes from Debian packages installed by scripts/bootstrap.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(HEXFALL_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# Chest weight formulas.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
