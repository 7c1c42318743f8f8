# What `cmake --install` puts into the prefix, and the Debian package CPack
# makes of it (`cpack -G DEB` in the build folder).
#
# Installed: the launcher and the console into <prefix>/bin, side by side, so
# that the launcher finds the console beside itself; the launcher's desktop
# entry, its icon in the icon theme's folders and its AppStream metadata
# below <prefix>/share. The development programs (adminsim, handover,
# bookmarktool), the tests and the benchmarks are not installed. Nothing is
# written to a user's settings: "/AdminExe/<product>/adminConsolePath" stays
# the administrator's to set.
include(GNUInstallDirs)

# The launcher scans only folders that no other user may change: folders
# the installation makes are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(VARDO_DESKTOP_ID org.example.vardo.vadmin)
set(VARDO_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/vadmin/desktop)
# The sizes scripts/draw-pictures draws the icon at.
set(VARDO_ICON_SIZES 16 24 32 48 64 128 256)

install(TARGETS vadmin postadmin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VARDO_DESKTOP_DIR}/${VARDO_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARDO_DESKTOP_DIR}/${VARDO_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size IN LISTS VARDO_ICON_SIZES)
  install(FILES ${VARDO_DESKTOP_DIR}/icons/${_size}x${_size}/apps/${VARDO_DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()

# The package: the same files below /usr, stripped, with the run-time
# dependencies dpkg-shlibdeps finds for the programs' shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardo-admin)
set(CPACK_PACKAGE_VENDOR "The Vardo developers")
set(CPACK_PACKAGE_CONTACT "The Vardo developers <vardo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Administration console for Vardo Postbay mail servers")
set(CPACK_PACKAGE_DESCRIPTION [[
The launcher vadmin keeps bookmarks of servers, learns a server's product
and version and starts the matching administration console postadmin with
the connection handed over.]])
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.example.org/vardo/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
