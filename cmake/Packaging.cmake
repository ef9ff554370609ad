# Desktop integration and the Debian package.
#
# cmake --install puts the program's desktop entry, its MIME types and its icons
# into the standard places below the prefix, so an installed copy opens .tesl,
# .gtb and .myt files and tesl:// links system-wide. The desktop entry and the
# MIME package are templates in dist/linux, shared with the per-user
# associations the program writes itself.
#
# cpack -G DEB makes the package "tessel" from the same install rules.

set(TESSEL_DIST_DIR ${PROJECT_SOURCE_DIR}/dist/linux)

# The installed entry starts the program by its name: the package puts it on PATH.
set(TESSEL_EXEC tessel)
configure_file(${TESSEL_DIST_DIR}/tessel.desktop.in ${CMAKE_BINARY_DIR}/dist/tessel.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/tessel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TESSEL_DIST_DIR}/tessel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME tessel.xml)

# Icons: the team file pictures that tessel-datagen draws for design.dll
# (601 to 603 at 16 pixels, 611 to 613 at 32, in the order .tesl, .gtb, .myt);
# the program's own icon is the .tesl picture.
set(pictures ${TESSEL_GENERATED_DATA_DIR}/design/PNG)
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size_and_base IN ITEMS 16:601 32:611)
  string(REPLACE ":" ";" size_and_base ${size_and_base})
  list(GET size_and_base 0 size)
  list(GET size_and_base 1 base)
  set(offset 0)
  foreach(type IN ITEMS team teambuilder myteammanager)
    math(EXPR id "${base} + ${offset}")
    install(FILES ${pictures}/${id}.png DESTINATION ${hicolor}/${size}x${size}/mimetypes
      RENAME application-x-tessel-${type}.png)
    math(EXPR offset "${offset} + 1")
  endforeach()
  install(FILES ${pictures}/${base}.png DESTINATION ${hicolor}/${size}x${size}/apps RENAME tessel.png)
endforeach()

# The Debian package.
set(CPACK_PACKAGE_NAME tessel)
set(CPACK_PACKAGE_VENDOR "Tessel")
set(CPACK_PACKAGE_CONTACT "Tessel developers <tessel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Guild Wars skill templates, equipment templates and team builds")
set(CPACK_PACKAGE_DESCRIPTION "Creates, opens, edits, organises and shares skill templates, \
equipment templates and team builds for Guild Wars, and reads and writes the files of Team Builder \
and MyTeammanager.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs without their debugging information.
set(CPACK_STRIP_FILES ON)
find_program(TESSEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TESSEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # The Debian 12 runtime packages of what the programs link.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6dbus6 (>= 6.4), libqt6keychain1, libcurl4, libstdc++6, libc6")
endif()
# Without a platform plugin the program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager, xdg-utils")
foreach(script IN ITEMS postinst postrm)
  configure_file(${TESSEL_DIST_DIR}/debian/${script}.in ${CMAKE_BINARY_DIR}/dist/debian/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/dist/debian/postinst ${CMAKE_BINARY_DIR}/dist/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
