/*
 * Builds SQLite schemas as lists of SQL text and runs each list in a new file as one transaction.
 * Tables and views are plain numbers from 0 up; their names, key prefixes and columns are derived
 * from the number alone, so a statement can name a table that is created later. The random parts
 * of the large schema, first the foreign keys and then the view order, draw from one seeded
 * generator, so changing the order or number of draws changes what follows. The retry loop at the
 * end serves connections that refuse a statement until the objects it names exist.
 */
#include "schema_generator.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "db/Connection.h"
#include "db/Error.h"

namespace qz7::bench {

namespace {

// "T" and three base-36 digits: a distinct four-character key prefix for up to 46,656 tables.
QString prefixOf(int table) {
    // Table 35 gives "T00Z" and table 36 "T010". From table 46,656 on the number needs four
    // digits, and rightJustified pads but does not cut, so the prefix grows to five characters.
    return QStringLiteral("T") + QString::number(table, 36).toUpper().rightJustified(3, u'0');
}

QString tableName(int table) {
    // The zero padding makes name order equal number order up to table 99,999, which the name
    // order of createChain relies on.
    return QStringLiteral("QZ7TBench%1").arg(table, 5, 10, QChar(u'0'));
}

QString viewName(int view) {
    return QStringLiteral("QZ7VBench%1").arg(view, 4, 10, QChar(u'0'));
}

// Runs statements in one transaction on a new SQLite file through Qt's driver.
void writeSqlite(const QString& path, const QStringList& statements) {
    // Qt keeps connections in a registry by name; the path in the name keeps files apart.
    const QString name = QStringLiteral("schema-generator-") + path;
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase, which requires that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        // Without the transaction SQLite would commit every CREATE on its own, which is far slower
        // for thousands of statements.
        db.transaction();
        QSqlQuery query(db);
        for (const QString& sql : statements)
            if (!query.exec(sql))
                throw std::runtime_error(
                    (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
        db.commit();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

struct ForeignKey {
    int dependency;
    int number;  // running number of the key, names its column
};

QString createTable(int table, const std::vector<ForeignKey>& keys) {
    const QString p = prefixOf(table);
    QStringList columns{p + QStringLiteral("ID INTEGER PRIMARY KEY"),
                        p + QStringLiteral("Name VARCHAR(50) NOT NULL DEFAULT ''"),
                        p + QStringLiteral("Date DATETIME"),
                        p + QStringLiteral("Amount DECIMAL(18,2) DEFAULT 0"),
                        p + QStringLiteral("Note TEXT")};
    // The key's number keeps column names distinct even when two keys of a table refer to the same
    // table. Key 7 from table 1 to table 0 becomes "T001Ref7 INTEGER REFERENCES QZ7TBench00000
    // (T000ID)". SQLite accepts a reference to a table that does not exist yet.
    for (const ForeignKey& key : keys)
        columns << QStringLiteral("%1Ref%2 INTEGER REFERENCES %3 (%4ID)")
                       .arg(p)
                       .arg(key.number)
                       .arg(tableName(key.dependency), prefixOf(key.dependency));
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(tableName(table), columns.join(QStringLiteral(", ")));
}

QString createIndex(int table) {
    return QStringLiteral("CREATE INDEX IX_%1_Name ON %1 (%2Name)")
        .arg(tableName(table), prefixOf(table));
}

// View 0 reads a table; every other view reads the view that halves its number, so the views
// form a tree of reads about log2(views) deep.
QString createView(int view) {
    // Views 1 and 2 read view 0, views 3 and 4 read view 1. View 299 reaches view 0 in eight
    // steps: 149, 74, 36, 17, 8, 3, 1, 0. View 0 needs table 0, so a shape with views needs at
    // least one table.
    const QString from = view == 0 ? tableName(0) + QStringLiteral(" t")
                                   : viewName((view - 1) / 2) + QStringLiteral(" t");
    return QStringLiteral("CREATE VIEW %1 AS\nSELECT t.*\nFROM %2\nWHERE 1 = 1\n")
        .arg(viewName(view), from);
}

// Foreign keys without cycles: a key goes from a table to one of lower rank, and ranks are a
// shuffled permutation of the tables.
std::vector<std::vector<ForeignKey>> foreignKeys(const SchemaShape& shape, std::mt19937& random) {
    std::vector<int> byRank(shape.tables);
    std::iota(byRank.begin(), byRank.end(), 0);
    std::shuffle(byRank.begin(), byRank.end(), random);
    std::vector<std::vector<ForeignKey>> keys(shape.tables);
    // With fewer than two tables there is no lower rank to refer to, and the distribution below
    // would get a lower bound above its upper one.
    if (shape.tables < 2) return keys;
    for (int number = 1; number <= shape.foreignKeys; ++number) {
        // The dependent rank starts at 1 and the dependency stays strictly below it, which rules
        // out cycles and self-references. With byRank {2, 0, 1}, ranks 2 and 0 make table 1 refer
        // to table 2.
        const int dependentRank = std::uniform_int_distribution<int>(1, shape.tables - 1)(random);
        const int dependencyRank = std::uniform_int_distribution<int>(0, dependentRank - 1)(random);
        keys[byRank[dependentRank]].push_back({byRank[dependencyRank], number});
    }
    return keys;
}

}  // namespace

void createLargeSource(const QString& path, const SchemaShape& shape) {
    writeSqlite(path, largeSourceStatements(shape));
}

QStringList largeSourceStatements(const SchemaShape& shape) {
    // The standard fixes the engine's sequence but leaves the results of shuffle and the
    // distributions to the library, so the output repeats for one standard library.
    std::mt19937 random(20240607);
    const std::vector<std::vector<ForeignKey>> keys = foreignKeys(shape, random);
    QStringList statements;
    // Tables go out in number order, each directly followed by its index, which needs the table;
    // only the views below are shuffled.
    for (int table = 0; table < shape.tables; ++table)
        statements << createTable(table, keys[table]) << createIndex(table);
    std::vector<int> views(shape.views);
    std::iota(views.begin(), views.end(), 0);
    std::shuffle(views.begin(), views.end(), random);
    for (int view : views) statements << createView(view);
    return statements;
}

void createChain(const QString& path, int tables, ChainOrder order) {
    QStringList statements;
    for (int table = 0; table < tables; ++table) {
        std::vector<ForeignKey> next;
        // The last table gets no key and so ends the chain. No table has more than one key, so the
        // number 1 is enough.
        if (table + 1 < tables) next.push_back({table + 1, 1});
        statements << createTable(table, next);
    }
    // Reversing the list reverses the tables because each one is a single statement here, without
    // a separate index.
    if (order == ChainOrder::ReverseNameOrder) std::reverse(statements.begin(), statements.end());
    writeSqlite(path, statements);
}

void runUntilAllSucceed(qz7::db::Connection& connection, QStringList statements) {
    // A list A, B, C where A needs B and B needs C takes three passes: C succeeds in the first, B
    // in the second, A in the third. Failed statements keep their relative order.
    while (!statements.isEmpty()) {
        QStringList later;
        for (const QString& sql : statements) {
            try {
                connection.execute(sql);
            } catch (const qz7::db::Error&) {
                // Whatever the reason, a database error means "try again later"; other exceptions
                // leave the function at once.
                later << sql;
            }
        }
        // A pass without a success changed nothing, so the next one would fail alike. Throwing
        // here guarantees the end of the loop, since every other pass shortens the list.
        if (later.size() == statements.size())
            throw qz7::db::Error(0, QStringLiteral("the schema cannot be made: ") + later.first(),
                                 connection.dataSource());
        statements = later;
    }
}

}  // namespace qz7::bench
