# Helpers shared by every subsystem folder.
#
# Text literals: the sources are UTF-8, the system works in code page 1252.
# Every target of ours compiles with -fexec-charset=CP1252, so "é" becomes the
# single byte E9 in the binary. A literal that must stay UTF-8 is written u8"".

function(tq_options target)
  target_compile_options(${target} PRIVATE
    -fexec-charset=CP1252 -finput-charset=UTF-8
    -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE TQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# tq_library(NAME folder DEPS ...): one static library per subsystem folder,
# made of every .cpp below the folder except its tests/.
function(tq_library name)
  cmake_parse_arguments(TQ "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${TQ_DEPS} ${TQ_SYSTEM})
  tq_options(${name})
endfunction()

# tq_tests(NAME LIBS ...): one GoogleTest program per folder, from tests/*.cpp.
function(tq_tests name)
  cmake_parse_arguments(TQ "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${TQ_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  tq_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TQ_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/ressources_embarquees.cmake)
