// swfchart OUTDIR: writes the dashboard's six chart documents into OUTDIR.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>
#include <exception>

#include "ChartDrawing.h"
#include "DashboardCharts.h"
#include "SwfWriter.h"

using namespace qz7::swfchart;

namespace {

// QSaveFile writes to a temporary file that replaces the target only on commit(), so a failed or
// short write leaves an existing file as it was. Failures are reported here; the caller just sets
// the exit code.
bool save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    std::fprintf(stderr, "swfchart: cannot write %s: %s\n", qUtf8Printable(QDir::toNativeSeparators(path)),
                 qUtf8Printable(file.errorString()));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as one, so this means exactly one argument.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: swfchart OUTDIR\n");
        return 2;
    }
    const QDir folder(args[1]);
    // Creates the folder itself with any missing parents; an existing folder also counts as
    // success.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "swfchart: cannot create %s\n", qUtf8Printable(QDir::toNativeSeparators(args[1])));
        return 1;
    }
    try {
        // The first failure ends the run, but charts already saved stay in place.
        for (const ChartDocument& chart : dashboardCharts())
            if (!save(folder.filePath(chart.fileName), writeSwf(chartMovie(chart)))) return 1;
    } catch (const std::exception& e) {
        // An exception from writeSwf arrives before save() is entered, so that chart's file is
        // untouched.
        std::fprintf(stderr, "swfchart: %s\n", e.what());
        return 1;
    }
    return 0;
}
