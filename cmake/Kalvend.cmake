# One static library per source folder. The sources of a folder are globbed,
# so a new file in a folder needs no CMake edit; a new folder needs one line in
# its parent's CMakeLists.txt. A library of windows (one that links Qt
# Widgets) compiles its Qt Designer forms (*.ui) with AUTOUIC: a source
# includes "ui_<Form>.h" and calls setupUi.
set(KV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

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
endfunction()

# Turns AUTOUIC on for a target that links Qt Widgets; model libraries never
# see uic.
function(kv_enable_forms target)
  if("Qt6::Widgets" IN_LIST ARGN)
    set_target_properties(${target} PROPERTIES AUTOUIC ON)
  endif()
endfunction()

# One GoogleTest program per test folder, registered with CTest.
# GUI names a test of windows: it gets a QApplication on the offscreen platform.
function(kv_test target)
  cmake_parse_arguments(KV "GUI" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    message(STATUS "${target}: no tests yet")
    return()
  endif()
  add_executable(${target} ${_src})
  target_compile_options(${target} PRIVATE ${KV_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    KV_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    KV_RESOURCES="${PROJECT_SOURCE_DIR}/resources")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(KV_GUI)
    set(_main kv_testmain_gui)
  else()
    set(_main kv_testmain_core)
  endif()
  target_link_libraries(${target} PRIVATE ${KV_LINK} kv_testsupport ${_main} GTest::gtest)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
