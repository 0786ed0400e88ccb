# Each folder is one or two static libraries in a fixed order, bottom to top:
#   time                                 the clock: instant and calendar date
#   text, state                          helpers every other library may use
#   features                             every named feature (table, catalogue, names)
#   ephemeris, location, map,            each subsystem's plain-C++ core
#   tonight
#   session                              the owner of the program-wide state and its signals
#   widgets                              window helpers shared by the subsystems' windows
#   <subsystem>_windows                  each subsystem's Qt windows
#   app                                  the program's main window, Options, About, Splash
#
# A library sees the headers of the libraries it links and no others: its headers are linked
# into a folder of its own under include/, and that folder, not the source tree, is what it
# puts on the include path of whatever links it. So an include that runs against the order,
# or into a library that is not linked, fails to compile.

set(SELENARA_STAGED_INCLUDES ${CMAKE_BINARY_DIR}/include)

# selenara_library(<name> SOURCES <files...> [HEADERS <header-only files...>]
#                  [PUBLIC <libraries...>] [PRIVATE <libraries...>])
# A static library of the files in the current folder. The header of each source file with
# one, and the HEADERS, are what it offers; PUBLIC libraries are those its headers need.
function(selenara_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(stage ${SELENARA_STAGED_INCLUDES}/${name})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/${folder})
  set(headers ${ARG_HEADERS})
  foreach(source ${ARG_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.h)
      list(APPEND headers ${stem}.h)
    endif()
  endforeach()
  foreach(header ${headers})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${stage}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${stage})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  selenara_warnings(${name})
endfunction()

# selenara_core_library(...): as selenara_library, for a plain-C++ core library (no Qt).
function(selenara_core_library name)
  selenara_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SELENARA_CORE_LIBRARIES ${name})
endfunction()

# Tests, benchmarks, fuzz targets and tools sit above everything; they also reach their own
# support folders from the source tree's top.
file(MAKE_DIRECTORY ${SELENARA_STAGED_INCLUDES}/top)
foreach(folder tests bench fuzz tools)
  if(NOT EXISTS ${SELENARA_STAGED_INCLUDES}/top/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${SELENARA_STAGED_INCLUDES}/top/${folder}
         SYMBOLIC)
  endif()
endforeach()
add_library(selenara_top_includes INTERFACE)
target_include_directories(selenara_top_includes INTERFACE ${SELENARA_STAGED_INCLUDES}/top)
