# Helpers that turn the folder layout into targets, so that adding a unit needs no edit here: a
# layer's library takes every .cpp of its folder, a test program every .cpp of tests/<folder>/, and
# every .cpp of bench/ is one benchmark program.
#
# Each library, test program and benchmark program declares the layers it builds on (DEPS, LINKS).
# The build checks the includes against these declarations (cmake/CheckLayers.cmake): a file may
# include headers of its own folder and of the layers its target builds on, directly or through
# them, and nothing else of ours. An include of a higher layer fails the build.

set(MUB_INCLUDE_ROOTS ${CMAKE_SOURCE_DIR}/client/platform ${CMAKE_SOURCE_DIR}/client)

# Every target of ours depends on this one, so the include check runs before anything compiles.
add_custom_target(mub_layer_check)

# The checked units: each a folder (relative to the source folder), its target and the targets it
# builds on. Kept as global properties until mub_check_layers writes them out.
function(mub_register_unit target dir recurse)
  set_property(GLOBAL APPEND PROPERTY MUB_UNITS ${target})
  set_property(GLOBAL PROPERTY MUB_UNIT_DIR_${target} ${dir})
  set_property(GLOBAL PROPERTY MUB_UNIT_RECURSE_${target} ${recurse})
  set_property(GLOBAL PROPERTY MUB_UNIT_DEPS_${target} ${ARGN})
endfunction()

