#pragma once

#include <QString>
#include <QStringList>

namespace qz7::db {
class Connection;
}

namespace qz7::bench {

// The size of a generated source database.
struct SchemaShape {
    int tables = 2000;
    int foreignKeys = 3000;
    int views = 300;
};

// Creates a SQLite file with shape.tables tables (each with columns named after its own
// four-character key prefix, a primary key and an index), shape.foreignKeys foreign keys between
// them without cycles, and shape.views views that read other views. Tables and views are created
// in a shuffled order, so the catalogue order is far from the creation order. Fixed seed: the
// same shape gives the same file.
void createLargeSource(const QString& path, const SchemaShape& shape);

// The statements createLargeSource runs, in their order (date columns are DATETIME).
QStringList largeSourceStatements(const SchemaShape& shape);

// Creates a SQLite file with a single chain of foreign keys: table 1 refers to table 2, table 2
// to table 3 and so on. Created in name order, every table comes before the one it needs (the
// catalogue order is the reverse of the dependency order); created in reverse name order, every
// table comes after it.
enum class ChainOrder { NameOrder, ReverseNameOrder };
void createChain(const QString& path, int tables, ChainOrder order);

// Runs the statements on a server, again and again: one that names a table not made yet (the
// generator shuffles them, and a server checks a reference when it is made) waits for the next
// pass. Throws when a pass makes no progress.
void runUntilAllSucceed(qz7::db::Connection& connection, QStringList statements);

}  // namespace qz7::bench
