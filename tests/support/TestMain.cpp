#include <gtest/gtest.h>

#include <QCoreApplication>

// Engine tests run inside a QCoreApplication: Qt's SQL drivers are plugins that need one.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
