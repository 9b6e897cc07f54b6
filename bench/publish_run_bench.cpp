// Whole Generate Script runs on generated SQLite sources: the time of each run and the peak
// resident memory of the process. Targets: a run over 2,000 tables, 3,000 foreign keys and 300
// views under 10 s, the process under 300 MB. Run: build/bench/publish_run_bench
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "publisher/PublishRun.h"
#include "schema_generator.h"
#include "store/StoreAdmin.h"
#include "store/StorePassword.h"

namespace {

constexpr double kTargetSeconds = 10.0;
constexpr long kTargetMegabytes = 300;

class QuietSink : public qz7::publisher::PublishSink {
public:
    void remark(const QString&) override {}
    void pump() override {}
};

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

// One run with every option on; returns its seconds.
double timedRun(const QString& source, const QString& storeFolder) {
    qz7::publisher::PublishOptions options;
    options.table = true;
    QuietSink sink;
    QElapsedTimer clock;
    clock.start();
    const qz7::publisher::PublishResult result = qz7::publisher::runPublish(
        QStringLiteral("Provider=SQLite;Data Source=") + source, options, storeFolder, sink);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("  %d tables, %d views, %d fields, %lld cycles: %.2f s\n", result.tableCount,
                result.viewCount, result.totalFields, static_cast<long long>(result.cycles.size()),
                seconds);
    return seconds;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString password = QStringLiteral("bench-password");
    qz7::store::setStorePassword(password);
    if (!qz7::store::initStores(folder.path(), password, false, false).ok) {
        std::fprintf(stderr, "the stores cannot be created in %s\n", qPrintable(folder.path()));
        return 1;
    }

    const QString large = folder.filePath(QStringLiteral("large.db"));
    qz7::bench::createLargeSource(large, {2000, 3000, 300});
    std::printf("Generate Script, 2,000 tables / 3,000 foreign keys / 300 views:\n");
    const double largeSeconds = timedRun(large, folder.path());
    const long largeMegabytes = peakMegabytes();
    std::printf("  peak RSS %ld MB\n", largeMegabytes);

    const QString chain = folder.filePath(QStringLiteral("chain.db"));
    qz7::bench::createReverseChain(chain, 5000);
    std::printf("Generate Script, 5,000-table foreign-key chain in reverse catalogue order:\n");
    timedRun(chain, folder.path());
    std::printf("  peak RSS %ld MB\n", peakMegabytes());

    const bool met = largeSeconds < kTargetSeconds && largeMegabytes < kTargetMegabytes;
    std::printf("target (< %.0f s, < %ld MB) %s\n", kTargetSeconds, kTargetMegabytes,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
