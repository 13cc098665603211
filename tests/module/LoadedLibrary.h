/*
 * Gives the tests the library's exports as typed function pointers, usable from a successful load
 * until the Library object is destroyed.
 */
#pragma once

#include <desossa/desossa.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace desossa::test {

// libdesossa.so.1 opened with dlopen and its exports looked up by name, as the host does.
class Library {
public:
    Library() : handle_(dlopen(DESOSSA_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) {
            ADD_FAILURE() << dlerror();
            return;
        }
        dbSync = reinterpret_cast<DBSyncXEProc>(dlsym(handle_, "DBSyncXE"));
        setEmpresa = reinterpret_cast<SetEmpresaProc>(dlsym(handle_, "SetEmpresa"));
        libExit = reinterpret_cast<LibExitProc>(dlsym(handle_, "LibExit"));
        openReport = reinterpret_cast<ExRelatorioProc>(
            dlsym(handle_, "Ex_F_RRastreabilidadeSinteseDesossa"));
    }
    ~Library() {
        // Only unloads; calling libExit first is left to the test.
        if (handle_) dlclose(handle_);
    }
    // A copy would close the same handle twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // A failed dlopen or a missing export leaves a null pointer, so tests assert this before
    // calling through one.
    bool complete() const { return dbSync && setEmpresa && libExit && openReport; }

    DBSyncXEProc dbSync = nullptr;
    SetEmpresaProc setEmpresa = nullptr;
    LibExitProc libExit = nullptr;
    ExRelatorioProc openReport = nullptr;

private:
    void* handle_;
};

}  // namespace desossa::test
