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
  # Unity build: most of a translation unit's time goes to the same standard, JSON and test
  # headers and to the inline code they instantiate, so each batch of sources is compiled as
  # one unit. A source that cannot share a unit with its neighbours is marked with
  # SKIP_UNITY_BUILD_INCLUSION where its target is made. gcc's subobject-linkage warning is
  # meant for headers: in a batch it takes each included source for one and flags the source's
  # own classes that hold a type from its anonymous namespace, which is sound in a source file.
  if(MW_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${MW_UNITY_BATCH_SIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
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

# Sources that the unity build compiles on their own, named from the folder whose CMakeLists
# makes their target: each defines a file-local helper or constant that a neighbour of its target
# also defines (or opens a namespace for the rest of its file with `using namespace`). In a shared
# unit those would clash or, worse, pick a neighbour's overload.
function(mw_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
