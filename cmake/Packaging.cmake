# The installed program and its Debian package (cpack -G DEB in the build folder): the program and its tools, the
# layout files a clinic's folder may copy and change, a desktop entry with its icon. Libraries come from the
# shared-library dependencies dpkg-shlibdeps finds; the Korean fonts, Qt's platform plugins and the Korean
# translation of Qt's own dialogs are named here, since nothing links them.
include(GNUInstallDirs)

install(TARGETS qamchart qamdb qamdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ss_tab/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qamchart/ss_tab
        FILES_MATCHING PATTERN "*.ss2")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qamchart)

set(CPACK_PACKAGE_NAME qamchart)
set(CPACK_PACKAGE_VENDOR "QamChart")
set(CPACK_PACKAGE_CONTACT "QamChart developers <qamchart@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Medical certificates for a Korean clinic")
set(CPACK_PACKAGE_DESCRIPTION "Receptionists and doctors issue diagnosis, injury, death, birth, referral, English \
and vaccination certificates, find patients and keep the clinic's code tables; SQLite files on one workstation, a \
PostgreSQL server for several.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")

# Scheduled backups: a systemd timer that runs "qamdb backup --scheduled" daily. It is installed, not enabled: the
# clinic's administrator names the backup folder in /etc/qamchart/qamchart.conf and enables the timer. A server
# clinic's backup needs pg_dump.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/qamchart-backup.service ${PROJECT_SOURCE_DIR}/packaging/qamchart-backup.timer
        DESTINATION lib/systemd/system)
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", postgresql-client")

include(CPack)
