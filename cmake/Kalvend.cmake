# One static library per source folder. The sources of a folder are globbed,
# so a new file in a folder needs no CMake edit; a new folder needs one line in
# its parent's CMakeLists.txt. A library of windows (one that links Qt
# Widgets) compiles its Qt Designer forms (*.ui) with AUTOUIC: a source
# includes "ui_<Form>.h" and calls setupUi.
set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)
# The build prints no warning, and CI (scripts/test) holds it there with
# warnings as errors. Off by default: a newer compiler's new warnings must not
# stop a user's build.
option(KV_WERROR "Treat compiler warnings as errors" OFF)
if(KV_WERROR)
  list(APPEND KV_WARNINGS -Werror)
endif()

# Build speed. Every library and test folder compiles against one of four
# precompiled headers (model or window code, library or test), each built once
# and reused by every target of its kind, and compiles its sources in unity
# batches. Both can be switched off to check that every file names its own
# includes: -DKV_PCH=OFF -DKV_UNITY_BUILD=OFF.
option(KV_PCH "Precompile the shared Qt, libxml2 and GoogleTest headers" ON)
option(KV_UNITY_BUILD "Compile each library and test folder in unity batches" ON)
# Much of a batch's time is what each of its files includes and the inline
# code of those headers, compiled once a batch: src/hydraulics/network in
# batches of 16 compiles in about a sixth less time than in batches of 8, and
# tests/app/startup in one batch (its files unoptimised, over the same
# fixtures) in about two fifths less.
set(KV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch of a library")
set(KV_TEST_UNITY_BATCH_SIZE 0 CACHE STRING "Sources per unity batch of a test folder (0: the whole folder)")

set(KV_PCH_MODEL
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
  <QObject> <QString> <QStringList> <QVariant> <QtEndian>
  <libxml/parser.h> <libxml/tree.h>)
set(KV_PCH_WIDGETS ${KV_PCH_MODEL}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QLabel>
  <QLineEdit> <QMenu> <QPointer> <QPushButton> <QRadioButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)
set(KV_PCH_TEST <gtest/gtest.h> <QTemporaryDir>)

# Test code is compiled without optimisation and without debug information:
# its translation units (GoogleTest's macros over whole test files) were the
# slowest of the build, three times slower at the build type's -O2 -g. The
# code under test keeps the build type's flags; a failing check names its
# file and line without debug information.
set(KV_TEST_FLAGS -O0 -g0)

# What the sanitizer build (KV_SANITIZE) compiles without the sanitizers.
set(KV_UNSANITIZED_FLAGS -fno-sanitize=all -O0)

# What the fuzz build (KV_FUZZ) adds to the libraries its target links.
set(KV_FUZZ_FLAGS -fsanitize=fuzzer-no-link)

# The sanitizer build compiles its libraries unoptimised: they compile in
# less than half the time, and the sanitizers check every access. Only the
# record readers the fuzz target drives (KV_FUZZ_LIBRARIES, when KV_FUZZ is
# on) keep the build type's optimisation, for the fuzzer's pace.
if(KV_SANITIZE)
  set(KV_SANITIZED_LIBRARY_FLAGS -O0)
else()
  set(KV_SANITIZED_LIBRARY_FLAGS)
endif()

# The owner of a shared precompiled header: an object library of one empty
# source, compiled with the flags of the targets that reuse its header.
function(_kv_pch_owner owner)
  cmake_parse_arguments(KV "" "" "HEADERS;LINK;FLAGS" ${ARGN})
  if(TARGET ${owner})
    return()
  endif()
  set(_anchor ${PROJECT_BINARY_DIR}/kv_pch/${owner}.cpp)
  if(NOT EXISTS ${_anchor})
    file(WRITE ${_anchor} "// Owner of the ${owner} precompiled header.\n")
  endif()
  add_library(${owner} OBJECT ${_anchor})
  target_compile_options(${owner} PRIVATE ${KV_WARNINGS} ${KV_FLAGS})
  target_compile_definitions(${owner} PRIVATE QT_NO_CAST_FROM_BYTEARRAY)
  target_link_libraries(${owner} PRIVATE ${KV_LINK})
  target_precompile_headers(${owner} PRIVATE ${KV_HEADERS})
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
endfunction()

# Gives a library or test target its precompiled header and unity batches.
# Window code (a target that links Qt Widgets) gets the widgets header, the
# rest the model header; model code never sees a widget header. A build's
# targets with other code-generation flags (the windows of the sanitizer
# build, the fuzz target's libraries) have a header of their own.
# Qt's meta-object compiler runs only for a target whose sources declare a
# Q_OBJECT, Q_GADGET or Q_NAMESPACE, and uic only for one with forms: the
# generator step and the compile of its output cost about two seconds a
# target even when there is nothing to generate.
function(_kv_autogen_if_needed target)
  get_target_property(_sources ${target} SOURCES)
  set(_moc OFF)
  set(_uic OFF)
  foreach(_file ${_sources})
    if(_file MATCHES "\\.ui$")
      set(_uic ON)
    elseif(NOT _moc AND _file MATCHES "\\.(h|cpp)$")
      if(NOT IS_ABSOLUTE ${_file})
        get_target_property(_dir ${target} SOURCE_DIR)
        set(_file ${_dir}/${_file})
      endif()
      file(STRINGS ${_file} _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(_hits)
        set(_moc ON)
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${_moc})
  get_target_property(_forms ${target} AUTOUIC)
  if(_forms AND NOT _uic)
    set_target_properties(${target} PROPERTIES AUTOUIC OFF)
  endif()
endfunction()

function(kv_speed_up target kind)
  _kv_autogen_if_needed(${target})
  if(kind STREQUAL "model" OR kind STREQUAL "widgets")
    target_compile_options(${target} PRIVATE ${KV_SANITIZED_LIBRARY_FLAGS})
  endif()
  if(KV_UNITY_BUILD)
    if(kind MATCHES "^test_")
      set(_batch ${KV_TEST_UNITY_BATCH_SIZE})
    else()
      set(_batch ${KV_UNITY_BATCH_SIZE})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
    # A batch includes its sources like headers; GCC's warning about
    # anonymous-namespace members of types in headers then means nothing.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  if(NOT KV_PCH)
    return()
  endif()
  if(kind STREQUAL "widgets")
    _kv_pch_owner(kv_pch_widgets HEADERS ${KV_PCH_WIDGETS}
      LINK Qt6::Widgets LibXml2::LibXml2 FLAGS ${KV_SANITIZED_LIBRARY_FLAGS})
  elseif(kind STREQUAL "widgets_plain")
    _kv_pch_owner(kv_pch_widgets_plain HEADERS ${KV_PCH_WIDGETS}
      LINK Qt6::Widgets LibXml2::LibXml2 FLAGS ${KV_UNSANITIZED_FLAGS})
  elseif(kind STREQUAL "model_fuzz")
    _kv_pch_owner(kv_pch_model_fuzz HEADERS ${KV_PCH_MODEL}
      LINK Qt6::Core LibXml2::LibXml2 FLAGS ${KV_FUZZ_FLAGS})
  elseif(kind STREQUAL "model")
    _kv_pch_owner(kv_pch_model HEADERS ${KV_PCH_MODEL}
      LINK Qt6::Core LibXml2::LibXml2 FLAGS ${KV_SANITIZED_LIBRARY_FLAGS})
  elseif(kind STREQUAL "test_widgets")
    _kv_pch_owner(kv_pch_test_widgets HEADERS ${KV_PCH_WIDGETS} ${KV_PCH_TEST}
      LINK Qt6::Widgets LibXml2::LibXml2 GTest::gtest FLAGS ${KV_TEST_FLAGS})
  else()
    _kv_pch_owner(kv_pch_test_model HEADERS ${KV_PCH_MODEL} ${KV_PCH_TEST}
      LINK Qt6::Core LibXml2::LibXml2 GTest::gtest FLAGS ${KV_TEST_FLAGS})
  endif()
  target_precompile_headers(${target} REUSE_FROM kv_pch_${kind})
endfunction()

function(kv_library target)
  cmake_parse_arguments(KV "" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  if(NOT _src)
    message(STATUS "${target}: no sources yet")
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${KV_WARNINGS})
  target_compile_definitions(${target} PUBLIC QT_NO_CAST_FROM_BYTEARRAY)
  target_link_libraries(${target} PUBLIC ${KV_LINK})
  kv_enable_forms(${target} ${KV_LINK})
  if(KV_SANITIZE AND CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/src/ui(/|$)")
    # The sanitizer build runs the tests of storage, records, the server and
    # the imports; of the windows (src/ui) they link only the project
    # templates the server reads, compiled plain and unoptimised.
    target_compile_options(${target} PRIVATE ${KV_UNSANITIZED_FLAGS})
    kv_speed_up(${target} widgets_plain)
  elseif(KV_FUZZ AND target IN_LIST KV_FUZZ_LIBRARIES)
    # The record readers the fuzz target drives: libFuzzer's coverage, and a
    # precompiled header made with it (clang refuses one made without).
    target_compile_options(${target} PRIVATE ${KV_FUZZ_FLAGS})
    kv_speed_up(${target} model_fuzz)
  elseif("Qt6::Widgets" IN_LIST KV_LINK)
    kv_speed_up(${target} widgets)
  else()
    kv_speed_up(${target} model)
  endif()
endfunction()

# Turns AUTOUIC on for a target that links Qt Widgets; model libraries never
# see uic.
function(kv_enable_forms target)
  if("Qt6::Widgets" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES AUTOUIC ON)
  endif()
endfunction()

# The tests go into two programs, registered with CTest: kv_tests (model
# tests, under a QCoreApplication) and kv_tests_gui (window tests, under a
# QApplication on the offscreen platform). Each test folder is an object
# library of its own, named in its one kv_test line; GUI puts it into the
# window program. tests/CMakeLists.txt calls kv_test_programs before its
# folders and kv_test_discover after them.
function(kv_test_programs)
  foreach(_program kv_tests kv_tests_gui)
    add_executable(${_program})
    set_target_properties(${_program} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${_program} PRIVATE kv_testsupport GTest::gtest)
  endforeach()
  target_link_libraries(kv_tests PRIVATE kv_testmain_core)
  target_link_libraries(kv_tests_gui PRIVATE kv_testmain_gui)
endfunction()

function(kv_test target)
  cmake_parse_arguments(KV "GUI" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    message(STATUS "${target}: no tests yet")
    return()
  endif()
  add_library(${target} OBJECT ${_src})
  target_compile_options(${target} PRIVATE ${KV_WARNINGS} ${KV_TEST_FLAGS})
  target_compile_definitions(${target} PRIVATE
    KV_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KV_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PUBLIC ${KV_LINK} kv_testsupport GTest::gtest)
  if(KV_GUI)
    set(_program kv_tests_gui)
    kv_speed_up(${target} test_widgets)
  else()
    set(_program kv_tests)
    kv_speed_up(${target} test_model)
  endif()
  target_link_libraries(${_program} PRIVATE ${target})
endfunction()

# CTest runs each test suite of the two programs in a process of its own
# (cmake/TestSuites.cmake, which reads the programs' lists as CTest starts):
# a test starts from a fresh program state however many ran before it in
# its process, and a process per suite rather than per test spares the
# start-up of several thousand processes.
function(kv_test_discover)
  foreach(_program kv_tests kv_tests_gui)
    set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_program}_suites.cmake)
    file(GENERATE OUTPUT ${_include} CONTENT
      "set(KV_SUITES_PROGRAM [==[$<TARGET_FILE:${_program}>]==])\ninclude([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
  endforeach()
endfunction()
