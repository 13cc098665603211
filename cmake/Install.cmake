# What `cmake --install` puts where (GNUInstallDirs), in four components, one per Debian
# package: runtime (libdesossa1), dev (libdesossa-dev), tools (desossa-tools), demo
# (desossa-demo). Installing does not build: build the targets of scripts/package.sh first.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(desossa_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/desossa)
set(desossa_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(desossa_doc ${CMAKE_INSTALL_DATADIR}/doc)

# The library with its SONAME link in runtime, the link-time name libdesossa.so in dev.
install(TARGETS desossa desossa_headers EXPORT desossaTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/include/desossa/desossa.h
              ${PROJECT_SOURCE_DIR}/include/desossa/desossa_c.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/desossa COMPONENT dev)
# The C hosts' shim, as source: each C host compiles it in (desossa_c.h).
set(desossa_c_shim ${CMAKE_INSTALL_DATADIR}/desossa/c/desossa_c.cpp)
install(FILES ${PROJECT_SOURCE_DIR}/src/shim/desossa_c.cpp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/desossa/c COMPONENT dev)

# find_package(desossa): desossa::desossa (link to it) and desossa::headers (dlopen hosts).
install(EXPORT desossaTargets NAMESPACE desossa:: DESTINATION ${desossa_cmake_dir}
        COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/desossaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/desossaConfig.cmake
                              INSTALL_DESTINATION ${desossa_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/desossaConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/desossaConfig.cmake
              ${PROJECT_BINARY_DIR}/desossaConfigVersion.cmake
        DESTINATION ${desossa_cmake_dir} COMPONENT dev)

# pkg-config: paths relative to the .pc file's prefix, so the folders GNUInstallDirs chose.
configure_file(${CMAKE_CURRENT_LIST_DIR}/desossa.pc.in ${PROJECT_BINARY_DIR}/desossa.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desossa.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

install(TARGETS desossa-host desossa-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT tools)

# Stripping (cmake --install --strip, CPack) as dh_strip does: `strip` keeps the compiler's
# .comment and the .note section, which Debian's packages do not carry.
foreach(stripped desossa:LIBDIR:runtime desossa-host:BINDIR:tools desossa-batch:BINDIR:tools)
  string(REPLACE ":" ";" stripped ${stripped})
  list(GET stripped 0 target)
  list(GET stripped 1 dir)
  list(GET stripped 2 component)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_${dir}}/$<TARGET_FILE_NAME:${target}>\"
    COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT ${component})
endforeach()

# Manual pages and changelogs go compressed, as Debian wants them (gzip -9n: no name, no time).
set(desossa_gz_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${desossa_gz_dir})
set(desossa_gz_files)
function(desossa_gzip source name)
  set(out ${desossa_gz_dir}/${name}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${source} ${out}
                     DEPENDS ${source} VERBATIM)
  set(desossa_gz_files ${desossa_gz_files} ${out} PARENT_SCOPE)
endfunction()
desossa_gzip(${PROJECT_SOURCE_DIR}/host/desossa-host.1 desossa-host.1)
desossa_gzip(${PROJECT_SOURCE_DIR}/host/desossa-batch/desossa-batch.1 desossa-batch.1)
desossa_gzip(${desossa_packaging}/changelog changelog)
# The changelog's newest entry is the version being packaged.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${desossa_packaging}/changelog)
file(STRINGS ${desossa_packaging}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^desossa \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the first entry is not version ${PROJECT_VERSION}")
endif()
# The symbols file of libdesossa1: dpkg-gensymbols reads the built library against
# packaging/libdesossa1.symbols and fails (-c4) on any symbol added or lost.
find_program(DPKG_GENSYMBOLS dpkg-gensymbols)
set(desossa_symbols ${PROJECT_BINARY_DIR}/packaging/runtime/symbols)
if(DPKG_GENSYMBOLS)
  add_custom_command(OUTPUT ${desossa_symbols}
                     COMMAND ${DPKG_GENSYMBOLS} -c4 -plibdesossa1 -v${PROJECT_VERSION}
                             -P${PROJECT_BINARY_DIR} -e$<TARGET_FILE:desossa>
                             -I${desossa_packaging}/libdesossa1.symbols -O${desossa_symbols}
                     DEPENDS desossa ${desossa_packaging}/libdesossa1.symbols VERBATIM)
else()
  configure_file(${desossa_packaging}/libdesossa1.symbols ${desossa_symbols} COPYONLY)
endif()
add_custom_target(desossa_install_files ALL DEPENDS ${desossa_gz_files} ${desossa_symbols})
install(FILES ${desossa_gz_dir}/desossa-host.1.gz ${desossa_gz_dir}/desossa-batch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)

# The stand-in database: cluster.sh finds its schema files beside itself.
set(desossa_data ${CMAKE_INSTALL_DATADIR}/desossa)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/db/cluster.sh DESTINATION ${desossa_data}/db COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/schema/ DESTINATION ${desossa_data}/db/schema
        COMPONENT demo FILES_MATCHING PATTERN "*.sql")

# Every package carries the copyright (Packaging.cmake fills in the contact) and the changelog;
# the docs go where they are read.
foreach(component_package runtime:libdesossa1 dev:libdesossa-dev tools:desossa-tools
                          demo:desossa-demo)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${desossa_gz_dir}/copyright ${desossa_gz_dir}/changelog.gz
          DESTINATION ${desossa_doc}/${package} COMPONENT ${component})
endforeach()
# The installed system's guide (packaging/README.Debian): the programs, the demo database, the
# output formats and the role password, with nothing of the source tree.
foreach(component_package runtime:libdesossa1 tools:desossa-tools demo:desossa-demo)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${desossa_packaging}/README.Debian DESTINATION ${desossa_doc}/${package}
          COMPONENT ${component})
endforeach()
# The host writer's part of docs/module.md: writing a host, the connection text, the role
# password; the module's inside and its tests stay in the source tree.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/module.md)
file(READ ${PROJECT_SOURCE_DIR}/docs/module.md module_md)
set(host_guide "# libdesossa: writing a host\n")
foreach(section "Writing a host:Inside the boundary" "Connection parameter text:Session set-up"
                "The role password setting:Database access")
  string(REPLACE ":" ";" section ${section})
  list(GET section 0 first)
  list(GET section 1 next)
  string(FIND "${module_md}" "\n## ${first}\n" from)
  string(FIND "${module_md}" "\n## ${next}" to)
  if(from EQUAL -1 OR to LESS from)
    message(FATAL_ERROR "docs/module.md: no section \"${first}\" before \"${next}\"")
  endif()
  math(EXPR length "${to} - ${from}")
  string(SUBSTRING "${module_md}" ${from} ${length} part)
  string(APPEND host_guide "${part}")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/packaging/module.md "${host_guide}")
install(FILES ${PROJECT_BINARY_DIR}/packaging/module.md DESTINATION ${desossa_doc}/libdesossa-dev
        COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/minimal_host.cpp
        DESTINATION ${desossa_doc}/libdesossa-dev/examples COMPONENT dev)
# lintian's remaining info tags, each with its reason.
install(FILES ${desossa_packaging}/libdesossa1.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME libdesossa1 COMPONENT runtime)