# mub_layer(<target> <folder> [RECURSE] DEPS <targets>...): a library over the .cpp files of the
# folder (and its subfolders with RECURSE), linking the layers and libraries it uses.
function(mub_layer name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${MUB_INCLUDE_ROOTS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${MUB_WARNINGS})
    add_dependencies(${name} mub_layer_check)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${MUB_INCLUDE_ROOTS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  mub_register_unit(${name} ${dir} "${ARG_RECURSE}" ${ARG_DEPS})
endfunction()

# mub_tests(<folder> LINKS <targets>...): what the program of tests/<folder> links, no more than
# the layer it tests and the test doubles it needs. Called before mub_test_suites.
function(mub_tests folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  set_property(GLOBAL PROPERTY MUB_TESTS_LINKS_${folder} ${ARG_LINKS})
endfunction()

# One GoogleTest program per folder of tests/: tests/rtl -> rtl_tests, linking what mub_tests gave
# for its folder. A folder named after a part of the package (tests/core for client/Mub2SorPack/core)
# links the package's test kit. New folders are found by the next build.
function(mub_test_suites root)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${root}/*)
  foreach(d ${dirs})
    if(NOT IS_DIRECTORY ${d})
      continue()
    endif()
    get_filename_component(folder ${d} NAME)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    if(NOT srcs)
      continue()
    endif()
    get_property(links GLOBAL PROPERTY MUB_TESTS_LINKS_${folder})
    if(NOT links)
      if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/client/Mub2SorPack/${folder})
        set(links mub_testkit)
      else()
        message(FATAL_ERROR "tests/${folder}: no layer is tested there; say what it links with mub_tests()")
      endif()
    endif()
    add_executable(${folder}_tests ${srcs})
    target_link_libraries(${folder}_tests PRIVATE ${links} GTest::gmock GTest::gtest_main)
    target_compile_options(${folder}_tests PRIVATE ${MUB_WARNINGS})
    set_target_properties(${folder}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(${folder}_tests mub_layer_check)
    gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 60)
    mub_register_unit(${folder}_tests tests/${folder} TRUE ${links})
  endforeach()
endfunction()

# One benchmark program per bench/*.cpp: bench/xml_bench.cpp -> bench_xml_bench.
function(mub_benchmarks root)
  file(GLOB srcs CONFIGURE_DEPENDS ${root}/*.cpp)
  set(all)
  foreach(s ${srcs})
    get_filename_component(n ${s} NAME_WE)
    add_executable(bench_${n} ${s})
    target_link_libraries(bench_${n} PRIVATE mub_testkit benchmark::benchmark)
    target_compile_options(bench_${n} PRIVATE ${MUB_WARNINGS})
    set_target_properties(bench_${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(bench_${n} mub_layer_check)
    list(APPEND all bench_${n})
  endforeach()
  add_custom_target(benchmarks DEPENDS ${all})
  mub_register_unit(benchmarks bench FALSE mub_testkit)
endfunction()

# The include check of the build. Writes the units with the folders each may include from (its own
# and those of the units it builds on, directly or through them) and runs cmake/CheckLayers.cmake
# over every source and header of them whenever one changes. Called once, after every unit.
function(mub_check_layers)
  get_property(units GLOBAL PROPERTY MUB_UNITS)
  set(rules "# Written by mub_check_layers (cmake/MubLayers.cmake).\nset(MUB_UNITS)\n")
  set(files)
  foreach(u ${units})
    get_property(dir GLOBAL PROPERTY MUB_UNIT_DIR_${u})
    get_property(recurse GLOBAL PROPERTY MUB_UNIT_RECURSE_${u})
    # The closure of the units it builds on.
    set(allowed)
    get_property(todo GLOBAL PROPERTY MUB_UNIT_DEPS_${u})
    while(todo)
      list(POP_FRONT todo t)
      if(t IN_LIST allowed OR NOT t IN_LIST units)
        continue()  # seen, or no unit of ours (a third-party library)
      endif()
      list(APPEND allowed ${t})
      get_property(deps GLOBAL PROPERTY MUB_UNIT_DEPS_${t})
      list(APPEND todo ${deps})
    endwhile()
    set(allowedDirs)
    foreach(t ${allowed})
      get_property(d GLOBAL PROPERTY MUB_UNIT_DIR_${t})
      list(APPEND allowedDirs ${d})
    endforeach()
    string(APPEND rules "list(APPEND MUB_UNITS ${u})\n"
                        "set(MUB_UNIT_DIR_${u} \"${dir}\")\n"
                        "set(MUB_UNIT_RECURSE_${u} \"${recurse}\")\n"
                        "set(MUB_UNIT_ALLOWED_${u} \"${allowedDirs}\")\n")
    if(recurse)
      file(GLOB_RECURSE unitFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    else()
      file(GLOB unitFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    endif()
    list(APPEND files ${unitFiles})
  endforeach()
  set(rulesFile ${CMAKE_BINARY_DIR}/MubLayerRules.cmake)
  file(WRITE ${rulesFile} "${rules}")
  set(stamp ${CMAKE_BINARY_DIR}/mub_layer_check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMUB_ROOT=${CMAKE_SOURCE_DIR} -DMUB_RULES=${rulesFile}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${rulesFile} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that every file includes only the layers it builds on"
    VERBATIM)
  add_custom_target(mub_layer_check_run DEPENDS ${stamp})
  add_dependencies(mub_layer_check mub_layer_check_run)
  add_test(NAME LayerCheckRefusesIncludesOfOtherLayers
           COMMAND ${CMAKE_COMMAND} -DMUB_ROOT=${CMAKE_SOURCE_DIR} -DMUB_RULES=${rulesFile}
                   -DMUB_SCRATCH=${CMAKE_BINARY_DIR}/layer_check_test
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayersTest.cmake)
endfunction()

# The check that every header of a library compiles on its own, with the strict flags: one
# translation unit per header that includes only it, built by the test HeadersCompileOnTheirOwn
# (not by the ordinary build). The header is included as its users include it.
function(mub_header_checks)
  get_property(units GLOBAL PROPERTY MUB_UNITS)
  set(all)
  foreach(u ${units})
    get_property(dir GLOBAL PROPERTY MUB_UNIT_DIR_${u})
    get_property(recurse GLOBAL PROPERTY MUB_UNIT_RECURSE_${u})
    get_target_property(type ${u} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR dir MATCHES "^(tests|bench)(/|$)")
      continue()
    endif()
    if(recurse)
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    else()
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    endif()
    set(tus)
    foreach(h ${headers})
      # Its include path: relative to the include root nearest to it.
      set(name "")
      foreach(root ${MUB_INCLUDE_ROOTS} ${CMAKE_SOURCE_DIR}/host)
        file(RELATIVE_PATH rel ${root} ${h})
        string(LENGTH "${rel}" length)
        string(LENGTH "${name}" best)
        if(NOT rel MATCHES "^\\.\\./" AND (NOT name OR length LESS best))
          set(name ${rel})
        endif()
      endforeach()
      set(tu ${CMAKE_BINARY_DIR}/header_checks/${name}.cpp)
      file(CONFIGURE OUTPUT ${tu} CONTENT "#include \"${name}\"\n")
      list(APPEND tus ${tu})
    endforeach()
    if(tus)
      add_library(${u}_headers OBJECT EXCLUDE_FROM_ALL ${tus})
      target_link_libraries(${u}_headers PRIVATE ${u})
      target_compile_options(${u}_headers PRIVATE ${MUB_WARNINGS})
      list(APPEND all ${u}_headers)
    endif()
  endforeach()
  add_custom_target(mub_header_checks DEPENDS ${all})
  add_test(NAME HeadersCompileOnTheirOwn
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target mub_header_checks)
endfunction()
