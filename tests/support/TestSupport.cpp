/*
 * Prepares files for tests: temporary folders, encrypted stores, plain SQLite databases and the
 * shared fixtures. Problems with a temporary folder or a plain SQLite file are reported as
 * GoogleTest failures, so these helpers belong inside a running test.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "db/sqlcipher/SqlCipherConnection.h"

namespace qz7::test {

TempFolder::TempFolder() { EXPECT_TRUE(dir_.isValid()); }

QString fixturesFolder() {
    QString folder = qEnvironmentVariable("QZ7_FIXTURES");
    if (folder.isEmpty()) folder = QDir(QStringLiteral(QZ7_SOURCE_DIR)).filePath(QStringLiteral("../shared/fixtures"));
    return QDir(folder).exists() ? QDir(folder).absolutePath() : QString();
}

void createStore(const QString& path, const QString& password, const QStringList& statements) {
    db::SqlCipherConnection store(path, password, db::SqlCipherConnection::Mode::CreateNew);
    for (const QString& sql : statements) store.execute(sql);
}

void createSqliteFile(const QString& path, const QStringList& statements) {
    // Qt keeps connections in a global list by name, so the path is made part of it to keep
    // different files apart.
    const QString name = QStringLiteral("create-") + path;
    {
        // The inner block destroys the query and database handles before removeDatabase, which
        // would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        for (const QString& sql : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace qz7::test
