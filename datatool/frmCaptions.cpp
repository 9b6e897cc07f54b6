/*
 * Builds window captions around one version text, so main and tool windows show the same numbers.
 */
#include "frmCaptions.h"

#include "BuildInfo.h"

namespace qz7::datatool {

namespace {
QString versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(build::kDataToolMajor)
        .arg(build::kDataToolMinor)
        .arg(build::kDataToolRevision);
}
}  // namespace

QString programTitle() {
    return QStringLiteral("QZ7 Database Tool");
}

QString mainCaption() {
    return programTitle() + QStringLiteral(" V.") + versionText();
}

QString toolCaption(const QString& caption) {
    // Joined, not put through arg(): a "%1" in the caption stays text.
    return caption + QStringLiteral("- V.") + versionText();
}

}  // namespace qz7::datatool
