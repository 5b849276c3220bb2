# Installation and the Debian package.
#
# The programs install as Debian expects: usr/bin (the four programs), usr/lib/rt593
# (the setup-disk installer "csins.dat"), usr/share (desktop entries, icon, man pages,
# copyright and changelog). An installed program keeps the machine's files in
# /etc/rt593 and each user's files in the user's data folder (src/files/file_places.h).
#
#   cmake --build build --target deb            the .deb in build/package, setup-disk
#                                               installer included (needs help2man)
#   cmake --build build --target installer      the setup-disk installer bin/csins.dat
#   DESTDIR=/tmp/root cmake --install build     into a staging tree
#
# The package of a release comes from a Release build (README, "Install"): the
# hardening flags of the top-level CMakeLists.txt apply there.

# Build trees configured for the earlier layout below "/" move to /usr.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/")
  set(CMAKE_INSTALL_PREFIX "/usr" CACHE PATH "Where the programs install" FORCE)
endif()
# The folders below the prefix, as Debian has them (fixed: the programs look for
# lib/rt593 and etc/rt593 beside their bin folder, file_places.h).
set(rt593_bin_dir bin)
set(rt593_share_dir share)

set(rt593_programs rt593 rt593-lpt rt593-cli rt593-boardsim)
set(rt593_doc_dir ${rt593_share_dir}/doc/rt593)
set(rt593_generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${rt593_generated})

# The package version: the model's version, then the number of commits, so that every
# build of main is newer than the one before. The window keeps showing the model's
# version ("V1.09").
set(RT593_PACKAGE_VERSION "" CACHE STRING "Version of the package (default: project version + commit count)")
set(rt593_commit_count 0)
set(rt593_commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE rt593_count OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rt593_git_status
                  ERROR_QUIET)
  if(rt593_git_status EQUAL 0 AND rt593_count MATCHES "^[0-9]+$")
    set(rt593_commit_count ${rt593_count})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE rt593_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  # A new commit changes the version: configure again when HEAD moves.
  foreach(head_file HEAD logs/HEAD)
    if(EXISTS ${PROJECT_SOURCE_DIR}/.git/${head_file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.git/${head_file})
    endif()
  endforeach()
endif()
if(RT593_PACKAGE_VERSION)
  set(rt593_version ${RT593_PACKAGE_VERSION})
else()
  set(rt593_version "${PROJECT_VERSION}.${rt593_commit_count}")
endif()
set(RT593_MAINTAINER "RT593 programmer maintainers <maintainers@users.noreply.c-seed-dba91de9.example>"
    CACHE STRING "Maintainer field of the package and its changelog")

install(TARGETS ${rt593_programs} RUNTIME DESTINATION ${rt593_bin_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/rt593.desktop ${CMAKE_CURRENT_LIST_DIR}/rt593-lpt.desktop
        DESTINATION ${rt593_share_dir}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/rt593.svg DESTINATION ${rt593_share_dir}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${rt593_doc_dir})

# The changelog, compressed as Debian wants it (no name, no time stamp in the header).
# Its date is the commit's, so that two builds of one commit make the same file.
string(TIMESTAMP rt593_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd --date=rfc2822 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE rt593_commit_date OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rt593_git_status
                  ERROR_QUIET)
  if(rt593_git_status EQUAL 0 AND rt593_commit_date)
    set(rt593_changelog_date "${rt593_commit_date}")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${rt593_generated}/changelog @ONLY)
add_custom_command(OUTPUT ${rt593_generated}/changelog.gz
  COMMAND gzip -9 -n -c ${rt593_generated}/changelog > ${rt593_generated}/changelog.gz
  DEPENDS ${rt593_generated}/changelog VERBATIM)

# Man pages from the programs' own --help (help2man), when help2man is there.
find_program(RT593_HELP2MAN help2man)
set(rt593_man_pages)
if(RT593_HELP2MAN)
  set(rt593_man_name_rt593 "pager programmer for the RT593 (USB board)")
  set(rt593_man_name_rt593-lpt "pager programmer for the RT593 (parallel-port board)")
  set(rt593_man_name_rt593-cli "read, edit, write and verify RT593 pagers from the command line")
  set(rt593_man_name_rt593-boardsim "simulated RT593 programmer board on a pseudo-terminal")
  foreach(program IN LISTS rt593_programs)
    set(page ${rt593_generated}/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${RT593_HELP2MAN} --no-info --no-discard-stderr --section=1 --version-string=${PROJECT_VERSION}
              --name=${rt593_man_name_${program}}
              --include=${CMAKE_CURRENT_LIST_DIR}/man-common.h2m
              --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9 -n -f ${page}
      DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/man-common.h2m
      COMMENT "Man page of ${program}" VERBATIM)
    list(APPEND rt593_man_pages ${page}.gz)
  endforeach()
endif()
add_custom_target(rt593_docs ALL DEPENDS ${rt593_generated}/changelog.gz ${rt593_man_pages})
install(FILES ${rt593_generated}/changelog.gz DESTINATION ${rt593_doc_dir})
if(rt593_man_pages)
  install(FILES ${rt593_man_pages} DESTINATION ${rt593_share_dir}/man/man1)
endif()

# The setup-disk installer is made from a package of this very tree; that inner
# package cannot carry the installer itself (it would have to hold itself), so it is
# built with RT593_WITHOUT_INSTALLER set and a machine installed from a setup disk
# makes no setup disks of its own.
install(CODE "
  set(rt593_installer \"${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/csins.dat\")
  if(NOT DEFINED ENV{RT593_WITHOUT_INSTALLER} AND EXISTS \"\${rt593_installer}\")
    file(INSTALL \"\${rt593_installer}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/rt593\"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rt593)
set(CPACK_PACKAGE_VENDOR "Norvale")
set(CPACK_PACKAGE_VERSION ${rt593_version})
set(CPACK_PACKAGE_CONTACT "${RT593_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RT593_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the Norvale RT593 alphanumeric pager")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Reads, edits, writes and verifies the configuration of RT593 pagers through\n"
  "a USB or parallel-port programmer board, keeps configurations in table files\n"
  "and makes setup disks for restricted users. Includes the command-line tool\n"
  "rt593-cli and rt593-boardsim, a simulated programmer board on a\n"
  "pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

add_custom_target(installer
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make-installer.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/csins.dat
  DEPENDS ${rt593_programs} rt593_docs
  COMMENT "Making the setup-disk installer bin/csins.dat"
  VERBATIM USES_TERMINAL)

# The package a dealer installs: the installer first, then the package that carries it.
add_custom_target(deb
  COMMAND cpack --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -G DEB -B ${CMAKE_BINARY_DIR}/package
  DEPENDS installer
  COMMENT "Making the Debian package in package/"
  VERBATIM USES_TERMINAL)
