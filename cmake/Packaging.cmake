# Debian packages of the install components (cmake/Install.cmake), built by scripts/package.sh.
# Dependencies come from the binaries (dpkg-shlibdeps) plus what they load at run time and
# dpkg-shlibdeps cannot see: the QPSQL driver plugin, Qt's Portuguese translations, the fonts
# the report is drawn with, and the library desossa-host opens with dlopen.
set(DESOSSA_MAINTAINER "Equipe desossa <desossa@example.com>"
    CACHE STRING "Maintainer written into the Debian packages")
set(DESOSSA_HOMEPAGE "https://desossa.example.com/"
    CACHE STRING "Homepage written into the Debian packages")
# The machine-readable copyright names the maintainer as the contact (installed by Install.cmake).
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/copyright
               @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME desossa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DESOSSA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DESOSSA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE desossa)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DESOSSA_HOMEPAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_COMPONENTS_ALL runtime dev tools demo)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Stripped as dh_strip does: Install.cmake also drops .comment and .note when stripping.
set(CPACK_STRIP_FILES ON)
# Multi-Arch and the ldconfig trigger alone: what CPack cannot write itself.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebPostBuild.cmake)

set(run_time_needs "libqt6sql6-psql, qt6-translations-l10n, fonts-liberation2 | fonts-liberation")
set(same_version "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libdesossa1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${run_time_needs}")
# For packages that link to libdesossa.so.1: a symbols file (Install.cmake makes it with
# dpkg-gensymbols, which fails the build when the exports differ from
# packaging/libdesossa1.symbols) and a shlibs file. The loader cache is refreshed by dpkg's
# ldconfig trigger (DebPostBuild.cmake removes the ldconfig calls CPack adds).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
configure_file(${PROJECT_SOURCE_DIR}/packaging/libdesossa1.triggers
               ${PROJECT_BINARY_DIR}/packaging/runtime/triggers COPYONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/runtime/triggers
                                               ${desossa_symbols})
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "relatório Rastreabilidade Sintese da Desossa (biblioteca)
Biblioteca que o sistema de gestão do frigorífico carrega para emitir o
relatório Rastreabilidade Sintese da Desossa: o que a desossa produziu e o
que entrou nela, rastreado até os lotes de abate, na janela de
visualização, na impressora ou em PDF. Exporta DBSyncXE, SetEmpresa,
Ex_F_RRastreabilidadeSinteseDesossa e LibExit.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdesossa-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libdesossa1 ${same_version}")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "relatório Rastreabilidade Sintese da Desossa (desenvolvimento)
Cabeçalho desossa/desossa.h com as quatro funções exportadas e os tipos
para dlsym, o shim em C++ pelo qual um hospedeiro escrito em C as chama
(desossa/desossa_c.h e seu código), arquivo do pkg-config, configuração do
CMake (find_package(desossa)) e um programa hospedeiro mínimo de exemplo,
para quem escreve ou adapta um programa que carrega a biblioteca.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME desossa-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libdesossa1 ${same_version}, ${run_time_needs}")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "relatório Rastreabilidade Sintese da Desossa (programas)
desossa-batch gera o relatório em PDF, XLSX ou CSV pela linha de comando;
desossa-host carrega a biblioteca como o sistema de gestão o faz e abre a
janela do relatório.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME desossa-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DEMO_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "postgresql, iproute2")
set(CPACK_DEBIAN_DEMO_PACKAGE_RECOMMENDS "desossa-tools")
# Removing the package stops no cluster: it names those still running and how to stop them.
configure_file(${PROJECT_SOURCE_DIR}/packaging/desossa-demo.prerm
               ${PROJECT_BINARY_DIR}/packaging/demo/prerm COPYONLY)
set(CPACK_DEBIAN_DEMO_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/demo/prerm)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
    "relatório Rastreabilidade Sintese da Desossa (banco de demonstração)
Banco que substitui o banco de dados corporativo em PostgreSQL: esquemas,
rotinas de sessão, dados de demonstração e o script que cria, inicia e
para um cluster privado (/usr/share/desossa/db/cluster.sh).")

include(CPack)
