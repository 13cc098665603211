# The hardening Debian builds its packages with, taken from dpkg-buildflags (all features:
# stack protector, _FORTIFY_SOURCE, format checks, RELRO and BIND_NOW; PIE is the compiler's
# default on Debian and CMAKE_POSITION_INDEPENDENT_CODE asks for it). The optimisation level and
# debug information stay the build type's: dpkg-buildflags' "-g -O2" are dropped. Off with the
# sanitizers, which bring their own checks and do not mix with _FORTIFY_SOURCE, and in Debug,
# where _FORTIFY_SOURCE has no optimiser to work with.
set(desossa_hardening_default ON)
if(DESOSSA_SANITIZE OR DESOSSA_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(desossa_hardening_default OFF)
endif()
option(DESOSSA_HARDENING "Compile and link with dpkg-buildflags' hardening flags"
       ${desossa_hardening_default})
if(NOT DESOSSA_HARDENING)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(desossa_dpkg_buildflags kind out)
  # Run from the source tree: its -ffile-prefix-map maps the working folder to ".".
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

desossa_dpkg_buildflags(CPPFLAGS desossa_cppflags)
desossa_dpkg_buildflags(CXXFLAGS desossa_cxxflags)
desossa_dpkg_buildflags(CFLAGS desossa_cflags)
desossa_dpkg_buildflags(LDFLAGS desossa_ldflags)
add_compile_options(${desossa_cppflags})
foreach(flag IN LISTS desossa_cxxflags)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()
foreach(flag IN LISTS desossa_cflags)
  add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flag}>")
endforeach()
add_link_options(${desossa_ldflags})
message(STATUS "Hardening (dpkg-buildflags): ${desossa_cppflags} ${desossa_cxxflags} ${desossa_ldflags}")
