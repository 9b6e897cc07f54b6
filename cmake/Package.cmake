# `cmake --build build --target package` makes qz7-tools_VERSION_ARCH.deb for Debian: the programs
# in /usr/bin, their read-only files in /usr/share/qz7 (whose file `installed` tells the programs
# they run installed and keep their stores in the user's data folder), desktop entries, icons, the
# alerter's autostart entry and the qz7 man page.
include(GNUInstallDirs)

set(QZ7_PACKAGE_PROGRAMS qz7 QZ7DataTool QZ7Alerter)
if(QZ7_BUILD_DASHBOARD)
  list(APPEND QZ7_PACKAGE_PROGRAMS QZ7BI)
endif()
install(TARGETS ${QZ7_PACKAGE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(QZ7_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${QZ7_PACKAGING}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/qz7)
if(QZ7_BUILD_DASHBOARD)
  # The player page, Ruffle (put there by scripts/setup) and the chart documents.
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/player ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Support
          DESTINATION ${CMAKE_INSTALL_DATADIR}/qz7)
  install(FILES ${QZ7_PACKAGING}/qz7-bi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${QZ7_PACKAGING}/qz7-bi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
install(FILES ${QZ7_PACKAGING}/qz7-datatool.desktop ${QZ7_PACKAGING}/qz7-alerter.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QZ7_PACKAGING}/qz7-datatool.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/alerter/icons/imgIcon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME qz7-alerter.png)
install(FILES ${QZ7_PACKAGING}/qz7-alerter-autostart.desktop DESTINATION /etc/xdg/autostart RENAME qz7-alerter.desktop)

# The man page and the changelog, compressed the way Debian wants them (no name, no time stamp).
set(QZ7_PACKAGE_BUILD ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${QZ7_PACKAGE_BUILD}/qz7.1.gz ${QZ7_PACKAGE_BUILD}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QZ7_PACKAGE_BUILD}
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${QZ7_PACKAGING}/qz7.1 ${QZ7_PACKAGE_BUILD}/qz7.1.gz
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${QZ7_PACKAGING}/changelog ${QZ7_PACKAGE_BUILD}/changelog.gz
  DEPENDS ${QZ7_PACKAGING}/qz7.1 ${QZ7_PACKAGING}/changelog
  VERBATIM)
add_custom_target(qz7_package_docs ALL DEPENDS ${QZ7_PACKAGE_BUILD}/qz7.1.gz ${QZ7_PACKAGE_BUILD}/changelog.gz)
install(FILES ${QZ7_PACKAGE_BUILD}/qz7.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QZ7_PACKAGING}/copyright ${QZ7_PACKAGE_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qz7-tools)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qz7-tools)
set(CPACK_PACKAGE_VERSION
    ${QZ7_DATATOOL_VERSION_MAJOR}.${QZ7_DATATOOL_VERSION_MINOR}.${QZ7_DATATOOL_VERSION_REVISION})
set(CPACK_PACKAGE_CONTACT "QZ7 tools developers <qz7-tools@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QZ7 data tool, alerter, BI dashboard and the qz7 command")
set(CPACK_PACKAGE_DESCRIPTION
    "Tools that accompany the QZ7 ERP: QZ7DataTool publishes a database's\n\
catalogue as SQL Server creation scripts and compares, cleans and updates\n\
databases; QZ7Alerter tells its user when documents wait for them; QZ7BI\n\
shows the business charts; qz7 runs the data tool's jobs from the command\n\
line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time rather than link: Qt's platform and SQL driver plug-ins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-mysql, libqt6sql6-ibase, libqt6sql6-odbc")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, fonts-thai-tlwg")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${QZ7_PACKAGING}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
