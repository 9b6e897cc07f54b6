# The one place that holds the programs' version numbers. The build numbers (A, the number of
# commits, and B, the build date) are written at every build by cmake/BuildNumber.cmake.
set(QZ7_DATATOOL_VERSION_MAJOR 1)
set(QZ7_DATATOOL_VERSION_MINOR 0)
set(QZ7_DATATOOL_VERSION_REVISION 41)
set(QZ7_ALERTER_VERSION_MAJOR 4)
set(QZ7_ALERTER_VERSION_MINOR 0)
set(QZ7_ALERTER_VERSION_REVISION 26)
set(QZ7_BI_VERSION_MAJOR 4)
set(QZ7_BI_VERSION_MINOR 0)
set(QZ7_BI_VERSION_REVISION 1)

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)

# The build numbers belong to the build, not to the moment CMake ran: a step of every build
# rewrites generated/BuildNumber.h when they changed. Targets that include it depend on
# qz7_build_number.
find_package(Git QUIET)
set(QZ7_BUILD_NUMBER_HEADER ${CMAKE_BINARY_DIR}/generated/BuildNumber.h)
set(_qz7_build_number_command ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
  -DOUTPUT=${QZ7_BUILD_NUMBER_HEADER} -DGIT_EXECUTABLE=${GIT_EXECUTABLE}
  -P ${CMAKE_SOURCE_DIR}/cmake/BuildNumber.cmake)
# Once now as well, so the header exists before the first build.
execute_process(COMMAND ${_qz7_build_number_command})
add_custom_target(qz7_build_number
  COMMAND ${_qz7_build_number_command}
  BYPRODUCTS ${QZ7_BUILD_NUMBER_HEADER}
  COMMENT "Build numbers"
  VERBATIM)
