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
# Physics. The plain find module: Bullet's own CONFIG package has a broken include path.
find_package(Bullet MODULE REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
# Sounds and music.
find_package(SDL2_mixer REQUIRED)
# Chest weight formulas.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
# Rendering: OpenGL entry points through libepoxy, PNG for textures and screenshots.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(PNG REQUIRED)
# GIF capture: the encoder of the shared replays.
find_package(GIF 5 REQUIRED)
# Play over the network: UDP with ENet's reliable and unreliable channels.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
# Replay files: the CRC-32 that tells an intact recording from a damaged one.
find_package(ZLIB REQUIRED)
