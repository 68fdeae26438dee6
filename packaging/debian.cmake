# The two Debian packages: kelvadrin-shift, the tool without Qt, and kelvadrin,
# the window, which recommends the tool. Each install rule names its package
# (component); the programs' own rules take theirs from the top CMakeLists.
set(man_dir ${CMAKE_INSTALL_MANDIR}/man1)

# Manual pages and changelogs are installed compressed, as Debian's are, and
# without a time in the gzip header.
function(kelvadrin_gzip file)
    add_custom_command(OUTPUT ${out}/${file}.gz
        COMMAND gzip -9 --no-name --keep --force ${out}/${file}
        DEPENDS ${out}/${file}
        VERBATIM)
endfunction()

# Stripped as Debian strips: no symbols, no .comment or .note section.
function(kelvadrin_strip program component)
    install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                      --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT ${component})
endfunction()

# Debian's changelog names the version; the changes are in the history.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(changelog.in ${out}/changelog @ONLY)
kelvadrin_gzip(changelog)

# Debian's copyright file: the licence's text, each line indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" permission_start)
string(SUBSTRING "${license}" ${permission_start} -1 license_text)
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
string(REGEX REPLACE "^Copyright \\([cC]\\) " "" copyright_holders "${KELVADRIN_COPYRIGHT}")
configure_file(copyright.in ${out}/copyright @ONLY)

set(made)
set(packages kelvadrin-shift)
if(TARGET kelvadrin)
    list(APPEND packages kelvadrin)
endif()
foreach(package ${packages})
    if(package STREQUAL kelvadrin)
        set(component window)
    else()
        set(component tool)
    endif()
    configure_file(${package}.1.in ${out}/${package}.1 @ONLY)
    kelvadrin_gzip(${package}.1)
    list(APPEND made ${out}/${package}.1.gz)
    install(FILES ${out}/${package}.1.gz DESTINATION ${man_dir} COMPONENT ${component})
    install(FILES ${out}/changelog.gz ${out}/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    kelvadrin_strip(${package} ${component})
endforeach()

if(TARGET kelvadrin)
    set(share ${CMAKE_INSTALL_DATADIR})
    install(FILES kelvadrin.desktop DESTINATION ${share}/applications COMPONENT window)
    install(FILES kelvadrin-mime.xml DESTINATION ${share}/mime/packages RENAME kelvadrin.xml COMPONENT window)
    # Software centres know a program by a reverse domain name, a placeholder
    # until the project has a domain of its own.
    set(KELVADRIN_APP_ID "org.example.kelvadrin" CACHE STRING "The window's AppStream id")
    # They fetch its screenshots (the README's docs/window.png and
    # docs/map-window.png) from where the project publishes them, a placeholder too.
    set(KELVADRIN_SCREENSHOTS_URL "https://kelvadrin.example.org/screenshots" CACHE STRING
        "Where window.png and map-window.png are published, for the AppStream data")
    set(metainfo ${out}/${KELVADRIN_APP_ID}.metainfo.xml)
    configure_file(kelvadrin.metainfo.xml.in ${metainfo} @ONLY)
    install(FILES ${metainfo} DESTINATION ${share}/metainfo COMPONENT window)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES icons/kelvadrin-${size}.png RENAME kelvadrin.png
                DESTINATION ${share}/icons/hicolor/${size}x${size}/apps COMPONENT window)
    endforeach()
    install(FILES icons/kelvadrin.svg DESTINATION ${share}/icons/hicolor/scalable/apps COMPONENT window)
    # The README, for what the window and the tool do.
    configure_file(${PROJECT_SOURCE_DIR}/README.md ${out}/README.md COPYONLY)
    kelvadrin_gzip(README.md)
    list(APPEND made ${out}/README.md.gz)
    install(FILES ${out}/README.md.gz DESTINATION ${share}/doc/kelvadrin COMPONENT window)
endif()
add_custom_target(kelvadrin_compressed ALL DEPENDS ${made} ${out}/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool)
if(TARGET kelvadrin)
    list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVADRIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME kelvadrin-shift)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "moves the objects that object scripts place, from a terminal
kelvadrin-shift shifts every Object.absolutePosition line of object scripts
(.con files) by three offsets and keeps the rest of each script byte for byte,
for many files at once, from a terminal or a build script. It can move only
what stands within an area, and a whole map with its playable area and sounds.")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME kelvadrin)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION graphics)
# Each description's first line is its package's summary.
# The window needs a display plugin, which Qt only recommends.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS kelvadrin-shift)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "moves the objects that object scripts place, in a window
Kelvadrin shifts every Object.absolutePosition line of an object script (a .con
file) by three offsets and keeps the rest of the script byte for byte. The
window loads a script, shifts it and saves the result; it can move only what
stands within an area, and a whole map with its playable area and sounds.")
include(CPack)
