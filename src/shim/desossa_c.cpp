// The C host's way through the exports' exceptions (desossa/desossa_c.h). Compiled into the
// host, not into the library: the library's exports stay as they are.
#include <desossa/desossa_c.h>

#include <cstring>
#include <exception>
#include <new>

namespace {

// Copies `text` into message[0, size), cut before a character it cannot hold whole.
void copyMessage(const char* text, char* message, std::size_t size) {
    if (!message || size == 0) return;
    std::size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(message, text, length);
    message[length] = '\0';
}

// Calls `call` when `proc` is there; every exception becomes DESOSSA_CALL_FAILED and a message.
template <typename Proc, typename Call>
int guardedCall(Proc proc, char* message, std::size_t size, Call call) {
    if (!proc) {
        copyMessage("Função do módulo não encontrada (ponteiro nulo)", message, size);
        return DESOSSA_CALL_FAILED;
    }
    try {
        call();
    } catch (const std::bad_alloc&) {
        copyMessage("Memória insuficiente no módulo", message, size);
        return DESOSSA_CALL_FAILED;
    } catch (const std::exception& e) {
        copyMessage(e.what(), message, size);
        return DESOSSA_CALL_FAILED;
    } catch (...) {
        copyMessage("Erro não identificado no módulo", message, size);
        return DESOSSA_CALL_FAILED;
    }
    copyMessage("", message, size);
    return DESOSSA_CALL_OK;
}

}  // namespace

extern "C" {

int desossaCallDBSyncXE(DBSyncXEProc proc, const char* text, char* message, size_t size) {
    return guardedCall(proc, message, size, [&] { proc(0, 0, text); });
}

int desossaCallSetEmpresa(SetEmpresaProc proc, double codigo_empresa, char* message, size_t size) {
    return guardedCall(proc, message, size, [&] { proc(codigo_empresa); });
}

int desossaCallRelatorio(ExRelatorioProc proc, uint8_t modal, char* message, size_t size) {
    return guardedCall(proc, message, size, [&] { proc(0, modal); });
}

int desossaCallLibExit(LibExitProc proc, char* message, size_t size) {
    return guardedCall(proc, message, size, [&] { proc(); });
}

}  // extern "C"
