# SPDX-License-Identifier: GPL-3.0-or-later
# Install layout, desktop integration, the Windows executable's resources and the .deb.
# Included at the end of the top-level CMakeLists.txt, once every target exists.

set(OSTREL_APP_ID io.github.ostrel.Ostrel)
set(OSTREL_SHORT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# The copyright notice without its sign: "2025-2026 The Ostrel developers".
string(REGEX REPLACE "^© *" "" OSTREL_COPYRIGHT_HOLDERS "${OSTREL_COPYRIGHT}")
# The package's maintainer, with an address. The reserved .invalid domain marks the default as a
# stand-in: a build that is published sets a real address here.
set(OSTREL_PACKAGE_CONTACT "${OSTREL_MAKER} <maintainers@ostrel.invalid>"
    CACHE STRING "Maintainer of the .deb: name <address>")
# Each picture with its double-size version for screens scaled by more than 1.
set(OSTREL_PICTURES
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostrel256.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostrel256@2x.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostreltitle.png
    ${PROJECT_SOURCE_DIR}/resources/pictures/Ostreltitle@2x.png)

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
        # The help text's notice points to the licence's text; Debian has it as GPL-3 in
        # /usr/share/common-licenses, a Windows installation beside the program.
        install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR})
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
    # Manual pages and the changelog are installed compressed, as Debian keeps them.
    find_program(OSTREL_GZIP gzip REQUIRED)
    set(OSTREL_DOC_SOURCES resources/linux/ostrel-report.1.in resources/linux/changelog.in)
    if(TARGET ostrel)
        list(APPEND OSTREL_DOC_SOURCES resources/linux/ostrel.1.in)
    endif()
    set(OSTREL_COMPRESSED_DOCS)
    foreach(source IN LISTS OSTREL_DOC_SOURCES)
        get_filename_component(name ${source} NAME_WLE)
        set(generated ${PROJECT_BINARY_DIR}/generated/${name})
        if(name STREQUAL "ostrel-report.1")
            # Its options and the columns of its tables are written from the tables that
            # ostrel-report --help lists.
            configure_file(${source} ${generated}.in @ONLY)
            add_custom_command(OUTPUT ${generated}
                COMMAND write_manual_page ${generated}.in ${generated}
                DEPENDS write_manual_page ${generated}.in
                VERBATIM)
        else()
            configure_file(${source} ${generated} @ONLY)
        endif()
        # -n leaves the file's name and time out of the archive, so that builds are repeatable.
        add_custom_command(OUTPUT ${generated}.gz
            COMMAND ${OSTREL_GZIP} -9 -n -k -f ${generated}
            DEPENDS ${generated}
            VERBATIM)
        list(APPEND OSTREL_COMPRESSED_DOCS ${generated}.gz)
    endforeach()
    add_custom_target(ostrel_compressed_docs ALL DEPENDS ${OSTREL_COMPRESSED_DOCS})
    set(OSTREL_MAN_PAGES ${OSTREL_COMPRESSED_DOCS})
    list(FILTER OSTREL_MAN_PAGES INCLUDE REGEX "\\.1\\.gz$")
    install(FILES ${OSTREL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

    # The Debian documentation folder: the machine-readable copyright file and the changelog.
    set(OSTREL_DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/ostrel)
    configure_file(resources/linux/copyright.in ${PROJECT_BINARY_DIR}/generated/copyright @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/generated/copyright
                  ${PROJECT_BINARY_DIR}/generated/changelog.gz
            DESTINATION ${OSTREL_DEBIAN_DOC_DIR})
endif()

# The AppStream file keeps a dated release history by hand; its newest entry must be this version.
file(STRINGS resources/linux/${OSTREL_APP_ID}.metainfo.xml OSTREL_NEWEST_RELEASE
     REGEX "<release version=" LIMIT_COUNT 1)
if(NOT OSTREL_NEWEST_RELEASE MATCHES "version=\"${OSTREL_SHORT_VERSION}\"")
    message(FATAL_ERROR "resources/linux/${OSTREL_APP_ID}.metainfo.xml: the newest release is "
                        "not ${OSTREL_SHORT_VERSION}; add a <release> entry for it.")
endif()

# --- Hardening of the installed programs, as Debian builds its own -------------------------------

# Sanitizer and fuzzer builds are left alone: fortified library calls would hide faults from
# the address sanitizer.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND OSTREL_SANITIZER STREQUAL "none"
   AND NOT OSTREL_BUILD_FUZZERS)
    get_property(core_libraries GLOBAL PROPERTY OSTREL_MODEL_COMPARISON_LIBRARIES)
    foreach(hardened ${core_libraries} ostrel_cli ostrel_app ostrel_ui ostrel ostrel-report)
        if(TARGET ${hardened})
            # Fortified calls need the optimiser.
            target_compile_definitions(${hardened} PRIVATE
                $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
        endif()
    endforeach()
    foreach(program ostrel ostrel-report)
        if(TARGET ${program})
            # Every symbol bound at start, then the relocation table made read-only.
            target_link_options(${program} PRIVATE LINKER:-z,relro LINKER:-z,now)
        endif()
    endforeach()
endif()

# A stripped install (the package's) also drops the compiler's notes from the programs.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_OBJCOPY)
    foreach(program ostrel ostrel-report)
        if(TARGET ${program})
            install(CODE "
                if(CMAKE_INSTALL_DO_STRIP)
                    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
                endif()")
        endif()
    endforeach()
endif()

# --- Debian package ------------------------------------------------------------------------------

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME ostrel)
    set(CPACK_PACKAGE_VENDOR "${OSTREL_MAKER}")
    set(CPACK_PACKAGE_CONTACT "${OSTREL_PACKAGE_CONTACT}")
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
    # Lines of the long description stay under 80 characters.
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "Ostrel compares candidate statistical models fitted to the same data by\n"
        "their AIC values. For each model it gives the AIC difference from the best\n"
        "model, the Akaike weight and the evidence ratio of the best model against it,\n"
        "in a report of fixed, blank-padded columns to copy into other documents.\n"
        "An information window explains the method and its limits.\n"
        ".\n"
        "The package holds the desktop program ostrel and the command-line companion\n"
        "ostrel-report, which writes the same report, or a TSV or JSON table.")
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OSTREL_PACKAGE_CONTACT}")
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # dpkg-shlibdeps (dpkg-dev) works out the Qt and C++ runtime packages from the binaries.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_STRIP_FILES ON)
    include(CPack)
endif()
