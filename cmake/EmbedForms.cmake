# Builds each window description into the target as a header <Unit>.form.h beside its build
# files, so that the program reads its windows from itself and needs no resource compiler.
function(skrivia_embed_forms target)
  foreach(form IN LISTS ARGN)
    get_filename_component(stem "${form}" NAME_WE)
    set(header "${CMAKE_CURRENT_BINARY_DIR}/${stem}.form.h")
    add_custom_command(OUTPUT "${header}"
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${form} -DOUTPUT=${header}
              -DNAME=${stem} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedForm.cmake
      DEPENDS "${form}" "${PROJECT_SOURCE_DIR}/cmake/EmbedForm.cmake"
      COMMENT "Embedding the window description ${form}"
      VERBATIM)
    target_sources(${target} PRIVATE "${header}")
  endforeach()
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
