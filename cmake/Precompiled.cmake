# Precompiled headers. Nearly every file includes the same Qt and standard headers, and parsing
# them is most of a compile. Each kind of target (engines, windows, GoogleTest programs, Qt Test
# programs) has one holder library that precompiles its kind's headers once; every target of that
# kind reuses the holder's result. All targets compile with the same flags (-fPIC, the build type),
# which the reuse needs; a target whose flags differ just compiles the headers as text.
# QZ7_PRECOMPILED_HEADERS=OFF turns it off (a build that checks each file's own includes).
option(QZ7_PRECOMPILED_HEADERS "Reuse precompiled Qt and standard headers" ON)

set(QZ7_PCH_core
  <algorithm> <functional> <map> <memory> <optional> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
  <QStringList> <QVariant> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(QZ7_PCH_core_LIBS Qt6::Core Qt6::Sql)
set(QZ7_PCH_widgets ${QZ7_PCH_core}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit>
  <QPlainTextEdit> <QPushButton> <QVBoxLayout> <QWidget>)
set(QZ7_PCH_widgets_LIBS Qt6::Core Qt6::Sql Qt6::Widgets)

# qz7_precompiled(TARGET KIND): TARGET reuses the precompiled headers of KIND (core, widgets,
# gtest or qtest), made on first use.
function(qz7_precompiled target kind)
  if(NOT QZ7_PRECOMPILED_HEADERS)
    return()
  endif()
  set(holder qz7_pch_${kind})
  if(NOT TARGET ${holder})
    set(source ${CMAKE_BINARY_DIR}/generated/${holder}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the precompiled headers of the ${kind} targets.\n")
    endif()
    add_library(${holder} STATIC ${source})
    set_target_properties(${holder} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
    target_link_libraries(${holder} PRIVATE ${QZ7_PCH_${kind}_LIBS})
    target_precompile_headers(${holder} PRIVATE ${QZ7_PCH_${kind}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  # A target whose classes are all moc'ed inside its own files has an empty moc file; loading the
  # headers there costs more than the file.
  if(QZ7_PCH_${kind}_SKIP_MOCS)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  # Says so when the reuse fails (the headers are then compiled as text).
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
