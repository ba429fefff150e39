# The installed program and its Debian package (scripts/package.sh): the program and its tools, the layout files a
# clinic's folder may copy and change (and qamsheet to draw them), manual pages, a desktop entry with its icon,
# the copyright and the Debian changelog. Libraries come from the shared-library dependencies dpkg-shlibdeps
# finds; the Korean fonts, Qt's platform plugins and the Korean translation of Qt's own dialogs are named here,
# since nothing links them.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QAM_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)
set(QAM_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qamchart)

# The Debian revision is the newest entry's in the changelog, whose upstream part must be the project's version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian QAM_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT QAM_CHANGELOG_HEAD MATCHES "^qamchart \\(([^)-]+)-([^)]+)\\)")
    message(FATAL_ERROR "packaging/changelog.Debian does not start with \"qamchart (VERSION-REVISION)\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(WARNING "packaging/changelog.Debian's newest entry is for ${CMAKE_MATCH_1}, the project is "
                    "${PROJECT_VERSION}: add an entry before packaging")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

# Files the build makes for the package (compressed documents, icons), each installed where Debian wants it.
function(qam_package_file output destination)
    install(FILES ${output} DESTINATION ${destination})
    set_property(GLOBAL APPEND PROPERTY QAM_PACKAGE_FILES ${output})
endfunction()

# Documents Debian wants compressed. gzip -9n leaves out the file's name and time, so two builds give the same bytes.
function(qam_gzipped source folder destination)
    get_filename_component(name ${source} NAME)
    file(MAKE_DIRECTORY ${QAM_PACKAGE_FILES}/${folder})
    set(copy ${QAM_PACKAGE_FILES}/${folder}/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                       COMMAND gzip -9nf ${copy}
                       DEPENDS ${source} VERBATIM)
    qam_package_file(${copy}.gz ${destination})
endfunction()

qam_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian doc ${QAM_DOC_DIR})
foreach(program qamchart qamdb qamdemo qamsheet)
    qam_gzipped(${PROJECT_SOURCE_DIR}/packaging/man/${program}.1 man ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The icon at the sizes desktops look for, drawn from the SVG.
find_program(QAM_RSVG_CONVERT rsvg-convert)
if(QAM_RSVG_CONVERT)
    foreach(size 16 32 48 64 128 256)
        set(icon ${QAM_PACKAGE_FILES}/icons/${size}/qamchart.png)
        file(MAKE_DIRECTORY ${QAM_PACKAGE_FILES}/icons/${size})
        add_custom_command(OUTPUT ${icon}
                           COMMAND ${QAM_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                                   ${PROJECT_SOURCE_DIR}/packaging/qamchart.svg
                           DEPENDS ${PROJECT_SOURCE_DIR}/packaging/qamchart.svg VERBATIM)
        qam_package_file(${icon} ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
elseif(QAM_DEBIAN_HARDENING)
    message(FATAL_ERROR "The package's icons are drawn with rsvg-convert (Debian package librsvg2-bin)")
else()
    message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()
get_property(package_files GLOBAL PROPERTY QAM_PACKAGE_FILES)
add_custom_target(qam_package_files ALL DEPENDS ${package_files})

install(TARGETS qamchart qamdb qamdemo qamsheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips: the compiler's .comment section goes too.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program qamchart qamdb qamdemo qamsheet)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ss_tab/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qamchart/ss_tab
        FILES_MATCHING PATTERN "*.ss2")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${QAM_DOC_DIR})
# The package is not uploaded to Debian, so its first changelog entry closes no request-for-packaging bug.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME qamchart)

set(CPACK_PACKAGE_NAME qamchart)
set(CPACK_PACKAGE_VENDOR "QamChart")
# A placeholder until the team has a real address: lintian refuses one on localhost.
set(CPACK_PACKAGE_CONTACT "QamChart developers <qamchart@qamchart.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Medical certificates for a Korean clinic")
# Lines as the package shows them (at most 80 characters; an empty line separates paragraphs).
set(CPACK_PACKAGE_DESCRIPTION [[
QamChart is a Korean clinic's certificate program. Receptionists and doctors
issue diagnosis, injury, death, birth, referral, English and vaccination
certificates on the official forms, find patients and keep the clinic's code
tables (diseases, fee items, insurers, post codes, holidays). Every printed
certificate is first kept as a PDF whose hash is recorded; qamdb checks them.

One workstation keeps the clinic's databases as SQLite files; several share a
PostgreSQL server, onto which qamdb copies a clinic. qamdemo creates a
fictitious demo clinic to try the program on, and qamsheet draws the layout
files of the printed forms as PDF.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The post-installation script makes the group the clinic's accounts share the patient data through.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, fonts-nanum, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")

# Scheduled backups: a systemd timer that runs "qamdb backup --scheduled" daily. It is installed, not enabled: the
# clinic's administrator names the backup folder in /etc/qamchart/qamchart.conf and enables the timer. A server
# clinic's backup needs pg_dump.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart-backup.service ${PROJECT_SOURCE_DIR}/packaging/qamchart-backup.timer
        DESTINATION lib/systemd/system)
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", postgresql-client")

include(CPack)
