/*
 * Checks that batch parsing leaves preview off by default, turns it on for --preview and refuses
 * it together with an output file.
 */
#include "BatchOptions.h"

#include <gtest/gtest.h>

using namespace desossa;

namespace {
// Puts the program name first and a connection file last, so a case lists just the options it is
// about.
ParsedBatchOptions le(QStringList args) {
    args.prepend(QStringLiteral("desossa-batch"));
    args << QStringLiteral("--connection") << QStringLiteral("c.txt");
    return parseBatchOptions(args);
}
}  // namespace

TEST(BatchPreviewOption, ShowsInsteadOfWriting) {
    EXPECT_FALSE(le({}).options->preview);
    const ParsedBatchOptions preview = le({QStringLiteral("--preview")});
    ASSERT_TRUE(preview.options) << preview.error.toStdString();
    EXPECT_TRUE(preview.options->preview);
    const ParsedBatchOptions both =
        le({QStringLiteral("--preview"), QStringLiteral("-o"), QStringLiteral("x.pdf")});
    EXPECT_FALSE(both.options);
    EXPECT_TRUE(both.error.contains(QStringLiteral("--output"))) << both.error.toStdString();
}
