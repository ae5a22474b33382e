# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout, desktop integration, the Windows executable's resources and the .deb.
# Included at the end of the top-level CMakeLists.txt, once every target exists.

set(OSTREL_APP_ID io.github.ostrel.Ostrel)
set(OSTREL_SHORT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(OSTREL_PICTURES
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostrel256.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostreltitle.png)

# --- Windows: Ostrel.exe's manifest, version block and icon group -------------------------------

# A double quote inside a resource-script string is written twice.
function(ostrel_rc_string out text)
    string(REPLACE "\"" "\"\"" quoted "${text}")
    set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

if(WIN32)
    ostrel_rc_string(OSTREL_RC_MAKER "${OSTREL_MAKER}")
    ostrel_rc_string(OSTREL_RC_COPYRIGHT "${OSTREL_COPYRIGHT}")
    set(OSTREL_RC_ICON ${PROJECT_SOURCE_DIR}/resources/icons/ostrel.ico)
    set(OSTREL_RC_MANIFEST ${PROJECT_BINARY_DIR}/generated/ostrel.manifest)
    set(OSTREL_RC_SCRIPT ${PROJECT_BINARY_DIR}/generated/ostrel.rc)
    configure_file(resources/windows/ostrel.manifest.in ${OSTREL_RC_MANIFEST} @ONLY)
    configure_file(resources/windows/ostrel.rc.in ${OSTREL_RC_SCRIPT} @ONLY)

    # The resources describe Ostrel.exe. A build without the desktop program (the cross build
    # that checks them) lends them to ostrel-report.exe instead, so that they can still be read
    # back from a real executable; ostrel-report.exe keeps none of them otherwise.
    if(TARGET ostrel)
        set(OSTREL_RC_TARGET ostrel)
        set_target_properties(ostrel PROPERTIES OUTPUT_NAME Ostrel)
    else()
        set(OSTREL_RC_TARGET ostrel-report)
    endif()
    target_sources(${OSTREL_RC_TARGET} PRIVATE ${OSTREL_RC_SCRIPT})
    # The resource compiler does not report the files it embeds as dependencies.
    set_source_files_properties(${OSTREL_RC_SCRIPT} TARGET_DIRECTORY ${OSTREL_RC_TARGET}
        PROPERTIES OBJECT_DEPENDS "${OSTREL_RC_ICON};${OSTREL_RC_MANIFEST}")

    if(MSVC)
        # The manifest comes from the resource script; a second one from the linker would clash.
        target_link_options(${OSTREL_RC_TARGET} PRIVATE /MANIFEST:NO)
    endif()
    if(MINGW)
        # The header names Windows 6.0 as the minimum; MinGW's linker defaults are older.
        foreach(windows_target ostrel ostrel-report)
            if(TARGET ${windows_target})
                target_link_options(${windows_target} PRIVATE
                    LINKER:--major-os-version,6,--minor-os-version,0
                    LINKER:--major-subsystem-version,6,--minor-subsystem-version,0)
            endif()
        endforeach()
    endif()
endif()

# --- Install layout ------------------------------------------------------------------------------

if(TARGET ostrel)
    install(TARGETS ostrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The program looks for its pictures beside itself and in ../share/ostrel; Windows keeps
    # them beside Ostrel.exe.
    if(WIN32)
        install(FILES ${OSTREL_PICTURES} DESTINATION ${CMAKE_INSTALL_BINDIR})
    else()
        install(FILES ${OSTREL_PICTURES} DESTINATION ${CMAKE_INSTALL_DATADIR}/ostrel)
    endif()
endif()

if(UNIX AND NOT APPLE)
    if(TARGET ostrel)
        install(FILES resources/linux/${OSTREL_APP_ID}.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        install(FILES resources/linux/${OSTREL_APP_ID}.metainfo.xml
                DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
        install(DIRECTORY resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
                FILES_MATCHING PATTERN "${OSTREL_APP_ID}.png")
    endif()
    set(OSTREL_MAN_PAGE ${PROJECT_BINARY_DIR}/generated/ostrel-report.1)
    configure_file(resources/linux/ostrel-report.1.in ${OSTREL_MAN_PAGE} @ONLY)
    install(FILES ${OSTREL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The AppStream file keeps a dated release history by hand; its newest entry must be this version.
file(STRINGS resources/linux/${OSTREL_APP_ID}.metainfo.xml OSTREL_NEWEST_RELEASE
     REGEX "<release version=" LIMIT_COUNT 1)
if(NOT OSTREL_NEWEST_RELEASE MATCHES "version=\"${OSTREL_SHORT_VERSION}\"")
    message(FATAL_ERROR "resources/linux/${OSTREL_APP_ID}.metainfo.xml: the newest release is "
                        "not ${OSTREL_SHORT_VERSION}; add a <release> entry for it.")
endif()

# --- Debian package ------------------------------------------------------------------------------

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME ostrel)
    set(CPACK_PACKAGE_VENDOR "${OSTREL_MAKER}")
    set(CPACK_PACKAGE_CONTACT "${OSTREL_MAKER}")
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "Ostrel compares candidate statistical models by their AIC values: for each model it "
        "gives the AIC difference from the best model, the Akaike weight and the evidence ratio. "
        "The package holds the desktop program ostrel and the command-line companion "
        "ostrel-report.")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTREL_MAKER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # dpkg-shlibdeps (dpkg-dev) works out the Qt and C++ runtime packages from the binaries.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
endif()
