# The version the programs print: the project's, and the source revision from `git describe` at
# configure time. Moving HEAD (a commit, a checkout) configures again, so a build never shows a
# revision it was not built from; a tree without git takes DESOSSA_REVISION, else "desconhecida".
set(DESOSSA_REVISION "" CACHE STRING "Source revision shown by --version (default: git describe)")

set(desossa_revision "${DESOSSA_REVISION}")
if(desossa_revision STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --always --dirty
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE desossa_revision OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(desossa_revision "")
    endif()
    foreach(ref HEAD logs/HEAD)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${ref}
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE ref_path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(ref_path AND EXISTS "${ref_path}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ref_path}")
      endif()
    endforeach()
  endif()
endif()
# It goes into a C string literal.
string(REGEX REPLACE "[^A-Za-z0-9._+~-]" "" desossa_revision "${desossa_revision}")
if(desossa_revision STREQUAL "")
  set(desossa_revision "desconhecida")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/DesossaVersion.h.in
               ${PROJECT_BINARY_DIR}/generated/DesossaVersion.h @ONLY)
add_library(desossa_version INTERFACE)
target_include_directories(desossa_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# The library's run-time name is the public header's: both change together, when the four
# exports change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/include/desossa/desossa.h)
file(STRINGS ${PROJECT_SOURCE_DIR}/include/desossa/desossa.h soname_line
     REGEX "^#define DESOSSA_SONAME \"libdesossa\\.so\\.[0-9]+\"$")
if(NOT soname_line MATCHES "libdesossa\\.so\\.([0-9]+)")
  message(FATAL_ERROR "include/desossa/desossa.h: no DESOSSA_SONAME \"libdesossa.so.N\"")
endif()
set(DESOSSA_SOVERSION ${CMAKE_MATCH_1})
