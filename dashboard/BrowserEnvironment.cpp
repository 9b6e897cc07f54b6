/*
 * Works out which environment variables the browser engine needs and sets them.
 * browserEnvironment() depends on nothing but its arguments and returns just the changes;
 * prepareBrowserEnvironment() gathers those arguments from the machine and writes the result into
 * the process. The Chromium switches share one variable, separated by blanks.
 */
#include "BrowserEnvironment.h"

#include <QDir>
#include <unistd.h>

namespace qz7::dashboard {

namespace {

constexpr const char* kChromiumFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

QByteArray switchName(const QByteArray& flag) {
    const int equals = flag.indexOf('=');
    return equals < 0 ? flag : flag.left(equals);
}

void addSwitch(QByteArray& flags, const QByteArray& flag) {
    // Names are compared without their values, so a --disable-features the user set stays as it is
    // and the value given here is not merged into it.
    for (const QByteArray& present : flags.split(' '))
        if (switchName(present) == switchName(flag)) return;
    // The outer trim drops the leading blank when flags was empty.
    flags = (flags.trimmed() + ' ' + flag).trimmed();
}

QByteArray valueOf(const Environment& environment, const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? QByteArray() : found->second;
}

}  // namespace

Environment browserEnvironment(const HostFacts& host, const Environment& current) {
    Environment changes;
    QByteArray flags = valueOf(current, kChromiumFlags);
    addSwitch(flags, "--disable-features=AudioServiceOutOfProcess");
    addSwitch(flags, "--js-flags=--liftoff-only");
    if (host.runningAsRoot) {
        changes["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
        addSwitch(flags, "--no-zygote");
    }
    if (!host.gpuPresent) {
        addSwitch(flags, "--disable-gpu");
        // Being set is what counts: a variable the user set to an empty text is in the map and is
        // left alone.
        for (const auto& [name, value] : {std::pair<const char*, const char*>{"QT_QUICK_BACKEND", "software"},
                                          {"QT_XCB_GL_INTEGRATION", "none"}})
            if (!current.count(name)) changes[name] = value;
    }
    if (flags != valueOf(current, kChromiumFlags)) changes[kChromiumFlags] = flags;
    return changes;
}

bool hasGpu(const QString& driFolder) {
    // Device nodes are not regular files, so QDir lists them only with the System filter.
    return !QDir(driFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

void prepareBrowserEnvironment() {
    HostFacts host;
    host.runningAsRoot = geteuid() == 0;
    host.gpuPresent = hasGpu();
    Environment current;
    for (const char* name : {kChromiumFlags, "QT_QUICK_BACKEND", "QT_XCB_GL_INTEGRATION"})
        if (qEnvironmentVariableIsSet(name)) current[name] = qgetenv(name);
    for (const auto& [name, value] : browserEnvironment(host, current)) qputenv(name.constData(), value);
}

}  // namespace qz7::dashboard
