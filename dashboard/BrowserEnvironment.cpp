#include "BrowserEnvironment.h"

#include <QDir>
#include <unistd.h>

namespace qz7::dashboard {

std::vector<std::pair<QByteArray, QByteArray>> browserEnvironment(const HostFacts& host) {
    std::vector<std::pair<QByteArray, QByteArray>> changes;
    if (host.runningAsRoot) changes.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!host.gpuPresent && !host.chromiumFlags.split(' ').contains("--disable-gpu")) {
        QByteArray flags = host.chromiumFlags.trimmed();
        if (!flags.isEmpty()) flags += ' ';
        changes.emplace_back("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--disable-gpu");
    }
    return changes;
}

bool hasGpu(const QString& driFolder) {
    return !QDir(driFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

void prepareBrowserEnvironment() {
    HostFacts host;
    host.runningAsRoot = geteuid() == 0;
    host.gpuPresent = hasGpu();
    host.chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const auto& [name, value] : browserEnvironment(host)) qputenv(name.constData(), value);
}

}  // namespace qz7::dashboard
