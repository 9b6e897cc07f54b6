/*
 * Gives tests private copies of Access sample files, the OLE DB text to open them with, and
 * expected results to compare against. Absent samples yield an empty path, while an unreadable
 * expected text fails the test.
 */
#include "AccessFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qz7::test {

QString copyAccessFixture(const TempFolder& folder, const QString& name) {
    const QString fixtures = fixturesFolder();
    if (fixtures.isEmpty()) return {};
    const QString source = QDir(fixtures).filePath(QStringLiteral("access/") + name);
    if (!QFile::exists(source)) return {};
    const QString copy = folder.file(name);
    EXPECT_TRUE(QFile::copy(source, copy)) << source.toStdString();
    // QFile::copy carries the source's permissions over, so a read-only sample would give a
    // read-only copy without this.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    return copy;
}

QString jetConnectionText(const QString& path, const QString& password) {
    QString text = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%1\";").arg(path);
    if (!password.isEmpty())
        text += QStringLiteral("Jet OLEDB:Database Password=\"%1\";").arg(password);
    return text;
}

QString expectedJetText(const QString& name) {
    QFile file(QStringLiteral(QZ7_SOURCE_DIR "/tests/fixtures/jet/") + name);
    // Opening without the Text flag keeps the CRLF pairs on Windows.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace qz7::test
