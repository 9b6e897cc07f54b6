#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BrowserEnvironment.h"

using namespace qz7::dashboard;

TEST(BrowserEnvironment, SandboxOffOnlyForRootAndSoftwareWithoutGpu) {
    using Changes = std::vector<std::pair<QByteArray, QByteArray>>;
    const struct {
        const char* name;
        HostFacts host;
        Changes expected;
    } cases[] = {
        {"user with GPU", {false, true, ""}, {}},
        {"root with GPU", {true, true, ""}, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}},
        {"user without GPU", {false, false, ""}, {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}}},
        {"root without GPU keeps flags",
         {true, false, " --lang=th "},
         {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINE_CHROMIUM_FLAGS", "--lang=th --disable-gpu"}}},
        {"flag already set", {false, false, "--disable-gpu --lang=th"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(browserEnvironment(c.host), c.expected) << c.name;
}

TEST(BrowserEnvironment, GpuMeansARenderNode) {
    QTemporaryDir dri;
    EXPECT_FALSE(hasGpu(dri.path()));
    QFile(dri.filePath("card0")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(hasGpu(dri.path()));
    QFile(dri.filePath("renderD128")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(hasGpu(dri.path()));
    EXPECT_FALSE(hasGpu(dri.filePath("absent")));
}
