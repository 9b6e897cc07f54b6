#include <gtest/gtest.h>

#include <QCoreApplication>

// Engine tests run inside a QCoreApplication: Qt's SQL drivers are plugins that need one.
int main(int argc, char** argv) {
    // Every SQLite table read from its statements is also read through the pragmas, here and in
    // the runs of qz7 the tests start; a difference fails the read.
    qputenv("QZ7_SQLITE_TEXT_CHECK", "1");
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
