# Helpers that turn each source folder into a static library without listing
# files by hand, so adding a file never means editing a CMake list.
set(ZL_ALL_LIBS "" CACHE INTERNAL "")

function(zl_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.h ${CMAKE_SOURCE_DIR}/${name}/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_library(zl_${name} STATIC ${srcs})
  target_include_directories(zl_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(zl_${name} PUBLIC ${ARG_LIBS})
  set(ZL_ALL_LIBS ${ZL_ALL_LIBS} zl_${name} CACHE INTERNAL "")
endfunction()

# Subsystems call each other's handlers directly; static libraries with mutual
# references link when each names the others.
function(zl_link_subsystems)
  set(present "")
  foreach(sub ${ARGN})
    if(TARGET zl_${sub})
      list(APPEND present zl_${sub})
    endif()
  endforeach()
  foreach(t ${present})
    set(others ${present})
    list(REMOVE_ITEM others ${t})
    if(others)
      target_link_libraries(${t} PUBLIC ${others})
    endif()
    set_target_properties(${t} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
  endforeach()
endfunction()
