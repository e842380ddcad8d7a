# Refuses the includes that would get round the layers, which the include
# roots alone cannot stop (cmake/Layers.cmake):
#   - a path with "..", which leaves the including file's folder and so can
#     reach any layer ("../render/screen_vertex.h" from search/);
#   - SDL or fontconfig headers outside platform/sdl/, and emscripten's
#     outside platform/web/ and the page's benchmark (bench/page/): the system
#     folders hold them for every file, and only their backend may use them;
#   - platform/internal/ outside the platform layer and its own tests;
#   - a backend's folder (platform/headless/, sdl/, web/) outside itself.
#
#   cmake -DROOT=<source tree> [-DSTAMP=<file>] -P cmake/CheckIncludes.cmake
#
# Every offending line is listed as file:line; then the script fails. STAMP
# is touched when all is well, for the build's custom command.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes: give -DROOT=<source tree>")
endif()

set(folders app globals search render platform tools tests bench packaging)
set(patterns)
foreach(folder ${folders})
  list(APPEND patterns ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT} ${patterns})
# The check's own fixtures break the rules on purpose; node_modules is not ours.
list(FILTER sources EXCLUDE REGEX "^tests/include_check/|/node_modules/")

# The rules: an include matching the pattern is allowed only in files under
# one of the folders after it ("" for nowhere).
set(rule_names relative sdl fontconfig emscripten internal headless_backend sdl_backend
               web_backend)
set(rule_relative_pattern "(^|/)\\.\\.(/|$)")
set(rule_relative_allowed "")
set(rule_relative_reason "leaves its folder by a relative path; include by layer folder")
set(rule_sdl_pattern "^SDL2?/|^SDL[A-Za-z0-9_]*\\.h$")
set(rule_sdl_allowed platform/sdl/)
set(rule_fontconfig_pattern "^fontconfig/")
set(rule_fontconfig_allowed platform/sdl/)
set(rule_emscripten_pattern "^emscripten(/|\\.h$)")
set(rule_emscripten_allowed platform/web/ bench/page/)
set(rule_internal_pattern "^platform/internal/")
set(rule_internal_allowed platform/ tests/platform/ tests/fuzz/)
set(rule_headless_backend_pattern "^platform/headless/")
set(rule_headless_backend_allowed platform/headless/)
set(rule_sdl_backend_pattern "^platform/sdl/")
set(rule_sdl_backend_allowed platform/sdl/)
set(rule_web_backend_pattern "^platform/web/")
set(rule_web_backend_allowed platform/web/)

set(broken 0)
foreach(source ${sources})
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  # file(STRINGS) gives no line numbers: find each include's line again.
  file(STRINGS ${ROOT}/${source} all_lines)
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    foreach(rule ${rule_names})
      if(NOT included MATCHES "${rule_${rule}_pattern}")
        continue()
      endif()
      set(allowed FALSE)
      foreach(folder ${rule_${rule}_allowed})
        string(FIND "${source}" "${folder}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        list(FIND all_lines "${line}" index)
        math(EXPR number "${index} + 1")
        set(reason "${rule_${rule}_reason}")
        if(NOT reason)
          string(REPLACE ";" ", " where "${rule_${rule}_allowed}")
          set(reason "only ${where} may include it")
        endif()
        message(NOTICE "${source}:${number}: includes ${included}: ${reason}")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) break the layers (cmake/CheckIncludes.cmake)")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
