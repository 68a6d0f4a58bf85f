# The include check: cmake -DMUB_ROOT=<source folder> -DMUB_RULES=<rules file> -P CheckLayers.cmake
#
# The rules file (written by mub_check_layers in MubLayers.cmake) names the units: each a folder of
# the source tree (with its subfolders when RECURSE), its target, and the folders of the units it
# builds on. Every #include "..." of every .cpp and .h of a unit is resolved as the compiler finds it
# (the including file's folder, then client/platform, client and host) and must land in the unit's
# own folder, in a folder it builds on, or outside every unit (a third-party header). Anything else
# is an include of a layer the unit does not build on: every such include is listed and the check
# fails.

cmake_minimum_required(VERSION 3.25)

if(NOT MUB_ROOT OR NOT MUB_RULES)
  message(FATAL_ERROR "usage: cmake -DMUB_ROOT=<source folder> -DMUB_RULES=<rules file> -P CheckLayers.cmake")
endif()
include(${MUB_RULES})

set(roots ${MUB_ROOT}/client/platform ${MUB_ROOT}/client ${MUB_ROOT}/host)

# The unit of a file given relative to the root: the one whose folder holds it (directly, unless
# the unit takes subfolders); the deepest folder wins. Empty when no unit holds it.
function(unit_of rel out)
  set(best "")
  set(bestLength 0)
  get_filename_component(parent ${rel} DIRECTORY)
  foreach(u ${MUB_UNITS})
    set(dir ${MUB_UNIT_DIR_${u}})
    string(LENGTH "${dir}" length)
    if(length LESS_EQUAL bestLength)
      continue()
    endif()
    if(parent STREQUAL dir)
      set(match TRUE)
    elseif(MUB_UNIT_RECURSE_${u})
      string(FIND "${parent}/" "${dir}/" at)
      if(at EQUAL 0)
        set(match TRUE)
      else()
        set(match FALSE)
      endif()
    else()
      set(match FALSE)
    endif()
    if(match)
      set(best ${u})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(failures)
foreach(u ${MUB_UNITS})
  set(dir ${MUB_UNIT_DIR_${u}})
  if(MUB_UNIT_RECURSE_${u})
    file(GLOB_RECURSE files ${MUB_ROOT}/${dir}/*.cpp ${MUB_ROOT}/${dir}/*.h)
  else()
    file(GLOB files ${MUB_ROOT}/${dir}/*.cpp ${MUB_ROOT}/${dir}/*.h)
  endif()
  foreach(f ${files})
    file(RELATIVE_PATH rel ${MUB_ROOT} ${f})
    unit_of(${rel} owner)
    if(NOT owner STREQUAL u)
      continue()  # a deeper unit's file, checked there
    endif()
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
      set(found "")
      foreach(r ${here} ${roots})
        if(EXISTS ${r}/${inc})
          set(found ${r}/${inc})
          break()
        endif()
      endforeach()
      if(NOT found)
        continue()  # not ours
      endif()
      file(RELATIVE_PATH incRel ${MUB_ROOT} ${found})
      unit_of(${incRel} target)
      if(NOT target OR target STREQUAL u)
        continue()
      endif()
      set(targetDir ${MUB_UNIT_DIR_${target}})
      if(NOT targetDir IN_LIST MUB_UNIT_ALLOWED_${u})
        list(APPEND failures "${rel}: includes \"${inc}\" of ${targetDir}, which ${dir} does not build on")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${count} include(s) of a layer the including file's layer does not build on:\n  ${text}\n"
                      "A layer includes only the layers below it that its target declares (CMakeLists.txt).")
endif()
