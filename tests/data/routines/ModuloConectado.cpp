#include "ModuloConectado.h"

#include "engine/sql/DbQuery.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace desossa::test {

ModuloConectado::ModuloConectado(const QString& connectionText)
    : library_(std::make_unique<TGlobal_Library>()) {
    Global_Library = library_.get();
    DbConnection& db = library_->DBXConnection;
    for (const QString& linha :
         connectionText.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0) continue;
        const QString chave = linha.left(igual);
        const QString valor = linha.mid(igual + 1);
        if (chave == u"SERVER NAME")
            db.setDatabase(valor);
        else if (chave == u"USER NAME")
            db.setUserName(valor);
        else if (chave == u"PASSWORD")
            db.setPassword(valor);
        else
            db.setParam(chave, valor);
    }
    try {
        db.open();
    } catch (...) {
        Global_Library = nullptr;
        throw;
    }
}

ModuloConectado::~ModuloConectado() {
    if (Global_Library == library_.get()) Global_Library = nullptr;
}

void ModuloConectado::exec(const QString& sql) {
    DbQuery query(conexao());
    query.setSql(sql);
    query.exec();
}

}  // namespace desossa::test
