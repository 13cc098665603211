// Shows the module's single-selection lookup on the destinations of a database, for looking at
// it (and taking pictures of it) on a real display: the report window itself only uses the
// multi-selection lookup. Usage: desossa-mostra-pesquisa CONNECTION_FILE
#include "lookup/C_PesquisaGlobal7.h"
#include "module/ModuleLifecycle.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: desossa-mostra-pesquisa CONNECTION_FILE\n");
        return 2;
    }
    QFile arquivo(QString::fromLocal8Bit(argv[1]));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    try {
        desossa::moduleLoad();
        desossa::moduleDBSyncXE(arquivo.readAll().constData());
        const QVariant escolhido = desossa::F_PesquisaGlobal7->Open(
            QStringLiteral("select d.sigla \"Destino\", d.descricao \"Descrição\", d.tipo_destino "
                           "\"Tipo\", d.ativo \"Ativo\" from zenta_pec.destino_abate d"),
            1, 2, 3, desossa::pgWordSearch, QStringLiteral("Destino"));
        std::printf("%s\n", qPrintable(escolhido.toString()));
        desossa::moduleExit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
