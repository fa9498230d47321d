# wd_library(NAME DIR <dir> PART platform|game [DEPS <targets>...])
# A static library of every .cpp below DIR (an interface library while DIR has no sources yet).
# Each folder owns its library, so work in one folder never breaks the build of another; the
# umbrella libraries wreckdoll_platform and wreckdoll_game gather the libraries of their PART.
function(wd_library name)
  cmake_parse_arguments(ARG "" "DIR;PART" "DEPS" ${ARGN})
  if(ARG_PART)
    set_property(GLOBAL APPEND PROPERTY WD_${ARG_PART}_LIBRARIES ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# wd_test(NAME DEPS <targets>...)
# One GoogleTest binary built from every .cpp in the calling folder, registered with CTest.
function(wd_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "WRECKDOLL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every subfolder of the calling folder that has its own CMakeLists.txt.
function(wd_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
