#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

namespace qz7::test {

// The servers scripts/test-servers starts; their connection texts come from the environment.
enum class Server { PostgreSql, MySql, Firebird };

const char* serverVariable(Server server);  // QZ7_TEST_PG, QZ7_TEST_MYSQL, QZ7_TEST_FIREBIRD
std::string serverName(Server server);      // for test names
// How GoogleTest shows a Server parameter.
inline void PrintTo(Server server, std::ostream* out) {
    *out << serverName(server);
}
// The server's connection text; empty when its variable is not set.
QString serverText(Server server);
// The same, or std::runtime_error naming the variable when it is not set: a test that needs a
// server fails without it.
QString requiredServerText(Server server);
// The text with its database replaced (Initial Catalog; for Firebird the file beside the test
// database).
QString withDatabase(Server server, const QString& text, const QString& database);

// The same database reached through MSDASQL and the server's own ODBC driver (PostgreSQL Unicode,
// MariaDB Unicode); Firebird has no ODBC driver here and throws std::invalid_argument.
QString odbcText(Server server, const QString& text);

// A new, empty database on a test server, dropped again by the destructor. Every test gets its
// own, so tests run side by side. Throws std::runtime_error when the server's variable is not set
// or the database cannot be made.
class ScratchDatabase {
public:
    explicit ScratchDatabase(Server server);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    Server server() const { return server_; }
    const QString& name() const { return name_; }
    const QString& connectionText() const { return text_; }
    // Runs the statements in order on one connection to the database.
    void run(const QStringList& statements) const;

private:
    Server server_;
    QString name_;
    QString text_;
};

}  // namespace qz7::test
