# zl_add_library(<name> <folder> [RECURSE] [EXCLUDE <subfolders...>] LINK <targets...>)
# One static library from the sources of one folder (with RECURSE, of its
# subfolders too, except those EXCLUDE names: libraries of their own), globbed
# so that adding a file never means editing a list. Every library names
# exactly the libraries it uses; the layering test checks that no link or
# include runs upward (platform <- core <- windows <- app).
function(zl_add_library name folder)
  cmake_parse_arguments(ARG "RECURSE" "" "LINK;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  endif()
  foreach(skip ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${skip}/")
  endforeach()
  # A subsystem folder without sources yet is an interface library, so the
  # layers above can already name it; its first file turns it static.
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_LINK})
endfunction()
