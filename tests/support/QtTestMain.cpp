#include "support/TestCluster.h"

#include <gtest/gtest.h>
#include <QApplication>

// One QApplication per test program; widgets render on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    desossa::test::exportClusterSettings();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
