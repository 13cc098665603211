# Adds each listed folder. A listed folder without its CMakeLists.txt stops the configuration, so
# no area or test folder drops out of the build (and out of CI) unnoticed.
function(desossa_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}: no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
