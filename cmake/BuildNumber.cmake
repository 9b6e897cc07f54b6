# Writes BuildNumber.h with the build numbers of this build: A is the number of commits in the
# checkout, B the build date as yyyymmdd (SOURCE_DATE_EPOCH, when set, fixes the date).
# Run at every build (cmake -P), it replaces the header only when a number changed, so an
# unchanged checkout recompiles nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... [-DGIT_EXECUTABLE=...] -P BuildNumber.cmake
set(QZ7_BUILD_NUMBER_A 0)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE _count
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rc EQUAL 0 AND _count MATCHES "^[0-9]+$")
    set(QZ7_BUILD_NUMBER_A ${_count})
  endif()
endif()
string(TIMESTAMP QZ7_BUILD_NUMBER_B "%Y%m%d")
# configure_file leaves an output whose text is unchanged untouched.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildNumber.h.in ${OUTPUT} @ONLY)
