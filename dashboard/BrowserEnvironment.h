#pragma once

#include <QByteArray>
#include <QString>
#include <map>

// Qt and Qt WebEngine read these switches from the environment before the application object
// exists, so they are settled first.
namespace qz7::dashboard {

struct HostFacts {
    bool runningAsRoot = false;
    bool gpuPresent = false;
};

using Environment = std::map<QByteArray, QByteArray>;

// The variables to set, given the host and the variables as they are (absent ones left out):
// - as root, Chromium's sandbox cannot start, so it is switched off then and only then, and the
//   zygote processes that exist to start sandboxed renderers are left out;
// - without a GPU, Chromium and Qt Quick render in software and Qt makes no OpenGL context
//   (which would load a software OpenGL driver for nothing);
// - audio, which the charts never play, stays inside the program instead of a process of its own;
// - the player's WebAssembly is compiled once, by V8's quick baseline compiler, and not again by
//   its optimizing one: a still chart gains nothing from the second pass, which costs start-up
//   time and some 40 MB.
// Settings the user made are kept: a Chromium switch is only added when it is not there yet.
Environment browserEnvironment(const HostFacts& host, const Environment& current);

// A render node under driFolder means a usable GPU.
bool hasGpu(const QString& driFolder = QStringLiteral("/dev/dri"));

// Looks at this process and machine and sets the variables; call before QApplication.
void prepareBrowserEnvironment();

}  // namespace qz7::dashboard
