# Two things that make a build from scratch quicker, both off with -DCT2_FASTER_BUILDS=OFF:
#  - ccache in front of the compilers, when it is installed and its cache can be written to (a
#    package build runs with a HOME of its own, where it may not be); a launcher given on the
#    command line is kept, and a ccache one gets the settings it needs for precompiled headers;
#  - the standard library headers that nearly every file includes, compiled once per library
#    instead of once per file, and each library's files compiled several to a unit
#    (ct2_precompile_common_headers).
# The web build keeps its own compiler setup.
if(EMSCRIPTEN)
  set(CT2_FASTER_BUILDS OFF)
endif()
option(CT2_FASTER_BUILDS "use ccache when installed, and precompiled common headers" ON)

# How much the debugger is told: "full", or "lines" (the file and line of each instruction, enough
# for a backtrace, but no variables), which costs a quarter less compiling. ./play.sh builds with
# lines; ./test.sh with full.
set(CT2_DEBUG_INFO full CACHE STRING "debug information in builds that have it: full, or lines (enough for backtraces)")
set_property(CACHE CT2_DEBUG_INFO PROPERTY STRINGS full lines)
if(CT2_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
elseif(NOT CT2_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "CT2_DEBUG_INFO is full or lines, not '${CT2_DEBUG_INFO}'")
endif()

# With precompiled headers ccache only hits when it may ignore the header's time stamps.
set(CT2_CCACHE_SETTINGS CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)

if(CT2_FASTER_BUILDS AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(CT2_CCACHE ccache)
  if(CT2_CCACHE)
    execute_process(COMMAND ${CT2_CCACHE} -k cache_dir OUTPUT_VARIABLE ccache_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE ccache_failed)
    # The folder, or the nearest folder above it that exists, must take new files.
    set(ccache_probe "${ccache_dir}")
    while(ccache_probe AND NOT EXISTS "${ccache_probe}")
      get_filename_component(ccache_probe "${ccache_probe}" DIRECTORY)
    endwhile()
    set(ccache_writable FALSE)
    if(NOT ccache_failed AND ccache_probe)
      execute_process(COMMAND test -w "${ccache_probe}" RESULT_VARIABLE not_writable)
      if(not_writable EQUAL 0)
        set(ccache_writable TRUE)
      endif()
    endif()
    if(ccache_writable)
      set(CMAKE_C_COMPILER_LAUNCHER ${CT2_CCACHE})
      set(CMAKE_CXX_COMPILER_LAUNCHER ${CT2_CCACHE})
      message(STATUS "Compiling through ccache (cache in ${ccache_dir})")
    else()
      message(STATUS "Not using ccache: its cache folder ${ccache_dir} cannot be written to")
    endif()
  endif()
endif()
# A ccache launcher, ours or one given on the command line, gets the settings above.
foreach(language C CXX)
  set(launcher "")
  if(CMAKE_${language}_COMPILER_LAUNCHER)
    list(GET CMAKE_${language}_COMPILER_LAUNCHER 0 launcher)
  endif()
  if(CT2_FASTER_BUILDS AND launcher MATCHES "(^|/)ccache$")
    set(CMAKE_${language}_COMPILER_LAUNCHER env ${CT2_CCACHE_SETTINGS} ${CMAKE_${language}_COMPILER_LAUNCHER})
  endif()
endforeach()

# Files compiled on their own rather than with their neighbours: some declare names in an unnamed
# namespace that a neighbour declares too, two draw warnings only when included in another file
# (cross_origin.cpp, audio.cpp), and the race server, the slowest file, starts first and alone.
set(CT2_COMPILED_ALONE busy_indicator.cpp recording_check.cpp recipes_online.cpp
    champ_race_settings_scene.cpp start_champ_scene.cpp web_files.cpp race_server.cpp cross_origin.cpp audio.cpp)

# Gives TARGET the common standard headers precompiled, and compiles its files eight to a unit
# (a unity build): most of a file's compile time goes to the headers it includes, and neighbours
# include the same ones.
function(ct2_precompile_common_headers target)
  if(NOT CT2_FASTER_BUILDS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <array> <cmath> <cstdint> <cstdio> <filesystem> <functional> <map> <memory>
    <optional> <string> <string_view> <utility> <vector>)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    if(name IN_LIST CT2_COMPILED_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
