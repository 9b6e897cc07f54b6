# The one place that holds the programs' version numbers. The build numbers come from the checkout:
# A is the number of commits, B the build date as yyyymmdd.
set(QZ7_DATATOOL_VERSION_MAJOR 1)
set(QZ7_DATATOOL_VERSION_MINOR 0)
set(QZ7_DATATOOL_VERSION_REVISION 41)
set(QZ7_ALERTER_VERSION_MAJOR 4)
set(QZ7_ALERTER_VERSION_MINOR 0)
set(QZ7_ALERTER_VERSION_REVISION 26)
set(QZ7_BI_VERSION_MAJOR 4)
set(QZ7_BI_VERSION_MINOR 0)
set(QZ7_BI_VERSION_REVISION 1)

find_package(Git QUIET)
set(QZ7_BUILD_NUMBER_A 0)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _count
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND _count MATCHES "^[0-9]+$")
    set(QZ7_BUILD_NUMBER_A ${_count})
  endif()
endif()
string(TIMESTAMP QZ7_BUILD_NUMBER_B "%Y%m%d")
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)
