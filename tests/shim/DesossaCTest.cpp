/*
 * Checks the C layer that calls a module's exports and turns the outcome into a code and a message
 * in the caller's buffer. Fake exports note the argument under test, if they have one, and then
 * leave through sai(), which returns or throws as the global saida says. A table runs the ways out
 * and several buffer sizes through all four calls; the other tests cover arguments and null
 * function pointers. The fakes are plain functions without a context, so their state is global and
 * a test has to set saida before it calls them.
 */
#include <desossa/desossa_c.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class Saida { Retorna, RuntimeError, BadAlloc, Outra };

Saida saida = Saida::Retorna;
std::string textoRecebido;
double empresaRecebida = 0;
int modalRecebido = -1;

void sai() {
    switch (saida) {
        case Saida::Retorna:
            return;
        case Saida::RuntimeError:
            throw std::runtime_error("Sessão não aberta");
        case Saida::BadAlloc:
            throw std::bad_alloc();
        case Saida::Outra:
            // An int does not derive from std::exception, so a handler for that class does not
            // catch it; it takes a catch-all.
            throw 42;
    }
}

void dbSync(int32_t, int32_t, const char* text) {
    // A std::string cannot be assigned from a null pointer, and the marker also tells null from an
    // empty text.
    textoRecebido = text ? text : "(nulo)";
    sai();
}
void setEmpresa(double codigo) {
    empresaRecebida = codigo;
    sai();
}
void relatorio(int32_t, uint8_t modal) {
    modalRecebido = modal;
    sai();
}
void libExit() {
    sai();
}

struct Caso {
    const char* nome;
    Saida saida;
    // Buffer size in bytes with the closing zero. "Sessão não aberta" takes 19 bytes in UTF-8, so
    // 20 is an exact fit. A size of 6 leaves 5 bytes, which would split the "ã", so the text ends
    // at "Sess".
    size_t tamanho;
    int codigo;
    const char* mensagem;
};

// Each way out of an export, and messages cut to the buffer without splitting a character
// ("Sessão": "ã" is two bytes, at offsets 4 and 5).
const std::vector<Caso> kCasos = {
    {"retorna", Saida::Retorna, 64, DESOSSA_CALL_OK, ""},
    {"erro do modulo", Saida::RuntimeError, 64, DESOSSA_CALL_FAILED, "Sessão não aberta"},
    {"cabe exato", Saida::RuntimeError, 20, DESOSSA_CALL_FAILED, "Sessão não aberta"},
    {"um byte a menos", Saida::RuntimeError, 19, DESOSSA_CALL_FAILED, "Sessão não abert"},
    {"corta antes do caractere", Saida::RuntimeError, 6, DESOSSA_CALL_FAILED, "Sess"},
    {"corta no caractere inteiro", Saida::RuntimeError, 7, DESOSSA_CALL_FAILED, "Sessã"},
    {"so o zero", Saida::RuntimeError, 1, DESOSSA_CALL_FAILED, ""},
    {"sem memoria", Saida::BadAlloc, 64, DESOSSA_CALL_FAILED, "Memória insuficiente no módulo"},
    {"excecao sem classe padrao", Saida::Outra, 64, DESOSSA_CALL_FAILED,
     "Erro não identificado no módulo"},
};

TEST(ShimC, EveryWayOutBecomesACodeAndAMessage) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        saida = c.saida;
        // Filled with x, here and again before each call, so that neither a zero already present
        // nor the message of the previous call can pass for a result.
        std::vector<char> buffer(c.tamanho, 'x');
        EXPECT_EQ(desossaCallDBSyncXE(dbSync, "SERVER NAME=x", buffer.data(), buffer.size()),
                  c.codigo);
        EXPECT_STREQ(buffer.data(), c.mensagem);
        std::fill(buffer.begin(), buffer.end(), 'x');
        EXPECT_EQ(desossaCallSetEmpresa(setEmpresa, 7, buffer.data(), buffer.size()), c.codigo);
        EXPECT_STREQ(buffer.data(), c.mensagem);
        std::fill(buffer.begin(), buffer.end(), 'x');
        EXPECT_EQ(desossaCallRelatorio(relatorio, 1, buffer.data(), buffer.size()), c.codigo);
        EXPECT_STREQ(buffer.data(), c.mensagem);
        std::fill(buffer.begin(), buffer.end(), 'x');
        EXPECT_EQ(desossaCallLibExit(libExit, buffer.data(), buffer.size()), c.codigo);
        EXPECT_STREQ(buffer.data(), c.mensagem);
        // No buffer at all: the code alone.
        EXPECT_EQ(desossaCallLibExit(libExit, nullptr, 0), c.codigo);
    }
}

TEST(ShimC, ArgumentsReachTheExport) {
    // The table test ends with saida at Outra, so it is set again here to keep the tests
    // independent of their order.
    saida = Saida::Retorna;
    EXPECT_EQ(desossaCallDBSyncXE(dbSync, "USER NAME=u", nullptr, 0), DESOSSA_CALL_OK);
    EXPECT_EQ(textoRecebido, "USER NAME=u");
    EXPECT_EQ(desossaCallDBSyncXE(dbSync, nullptr, nullptr, 0), DESOSSA_CALL_OK);
    EXPECT_EQ(textoRecebido, "(nulo)");
    EXPECT_EQ(desossaCallSetEmpresa(setEmpresa, 12.5, nullptr, 0), DESOSSA_CALL_OK);
    // 12.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(empresaRecebida, 12.5);
    EXPECT_EQ(desossaCallRelatorio(relatorio, 2, nullptr, 0), DESOSSA_CALL_OK);
    EXPECT_EQ(modalRecebido, 2);
}

TEST(ShimC, AMissingExportIsAFailureNotACrash) {
    char buffer[128];
    // The four calls share this message, and the code is the same as for an export that throws.
    const char* esperado = "Função do módulo não encontrada (ponteiro nulo)";
    EXPECT_EQ(desossaCallDBSyncXE(nullptr, "", buffer, sizeof buffer), DESOSSA_CALL_FAILED);
    EXPECT_STREQ(buffer, esperado);
    EXPECT_EQ(desossaCallSetEmpresa(nullptr, 1, buffer, sizeof buffer), DESOSSA_CALL_FAILED);
    EXPECT_STREQ(buffer, esperado);
    EXPECT_EQ(desossaCallRelatorio(nullptr, 0, buffer, sizeof buffer), DESOSSA_CALL_FAILED);
    EXPECT_STREQ(buffer, esperado);
    EXPECT_EQ(desossaCallLibExit(nullptr, buffer, sizeof buffer), DESOSSA_CALL_FAILED);
    EXPECT_STREQ(buffer, esperado);
}

}  // namespace
