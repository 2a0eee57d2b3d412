# Shared settings for every project target: warnings are errors in our code, never in
# third-party headers (those come in as SYSTEM includes through their imported targets).
function(mw_project_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                         -Wno-missing-field-initializers ${MW_TOOLCHAIN_WARNING_FLAGS})
  if(MW_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Leaves out of a source list the files that only the native hosts build (the browser build
# lists them in MW_NATIVE_ONLY_SOURCES).
macro(mw_drop_native_only list_name)
  if(MW_NATIVE_ONLY_SOURCES)
    list(REMOVE_ITEM ${list_name} ${MW_NATIVE_ONLY_SOURCES})
  endif()
endmacro()

# A library made of every source file of one folder (not its subfolders).
function(mw_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  mw_drop_native_only(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  mw_project_options_any(${name})
endfunction()

function(mw_project_options_any target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    mw_project_options(${target})
  endif()
endfunction()

# A GoogleTest executable made of every test source of one folder.
function(mw_folder_tests name folder)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  mw_project_options(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "MW_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Links a folder library to its dependencies whether or not it has sources yet.
function(mw_link target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

# A folder library whose sources may span several folders, with their subfolders: a feature is a
# subfolder of its subsystem and needs no edit here.
function(mw_multi_folder_library name)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
    mw_drop_native_only(sources)
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    mw_project_options(${name})
  else()
    add_library(${name} INTERFACE)
  endif()
endfunction()
