#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// Qt WebEngine reads its switches from the environment before the application object exists.
namespace qz7::dashboard {

struct HostFacts {
    bool runningAsRoot = false;
    bool gpuPresent = false;
    QByteArray chromiumFlags;  // QTWEBENGINE_CHROMIUM_FLAGS as it is
};

// Chromium's sandbox cannot start as root, so it is switched off then and only then; without a
// GPU, Chromium renders in software instead of probing for one. Flags already set are kept.
std::vector<std::pair<QByteArray, QByteArray>> browserEnvironment(const HostFacts& host);

// A render node under driFolder means a usable GPU.
bool hasGpu(const QString& driFolder = QStringLiteral("/dev/dri"));

// Looks at this process and machine and sets the variables; call before QApplication.
void prepareBrowserEnvironment();

}  // namespace qz7::dashboard
