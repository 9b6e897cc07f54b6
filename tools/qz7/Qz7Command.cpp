#include "Qz7Command.h"

namespace qz7::cli {

namespace {
const char* kUsage =
    "usage: qz7 store init DIR [--sample] [--keep-existing]\n"
    "       qz7 store check DIR\n"
    "       qz7 store rekey DIR --new-password [PASSWORD]\n";
}

int run(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(args, out, err);
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    Q_UNUSED(args);
    Q_UNUSED(out);
    err << kUsage;
    return 2;
}

}  // namespace qz7::cli
