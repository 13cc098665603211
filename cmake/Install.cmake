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
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/desossa COMPONENT dev)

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
add_custom_target(desossa_install_files ALL DEPENDS ${desossa_gz_files})
install(FILES ${desossa_gz_dir}/desossa-host.1.gz ${desossa_gz_dir}/desossa-batch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)

# The stand-in database: cluster.sh finds its schema files beside itself.
set(desossa_data ${CMAKE_INSTALL_DATADIR}/desossa)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/db/cluster.sh DESTINATION ${desossa_data}/db COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/schema/ DESTINATION ${desossa_data}/db/schema
        COMPONENT demo FILES_MATCHING PATTERN "*.sql")

# Every package carries the copyright and the changelog; the docs go where they are read.
foreach(component_package runtime:libdesossa1 dev:libdesossa-dev tools:desossa-tools
                          demo:desossa-demo)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${desossa_packaging}/copyright ${desossa_gz_dir}/changelog.gz
          DESTINATION ${desossa_doc}/${package} COMPONENT ${component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/module.md
        DESTINATION ${desossa_doc}/libdesossa1 COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/minimal_host.cpp
        DESTINATION ${desossa_doc}/libdesossa-dev/examples COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/docs/database.md
        DESTINATION ${desossa_doc}/desossa-demo COMPONENT demo)
