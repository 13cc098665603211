# Run by CPack once the .deb files are written (CPACK_POST_BUILD_SCRIPTS). CPack's DEB generator
# has no Multi-Arch field, and it adds postinst and postrm scripts that call ldconfig to every
# package with a library under /usr/lib, where dpkg's ldconfig trigger (libdesossa1.triggers)
# is the way. The library's package and the dev package are unpacked, given
# "Multi-Arch: same", rid of those two scripts and built again with dpkg-deb.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${deb} NAME)
  if(NOT name MATCHES "^(libdesossa1|libdesossa-dev)_")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: same\n" control
                       "${control}")
  if(NOT control MATCHES "\nMulti-Arch: same\n")
    message(FATAL_ERROR "${name}: no Architecture field to put Multi-Arch after")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${control}")
  foreach(script postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(STRINGS ${tree}/DEBIAN/${script} lines REGEX "^[^#]")
      if(NOT lines MATCHES "ldconfig")
        message(FATAL_ERROR "${name}: ${script} does more than call ldconfig: ${lines}")
      endif()
      file(REMOVE ${tree}/DEBIAN/${script})
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -Zxz --root-owner-group --build ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
