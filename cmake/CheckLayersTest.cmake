# The test of the include check (the ctest LayerCheckRefusesIncludesOfOtherLayers):
#   cmake -DMUB_ROOT=<source folder> -DMUB_RULES=<rules file> -DMUB_SCRATCH=<folder> -P CheckLayersTest.cmake
#
# The sources are copied to the scratch folder; the check must pass on the copy as it is, and then,
# for each case, with one throw-away file added: fail on an include of a layer the file's layer does
# not build on, naming the file and the include, and pass on an include of a layer below.

cmake_minimum_required(VERSION 3.25)

set(tree ${MUB_SCRATCH}/tree)
file(REMOVE_RECURSE ${tree})
foreach(top client tests host bench)
  file(COPY ${MUB_ROOT}/${top} DESTINATION ${tree} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
endforeach()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DMUB_ROOT=${tree} -DMUB_RULES=${MUB_RULES}
                          -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures)
run_check(result output)
if(NOT result EQUAL 0)
  list(APPEND failures "the untouched sources fail the check:\n${output}")
endif()

# name | throw-away file | the header it includes | refused or allowed
set(cases
    "an upward include in the runtime|client/platform/rtl/ThrowAway.h|vcl/Forms.h|refused"
    "the package from a platform layer|client/platform/sorpack/ThrowAway.cpp|Mub2SorPack/core/Budget_DM.h|refused"
    "a lower layer that is not declared|client/platform/hostapi/ThrowAway.h|xml/XMLDoc.h|refused"
    "the package's test kit from a platform layer's tests|tests/rilpack/ThrowAway_test.cpp|testkit/PackageFixture.h|refused"
    "the package from the platform's test doubles|client/platform/testkit/ThrowAway.h|Mub2SorPack/core/Mub2SorPack.h|refused"
    "the host from the package|client/Mub2SorPack/core/ThrowAway.h|sample_server/SampleServer.h|refused"
    "a declared lower layer|client/platform/rilpack/ThrowAway.h|vcl/Forms.h|allowed"
    "the platform's test doubles from a platform layer's tests|tests/sorpack/ThrowAway_test.cpp|testkit/FakeHost.h|allowed")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 header)
  list(GET parts 3 expected)
  if(NOT EXISTS ${tree}/${header} AND NOT EXISTS ${tree}/client/platform/${header}
     AND NOT EXISTS ${tree}/client/${header} AND NOT EXISTS ${tree}/host/${header})
    list(APPEND failures "${name}: the case's header ${header} no longer exists; choose another")
    continue()
  endif()
  file(WRITE ${tree}/${file} "#include \"${header}\"\n")
  run_check(result output)
  file(REMOVE ${tree}/${file})
  if(expected STREQUAL "refused")
    if(result EQUAL 0)
      list(APPEND failures "${name}: ${file} including ${header} passed the check")
    elseif(NOT output MATCHES "${file}: includes \"${header}\"")
      list(APPEND failures "${name}: the check failed without naming ${file} and ${header}:\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND failures "${name}: ${file} including ${header} was refused:\n${output}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the include check refuses what it must and passes the rest")
