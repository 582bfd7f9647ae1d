# Each library offers the headers of its folder to what links it, and nothing else: its
# headers are linked into build/layers/TARGET/ under their source paths, and that folder
# is the library's include folder. A file can thus include "device/TAVIKctrl.h" only when
# its target links (publicly or through a public chain) the library that offers it, so an
# include across the layers fails to build. README's Layout table draws the layers;
# tests/layers checks the includes against it.
#
# tavik_offer_headers(TARGET FOLDER [PRIVATE] [ONLY name.h...])
#   FOLDER: the headers' folder below the source root (not its subfolders).
#   PRIVATE: for the target's own sources only (a program's, or a library's inner headers).
#   ONLY: just these headers of the folder.
function(tavik_offer_headers target folder)
  cmake_parse_arguments(ARG "PRIVATE" "" "ONLY" ${ARGN})
  if(ARG_ONLY)
    list(TRANSFORM ARG_ONLY PREPEND ${PROJECT_SOURCE_DIR}/${folder}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  if(ARG_PRIVATE)
    set(root ${root}-private)
  endif()
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(ARG_PRIVATE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
