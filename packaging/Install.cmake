# Installing like any Linux program (cmake --install, or the .deb that CPack builds):
# the two programs in bin/, a menu entry and its icon in share/, a systemd user unit for
# headless play in lib/systemd/user/.
set(packaging ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS quillmoor quillmoor-sim RUNTIME DESTINATION bin)
install(FILES ${packaging}/quillmoor.desktop DESTINATION share/applications)
install(FILES ${packaging}/quillmoor.svg DESTINATION share/icons/hicolor/scalable/apps)
# The unit names the program by its installed path, which is known only when installing
# (cmake --install --prefix, or the package's /usr).
install(CODE "
  set(QUILLMOOR_BINDIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
  configure_file(\"${packaging}/quillmoor.service.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/quillmoor.service\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/quillmoor.service\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plays a Three Kingdoms browser strategy game unattended for many accounts")
set(CPACK_PACKAGE_CONTACT "Quillmoor developers <quillmoor@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# Depends: the packages of the libraries the programs link (dpkg-shlibdeps), and what they
# load at run time: the window system plugins, and the CA certificates TLS is verified with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
include(CPack)

if(QUILLMOOR_TESTS)
  add_test(NAME install COMMAND ${packaging}/check-install.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/install-check)
  set_tests_properties(install PROPERTIES TIMEOUT 300)
endif()
