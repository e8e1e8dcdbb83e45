# Qt's headers (and gtest's, for the tests) are parsed once per build into a
# precompiled header that every library, program and test of the project
# reuses: most of a file's compile time here is those headers.
#
# A precompiled header can be reused only by a compile whose flags and macro
# definitions agree with the one that made it, so the two header targets
# below define no macro beyond what every user defines (QT_CORE_LIB,
# QT_NO_DEBUG, and for tests GTEST_HAS_PTHREAD): they take the other Qt
# modules' include folders only. GCC checks the agreement itself
# (-Winvalid-pch, an error with TAVOLIN_WERROR), so a target that does not
# agree fails to build rather than silently parsing the headers again.
#
# tavolin_use_precompiled_headers() is called once at the end of the top
# CMakeLists.txt and walks every target of the build, so that a library or
# test added later gets the header without naming it.

# SDL's flags define _REENTRANT for everything built on tavolin_platform, and
# the C library's headers read it; defined for every target, one header fits all.
add_compile_definitions(_REENTRANT)

set(tavolin_pch_qt_modules Core Gui Widgets Sql Network PrintSupport)

function(tavolin_pch_target name)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
  foreach(module ${tavolin_pch_qt_modules})
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

set(tavolin_pch_qt_headers
  <algorithm> <array> <functional> <memory> <optional> <vector>
  <QApplication> <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash>
  <QImage> <QKeyEvent> <QLabel> <QList> <QListWidget> <QMessageBox> <QMouseEvent>
  <QObject> <QPainter> <QPixmap> <QPoint> <QPointer> <QRect> <QRegularExpression>
  <QScrollBar> <QString> <QStringList> <QTextCursor> <QTextDocument> <QTextEdit>
  <QTimer> <QVector> <QWidget> <QSqlDatabase> <QSqlQuery>)

tavolin_pch_target(tavolin_pch)
target_precompile_headers(tavolin_pch PRIVATE ${tavolin_pch_qt_headers})

if(TAVOLIN_TESTS)
  tavolin_pch_target(tavolin_test_pch GTest::gtest GTest::gmock)
  target_precompile_headers(tavolin_test_pch PRIVATE ${tavolin_pch_qt_headers}
    <gtest/gtest.h> <gmock/gmock.h>)
endif()

function(tavolin_pch_targets_of directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    tavolin_pch_targets_of(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# A target built on gtest (a test, its main) takes the tests' header.
function(tavolin_pch_is_test target result)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(is_test OFF)
  foreach(library ${libraries})
    if(library MATCHES "^(tavolin_test_main|tavolin_e2e_support|GTest::.*)$")
      set(is_test ON)
    endif()
  endforeach()
  set(${result} ${is_test} PARENT_SCOPE)
endfunction()

# AUTOMOC gives every target a mocs_compilation.cpp. A test's or a program's
# is empty (their Q_OBJECT classes live in the libraries), and loading the
# header to compile nothing cost more than a second each: theirs are
# compiled without it. Should one hold a class after all, it still compiles.
function(tavolin_pch_spare_empty_moc target type is_test)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc OR NOT (is_test OR type STREQUAL "EXECUTABLE"))
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tavolin_use_precompiled_headers)
  tavolin_pch_targets_of(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "^tavolin(_test)?_pch$")
      continue()
    endif()
    tavolin_pch_is_test(${target} is_test)
    if(is_test)
      target_precompile_headers(${target} REUSE_FROM tavolin_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM tavolin_pch)
    endif()
    tavolin_pch_spare_empty_moc(${target} ${type} ${is_test})
  endforeach()
endfunction()
