# SQLCipher is linked from its static archive only. Its sqlite3_* symbols then stay inside our
# executables and never replace the system SQLite that Qt's QSQLITE plugin loads.
find_path(SQLCIPHER_INCLUDE_DIR sqlcipher/sqlite3.h REQUIRED)
find_library(SQLCIPHER_STATIC_LIBRARY NAMES libsqlcipher.a REQUIRED)
add_library(sqlcipher_static STATIC IMPORTED GLOBAL)
set_target_properties(sqlcipher_static PROPERTIES
  IMPORTED_LOCATION ${SQLCIPHER_STATIC_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${SQLCIPHER_INCLUDE_DIR}
  INTERFACE_COMPILE_DEFINITIONS SQLITE_HAS_CODEC
  INTERFACE_LINK_LIBRARIES "OpenSSL::Crypto;${CMAKE_DL_LIBS};pthread")
