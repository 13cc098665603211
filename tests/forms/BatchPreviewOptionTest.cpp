/*
 * Checks the batch command line's --preview option: off by default, on when given, and refused
 * together with -o, with an error that names the long option --output.
 */
#include "OpcoesBatch.h"

#include <gtest/gtest.h>

using namespace desossa;

namespace {
LeituraOpcoes le(QStringList args) {
    args.prepend(QStringLiteral("desossa-batch"));
    // Added to each list, so the cases hold only the arguments they are about.
    args << QStringLiteral("--connection") << QStringLiteral("c.txt");
    return leOpcoesBatch(args);
}
}  // namespace

TEST(BatchPreviewOption, ShowsInsteadOfWriting) {
    EXPECT_FALSE(le({}).opcoes->preview);
    const LeituraOpcoes preview = le({QStringLiteral("--preview")});
    ASSERT_TRUE(preview.opcoes) << preview.erro.toStdString();
    EXPECT_TRUE(preview.opcoes->preview);
    const LeituraOpcoes both =
        le({QStringLiteral("--preview"), QStringLiteral("-o"), QStringLiteral("x.pdf")});
    EXPECT_FALSE(both.opcoes);
    EXPECT_TRUE(both.erro.contains(QStringLiteral("--output"))) << both.erro.toStdString();
}
