# The program is built in layers, each one folder and one target:
#
#   app -> render -> search  -> platform
#                 -> globals -> platform
#
# The search engine sees no global: the workbench's settings become its
# queries in render/.
#
# Headers are included by folder ("search/grid_search.h"), but there is no
# include root that holds every folder. Each layer gets a root of its own in
# the build tree that holds only a link to its folder, and a target sees the
# roots of the layers it links. A header of a layer that a target does not
# link, such as an upper layer's, is not found and the include fails to build.
function(brassel_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
