# Installation and the Debian package.
#
# Everything lands below the install prefix, which stands for the root of the target
# system: the program folder opt/rt593 holds the four programs and, beside them, what
# they look for in their own folder ("pager.dat", "default.tbl", "rt593.conf", the
# setup-disk folder "data" and installer "csins.dat"); usr/bin holds links to them, so
# they start from the PATH (they find their folder through the link); usr/share holds
# the desktop entries and the icon.
#
#   cmake --install build                       onto this system (prefix "/")
#   cmake --install build --prefix /tmp/root    into a staging tree
#   cmake --build build --target package        the .deb in build/package
#   cmake --build build --target installer      the setup-disk installer bin/csins.dat

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Root of the installed tree" FORCE)
endif()

set(RT593_PROGRAM_DIR "opt/rt593")
set(rt593_programs rt593 rt593-lpt rt593-cli rt593-boardsim)

install(TARGETS ${rt593_programs} RUNTIME DESTINATION ${RT593_PROGRAM_DIR})
# Relative links: they lead to the program folder of the same tree, on the target
# system and in a staging tree or an unpacked package alike.
foreach(program IN LISTS rt593_programs)
  install(CODE "
    set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/usr/bin\")
    file(MAKE_DIRECTORY \"\${link_dir}\")
    message(STATUS \"Installing: \${link_dir}/${program} -> ../../${RT593_PROGRAM_DIR}/${program}\")
    file(CREATE_LINK \"../../${RT593_PROGRAM_DIR}/${program}\" \"\${link_dir}/${program}\" SYMBOLIC)
  ")
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/rt593.desktop ${CMAKE_CURRENT_LIST_DIR}/rt593-lpt.desktop
        DESTINATION usr/share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/rt593.svg DESTINATION usr/share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rt593)
set(CPACK_PACKAGE_VENDOR "Norvale")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "RT593 programmer maintainers <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the Norvale RT593 alphanumeric pager")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Reads, edits, writes and verifies the configuration of RT593 pagers through a USB "
  "or parallel-port programmer board, keeps configurations in table files and makes "
  "setup disks for restricted users. Includes the command-line tool rt593-cli and "
  "rt593-boardsim, a simulated programmer board on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

add_custom_target(installer
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make-installer.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/csins.dat
  DEPENDS ${rt593_programs}
  COMMENT "Making the setup-disk installer bin/csins.dat"
  VERBATIM USES_TERMINAL)
