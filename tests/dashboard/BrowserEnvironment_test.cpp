/*
 * Checks which environment variables browserEnvironment gives for a host and the user's settings,
 * and that hasGpu judges by the files in a device folder, all without starting a browser.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BrowserEnvironment.h"

using namespace qz7::dashboard;

TEST(BrowserEnvironment, SandboxOffOnlyForRootSoftwareOnlyWithoutGpu) {
    const QByteArray always = "--disable-features=AudioServiceOutOfProcess --js-flags=--liftoff-only";
    const Environment software{{"QT_QUICK_BACKEND", "software"}, {"QT_XCB_GL_INTEGRATION", "none"}};
    auto with = [](Environment e, const Environment& more) {
        e.insert(more.begin(), more.end());
        return e;
    };
    // HostFacts holds root first, then GPU. The expected map lists only what is to be set: in the
    // last case the user's QT_QUICK_BACKEND is not repeated, and the flags are absent because each
    // switch needed is already there, even with another value. Otherwise the user's flags come
    // first, trimmed, and the defaults follow.
    const struct {
        const char* name;
        HostFacts host;
        Environment current;
        Environment expected;
    } cases[] = {
        {"user with GPU", {false, true}, {}, {{"QTWEBENGINE_CHROMIUM_FLAGS", always}}},
        {"root with GPU",
         {true, true},
         {},
         {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINE_CHROMIUM_FLAGS", always + " --no-zygote"}}},
        {"user without GPU",
         {false, false},
         {},
         with(software, {{"QTWEBENGINE_CHROMIUM_FLAGS", always + " --disable-gpu"}})},
        {"root without GPU keeps the user's flags",
         {true, false},
         {{"QTWEBENGINE_CHROMIUM_FLAGS", " --lang=th "}},
         with(software, {{"QTWEBENGINE_DISABLE_SANDBOX", "1"},
                         {"QTWEBENGINE_CHROMIUM_FLAGS", "--lang=th " + always + " --no-zygote --disable-gpu"}})},
        {"the user's own choices win",
         {false, false},
         {{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-features=Foo --js-flags=--expose-gc --disable-gpu"},
          {"QT_QUICK_BACKEND", "rhi"}},
         {{"QT_XCB_GL_INTEGRATION", "none"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(browserEnvironment(c.host, c.current), c.expected) << c.name;
}

TEST(BrowserEnvironment, GpuMeansARenderNode) {
    QTemporaryDir dri;
    EXPECT_FALSE(hasGpu(dri.path()));
    // Opening for writing creates an empty file, enough since only names matter here. card0 alone
    // is no GPU, and neither is a missing folder.
    QFile(dri.filePath("card0")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(hasGpu(dri.path()));
    QFile(dri.filePath("renderD128")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(hasGpu(dri.path()));
    EXPECT_FALSE(hasGpu(dri.filePath("absent")));
}
