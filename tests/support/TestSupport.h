#pragma once

#include <QString>
#include <QTemporaryDir>

#include "db/Connection.h"

namespace qz7::test {

// A temporary folder that is removed with its content when the test ends.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The folder of the shared Access fixtures: QZ7_FIXTURES, else ../shared/fixtures beside the
// checkout. Empty when absent.
QString fixturesFolder();

// Creates an empty encrypted store at path and runs the statements in it.
void createStore(const QString& path, const QString& password, const QStringList& statements = {});

// Creates a plain SQLite file (through Qt's QSQLITE) and runs the statements in it.
void createSqliteFile(const QString& path, const QStringList& statements);

// Bytes of a file, to prove that an action left it untouched.
QByteArray fileBytes(const QString& path);

}  // namespace qz7::test
