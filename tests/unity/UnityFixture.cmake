cmake_minimum_required(VERSION 3.20)
# Shows that the unity check catches what a shared batch would break: on the fixture (two batched
# sources with a file-local Clamp each, one that opens a namespace) it must fail and name both,
# and nothing of the clean target, of the source compiled alone, or inside a string literal.
#
#   cmake -DPYTHON=<python3> -DCHECK=<unity-clashes.py> -DFIXTURE=<fixture dir> -P UnityFixture.cmake

execute_process(COMMAND ${PYTHON} ${CHECK} ${FIXTURE}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " text "${out}${err}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the unity check did not fail on the fixture's clash (exit ${result}):\n${out}${err}")
endif()
if(NOT text MATCHES "`Clamp` is file-local in more than one source: [^ ]*/Volume.cpp [^ ]*/Mixer.cpp")
  message(FATAL_ERROR "the unity check failed without naming the shared Clamp:\n${out}${err}")
endif()
if(NOT text MATCHES "`using namespace parts;` at file level in [^ ]*/Panel.cpp reaches")
  message(FATAL_ERROR "the unity check missed the namespace opened for the batch:\n${out}${err}")
endif()
if(text MATCHES "Reader|Writer|Alone|Hidden|json")
  message(FATAL_ERROR "the unity check refused what a batch can share:\n${out}${err}")
endif()
message(STATUS "the unity check fails on the fixture's shared helper and open namespace, and only on them")
