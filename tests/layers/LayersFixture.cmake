cmake_minimum_required(VERSION 3.20)
# Shows that the layer check catches an upward include: on the fixture tree (a core that includes
# a feature) it must fail and name that include, and nothing else; the fixture's one named
# exception must pass on its own.
#
#   cmake -DFIXTURE=<fixture dir> -DCHECK=<Layers.cmake> -P LayersFixture.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DTABLE=${FIXTURE}/layers.md -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree whose core includes a feature:\n${out}${err}")
endif()
if(NOT text MATCHES "src/core/Board.cpp -> shop/Shop.hpp")
  message(FATAL_ERROR "the layer check failed without naming the upward include:\n${out}${err}")
endif()
if(text MATCHES "Clock.cpp")
  message(FATAL_ERROR "the layer check refused an include the table names as an exception:\n${out}${err}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DTABLE=${FIXTURE}/layers.md -DFOLDERS=engine
                        -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the layer check refused the engine's named exception:\n${out}${err}")
endif()
message(STATUS "the layer check fails on the fixture's upward include, and only on it")
