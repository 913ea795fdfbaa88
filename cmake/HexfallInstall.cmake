# What `cmake --install` puts where, laid out as the Filesystem Hierarchy Standard expects, and
# the Debian package CPack makes from it. The program finds share/hexfall beside its bin/, so a
# prefix moved as a whole still runs.

set(HEXFALL_APP_ID io.hexfall.Hexfall)

install(TARGETS hexfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${HEXFALL_ASSET_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/hexfall)
# The translations sit beside assets/ in the source tree and inside share/hexfall once installed.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/po/" DESTINATION ${CMAKE_INSTALL_DATADIR}/hexfall/po
  FILES_MATCHING PATTERN "*.po")

install(FILES "${CMAKE_SOURCE_DIR}/data/${HEXFALL_APP_ID}.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${CMAKE_SOURCE_DIR}/data/${HEXFALL_APP_ID}.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${CMAKE_SOURCE_DIR}/data/icons/hexfall.svg"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${CMAKE_SOURCE_DIR}/data/icons/hexfall-${size}.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME hexfall.png)
endforeach()

# The manual page is the --help text, turned into roff by help2man after each link.
find_program(HEXFALL_HELP2MAN help2man)
if(HEXFALL_HELP2MAN)
  set(man_page "${CMAKE_BINARY_DIR}/hexfall.6")
  add_custom_command(OUTPUT "${man_page}"
    COMMAND "${HEXFALL_HELP2MAN}" --no-info --section=6 "--name=${CMAKE_PROJECT_DESCRIPTION}"
            --version-string=${PROJECT_VERSION} --output=${man_page} $<TARGET_FILE:hexfall>
    DEPENDS hexfall
    COMMENT "Writing the manual page from hexfall --help"
    VERBATIM)
  add_custom_target(hexfall_man ALL DEPENDS "${man_page}")
  install(FILES "${man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: the install has no manual page (scripts/bootstrap installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hexfall)
set(CPACK_PACKAGE_VENDOR "The Hexfall developers")
set(CPACK_PACKAGE_CONTACT "The Hexfall developers <hexfall@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links, with the versions they were built against, come from
# dpkg-shlibdeps; OpenGL is loaded at run time (libepoxy, SDL), so it is named here. The font and
# sounds travel in share/hexfall. xdg-open opens the privacy pages and the GIF folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
