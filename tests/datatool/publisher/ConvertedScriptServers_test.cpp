/*
 * Publishes a source database, converts the script for a target server, runs it in a scratch
 * database and looks for what got lost on the way. The first suite crosses three sources with
 * three servers and leaves the judging to Comparison, which reads both catalogues and collects one
 * line for each difference. The second suite publishes one SQLite table with binary columns and
 * defaults, then writes and reads real bytes on each server. The store folder and its password
 * must be set up before runPublish is called.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <memory>

#include "AccessFixtures.h"
#include "SalesSchema.h"
#include "SqlScript.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "catalogue/SchemaCatalogue.h"
#include "db/Error.h"
#include "db/Open.h"
#include "publisher/PublishRun.h"
#include "publisher/PublishScriptFile.h"
#include "publisher/TableScript.h"
#include "sqltext/TargetNames.h"
#include "store/StoreAdmin.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"

// The scripts converted for PostgreSQL, MariaDB and Firebird, run on an empty database of that
// kind: the new database's catalogue, read back by the project's readers, must hold what the
// source holds.
using namespace qz7;
using test::Server;

namespace {

// initStores creates the stores with this password and setStorePassword hands it over for opening
// them, so both calls must use the same one.
const QString kPassword = QStringLiteral("round-trip-pw");

enum class Source { SystemDatabase, Northwind, PostgresSales };

// Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores and
// wants each name once.
std::string sourceName(Source source) {
    switch (source) {
    case Source::SystemDatabase: return "SystemDatabase";
    case Source::Northwind: return "Northwind";
    case Source::PostgresSales: return "PostgresSales";
    }
    return "";
}

// This value selects the name mapping for the comparison, while kindOf selects the script that is
// written. Both must stand for the same server, or tables that did arrive would be looked up under
// the wrong names and reported as missing.
sqltext::ScriptTarget targetOf(Server server) {
    switch (server) {
    case Server::PostgreSql: return sqltext::ScriptTarget::PostgreSql;
    case Server::MySql: return sqltext::ScriptTarget::MySql;
    case Server::Firebird: return sqltext::ScriptTarget::Firebird;
    }
    return sqltext::ScriptTarget::PostgreSql;
}

QString kindOf(Server server) {
    switch (server) {
    case Server::PostgreSql: return QStringLiteral("PROTGESSQL");
    case Server::MySql: return QStringLiteral("MYSQL");
    case Server::Firebird: return QStringLiteral("FIREBIRD");
    }
    return QString();
}

// runPublish needs a sink to report to; the tests judge the returned result, so remarks are
// dropped and the pump does nothing.
class QuietSink : public publisher::PublishSink {
public:
    void remark(const QString&) override {}
    void pump() override {}
};

// Keeps the order of the key, so comparing two of these lists also compares the column order.
QStringList namesOf(const QList<catalogue::KeyColumn>& columns) {
    QStringList names;
    for (const catalogue::KeyColumn& column : columns) names << column.name;
    return names;
}

// What a source holds and the new database lacks, one line each.
class Comparison {
public:
    Comparison(catalogue::SchemaCatalogue& source, catalogue::SchemaCatalogue& target, sqltext::ScriptTarget kind)
        : source_(source), target_(target), kind_(kind) {}

    QStringList differences(const publisher::PublishResult& result) {
        for (const QString& table : result.tableNames) compareTable(table);
        // A view the publisher could not write as T-SQL is in its script as a comment only.
        const QString notWritten = result.viewsAsComments.join(u'\n');
        for (const catalogue::Entry& entry : source_.entries())
            if (entry.type == QLatin1String("VIEW") && !notWritten.contains("\"" + entry.name + "\""))
                compareView(entry);
        return differences_;
    }

private:
    // The same function the conversion uses for names, so the expected name follows its rules for
    // this target and not a copy of them.
    QString mapped(const QString& name) const { return sqltext::targetName(name, kind_); }
    QStringList mapped(const QStringList& names) const {
        QStringList out;
        for (const QString& name : names) out << mapped(name);
        return out;
    }
    // Takes the source's name and maps it itself, so callers must not pass a name that is already
    // mapped. The result points into the target's entries, or is null when nothing matches
    // exactly.
    const catalogue::Entry* targetEntry(const QString& name) {
        for (const catalogue::Entry& entry : target_.entries())
            if (entry.name == mapped(name)) return &entry;
        return nullptr;
    }

    void compareTable(const QString& name) {
        const catalogue::Entry* source = source_.entry(name);
        const catalogue::Entry* target = targetEntry(name);
        if (!source) return;
        if (!target) {
            // One line stands for the whole table; going on would add a line for every column, key
            // and index of it.
            differences_ << "table " + name + " is missing";
            return;
        }
        QSet<QString> keyColumns;  // the column fixes before the keys make these NOT NULL
        // Primary and foreign key columns are collected, unique keys are not. The names are stored
        // in upper case, and each lookup converts its name too, so letter case does not matter.
        for (const catalogue::Key& key : source->keys)
            if (key.type != catalogue::kUniqueKey)
                for (const catalogue::KeyColumn& column : key.columns) keyColumns << column.name.toUpper();
        for (const catalogue::Column& column : source->columns) compareColumn(name, column, *target, keyColumns);
        compareKeys(name, *source, *target);
        compareIndexes(name, *source, *target, keyColumns);
    }

    // The column as the publisher writes it (type text, NULL, DEFAULT), from both databases.
    void compareColumn(const QString& table, catalogue::Column column, const catalogue::Entry& target,
                       const QSet<QString>& keyColumns) {
        const catalogue::Column* arrived = target.column(mapped(column.name));
        if (!arrived) {
            differences_ << "column " + table + "." + column.name + " is missing";
            return;
        }
        // The expected column is a copy with only Nullable adjusted: a nullable foreign key column
        // in the source must arrive as NOT NULL, because the script makes it so before adding the
        // key. Without this, such columns would be reported as differences.
        catalogue::Column expected = column;
        for (catalogue::Property& property : expected.properties)
            if (property.name == QLatin1String("Nullable"))
                property.value = column.nullable() && !keyColumns.contains(column.name.toUpper());
        catalogue::Column got = *arrived;
        // The target's column may carry a mapped name, which would show up in the definition text.
        // With the source's name put back, the two texts differ only in type, nullability or
        // default.
        got.name = column.name;
        const QString want = publisher::columnDefinition(expected);
        const QString have = publisher::columnDefinition(got);
        // Jet reports no columns for a union query; its view only has to arrive.
        if (!want.isEmpty() && want != have) differences_ << "column " + table + ": " + want + " arrived as " + have;
    }

    // Keys are matched by what they hold and not by their own names: a primary key by its columns
    // in order, a foreign key by its related table and its columns in order. The key's name serves
    // only for the message. Unique keys are not compared here.
    void compareKeys(const QString& table, const catalogue::Entry& source, const catalogue::Entry& target) {
        if (const catalogue::Key* primary = source.primaryKey()) {
            const catalogue::Key* arrived = target.primaryKey();
            if (!arrived || namesOf(arrived->columns) != mapped(namesOf(primary->columns)))
                differences_ << "primary key of " + table + " is missing";
        }
        for (const catalogue::Key& key : source.keys) {
            if (key.type != catalogue::kForeignKey) continue;
            bool found = false;
            for (const catalogue::Key& arrived : target.keys)
                found = found || (arrived.type == catalogue::kForeignKey && arrived.relatedTable == mapped(key.relatedTable) &&
                                  namesOf(arrived.columns) == mapped(namesOf(key.columns)));
            if (!found) differences_ << "foreign key " + key.name + " of " + table + " is missing";
        }
    }

    // The publisher writes the indexes that share no column with a key.
    void compareIndexes(const QString& table, const catalogue::Entry& source, const catalogue::Entry& target,
                        const QSet<QString>& keyColumns) {
        // One shared column is enough to skip an index: with CustNo in a key, an index on CustNo
        // and City is not expected in the target. The others are matched by their columns in
        // order, since an index may arrive under another name.
        for (const catalogue::Index& index : source.indexes) {
            if (std::any_of(index.columns.begin(), index.columns.end(),
                            [&](const QString& c) { return keyColumns.contains(c.toUpper()); }))
                continue;
            bool found = false;
            for (const catalogue::Index& arrived : target.indexes) found = found || arrived.columns == mapped(index.columns);
            if (!found) differences_ << "index " + index.name + " of " + table + " is missing";
        }
    }

    // Only the names and order of the view's columns are compared, in upper case on both sides, so
    // a server that changes the letter case of a column passes. An entry of the right name that is
    // not a view counts as missing.
    void compareView(const catalogue::Entry& view) {
        const catalogue::Entry* arrived = targetEntry(view.name);
        if (!arrived || arrived->type != QLatin1String("VIEW")) {
            differences_ << "view " + view.name + " is missing";
            return;
        }
        QStringList want;
        QStringList have;
        for (const catalogue::ColumnRow& row : source_.columnRows(view.name)) want << mapped(row.columnName).toUpper();
        for (const catalogue::ColumnRow& row : target_.columnRows(arrived->name)) have << row.columnName.toUpper();
        // Jet reports no columns for a union query; its view only has to arrive.
        if (!want.isEmpty() && want != have) differences_ << "view " + view.name + " has the columns " + have.join(u',') + " for " + want.join(u',');
    }

    catalogue::SchemaCatalogue& source_;
    catalogue::SchemaCatalogue& target_;
    sqltext::ScriptTarget kind_;
    QStringList differences_;
};

class ConvertedScriptServers : public ::testing::TestWithParam<std::tuple<Source, Server>> {
protected:
    // The stores are created once for the whole suite, and all combinations of source and server
    // share the folder. The static pointer is needed because suite setup runs before there is a
    // test object.
    static void SetUpTestSuite() {
        folder_ = new test::TempFolder;
        const auto made = store::initStores(folder_->path(), kPassword, true, false);
        ASSERT_TRUE(made.ok) << made.error.toStdString();
    }
    static void TearDownTestSuite() {
        // Pooled connections may still hold the store files open, and an open file can keep a
        // folder from being deleted, so they are closed first.
        db::closeIdleConnections();
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { store::setStorePassword(kPassword); }

    static test::TempFolder* folder_;
};

test::TempFolder* ConvertedScriptServers::folder_ = nullptr;

TEST_P(ConvertedScriptServers, EveryTableKeyIndexAndViewArrives) {
    const auto [source, server] = GetParam();
    // The copied fixture and the sales database are declared outside the switch because the source
    // is opened twice, once by runPublish and again for the comparison. Declared inside a case,
    // they would be gone by then.
    test::TempFolder copies;
    std::unique_ptr<test::ScratchDatabase> salesDatabase;
    QString sourceText;
    switch (source) {
    case Source::SystemDatabase:
        sourceText = store::StoreConnectionString(store::storePath(folder_->path(), store::kSystemDatabase));
        break;
    // The braces give the path declared by the macro its own scope; without them the jump to the
    // next case would cross its initialisation, which C++ does not allow.
    case Source::Northwind: {
        QZ7_ACCESS_FIXTURE(path, copies, "nwind.mdb");
        sourceText = test::jetConnectionText(path);
        break;
    }
    case Source::PostgresSales:
        salesDatabase = std::make_unique<test::ScratchDatabase>(Server::PostgreSql);
        salesDatabase->run(test::salesSchema(Server::PostgreSql));
        sourceText = salesDatabase->connectionText();
        break;
    }

    publisher::PublishOptions options;
    options.table = true;
    options.dataType = false;  // the type fixes change types on purpose
    QuietSink sink;
    const publisher::PublishResult result = publisher::runPublish(sourceText, options, folder_->path(), sink);
    // The sections come from the same options as the run, so the script asks for what was
    // published.
    const publisher::ScriptFile script = publisher::scriptFile(result, publisher::scriptSections(options), kindOf(server));

    test::ScratchDatabase target(server);
    QStringList failed;
    {
        const db::ConnectionPtr connection = db::open(target.connectionText());
        for (const QString& statement : test::sqlScriptStatements(script.text)) {
            // A failing statement is noted and the loop goes on, so one run shows all statements
            // the server refuses. The text is cut to 400 characters to keep the message readable.
            try {
                connection->execute(statement);
            } catch (const db::Error& error) {
                failed << error.text() + "\n    in: " + statement.left(400);
            }
        }
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join("\n").toStdString();

    // Both catalogues are opened only now, after the script has run, so the target is read as the
    // script left it. They are declared after the scratch database and therefore destroyed before
    // it.
    const std::unique_ptr<catalogue::SchemaCatalogue> sourceCatalogue = catalogue::openCatalogue(db::open(sourceText));
    const std::unique_ptr<catalogue::SchemaCatalogue> targetCatalogue =
        catalogue::openCatalogue(db::open(target.connectionText()));
    const QStringList differences =
        Comparison(*sourceCatalogue, *targetCatalogue, targetOf(server)).differences(result);
    EXPECT_TRUE(differences.isEmpty()) << differences.join("\n").toStdString();
    // Every statement of the publisher has a form on every target.
    EXPECT_EQ(script.commentedStatements, 0) << script.text.toStdString();
    // Northwind's Invoices Filter reads a field of an Access form; no database has that.
    EXPECT_EQ(result.viewsAsComments.size(), source == Source::Northwind ? 1 : 0)
        << result.viewsAsComments.join('\n').toStdString();
    db::closeIdleConnections();
}

// Three sources times three servers make nine tests, each named after its pair with "To" in
// between.
INSTANTIATE_TEST_SUITE_P(
    SourcesAndServers, ConvertedScriptServers,
    ::testing::Combine(::testing::Values(Source::SystemDatabase, Source::Northwind, Source::PostgresSales),
                       ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird)),
    [](const auto& info) {
        return sourceName(std::get<0>(info.param)) + "To" + test::serverName(std::get<1>(info.param));
    });

}  // namespace

namespace {

// Bytes of every value, many times over: a picture, as far as a database can tell.
QByteArray everyByte(int times) {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    return bytes.repeated(times);
}

// A SQLite source with bytes of every kind (fixed, variable, unbounded) and defaults: bytes on a
// binary column, a text spelling a number and one spelling none on number columns. Published,
// converted for each server and run there, it creates its table, whose binary columns hold any
// bytes and keep their defaults; the default that is no number is left out with a note.
class BinaryColumnsOnServers : public ::testing::TestWithParam<Server> {};

TEST_P(BinaryColumnsOnServers, ArePublishedConvertedCreatedAndHoldBytes) {
    const Server server = GetParam();
    test::TempFolder folder;
    ASSERT_TRUE(store::initStores(folder.path(), kPassword, false, false).ok);
    store::setStorePassword(kPassword);
    const QString source = folder.file(QStringLiteral("pictures.db"));
    test::createSqliteFile(source, {"CREATE TABLE Picture (PicNo INTEGER NOT NULL PRIMARY KEY, PicChip BINARY(16), "
                                    "PicThumb VARBINARY(200) DEFAULT x'01ff', PicData BLOB, "
                                    "PicRate REAL DEFAULT 'N/A', PicCount INT DEFAULT '12')"});
    publisher::PublishOptions options;
    options.table = true;
    options.dataType = false;
    QuietSink sink;
    const publisher::PublishResult result =
        publisher::runPublish(QStringLiteral("Provider=SQLite;Data Source=") + source, options, folder.path(), sink);
    const publisher::ScriptFile script = publisher::scriptFile(result, publisher::scriptSections(options), kindOf(server));
    // The default that is no number must leave a trace in the script, as the created table no
    // longer shows that there was one.
    EXPECT_TRUE(script.text.contains("DEFAULT 'N/A' of column PicRate, which takes only numbers")) << script.text.toStdString();

    test::ScratchDatabase target(server);
    {
        // An unpooled connection really closes at the end of the block instead of waiting in the
        // pool, so it is gone before the scratch database is.
        const db::ConnectionPtr connection = db::openUnpooled(target.connectionText());
        for (const QString& statement : test::sqlScriptStatements(script.text)) {
            SCOPED_TRACE(statement.toStdString());
            connection->execute(statement);
        }
        // Maps the name as the conversion did and then quotes it for this server, so the
        // statements find the table whatever letter case it was created with.
        const auto name = [&](const char* n) {
            return connection->quoteIdentifier(sqltext::targetName(QLatin1String(n), targetOf(server)));
        };
        // The last 16 values, F0 to FF, fill the BINARY(16) column completely, so padding to the
        // fixed length cannot change what is read back. The thumb runs from 00 to C7 and fills its
        // 200 bytes, which puts a zero byte at the very start.
        const QByteArray chip = everyByte(1).right(16);
        const QByteArray thumb = everyByte(1).left(200);
        const QByteArray picture = everyByte(4096);  // 1 MiB
        connection->execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                                .arg(name("Picture"), name("PicNo"), name("PicChip"), name("PicThumb"), name("PicData")),
                            {1, chip, thumb, picture});
        // Only the key is given, so the other columns of this row show the defaults that the
        // created table really has.
        connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(name("Picture"), name("PicNo")), {2});
        const std::vector<db::Row> rows =
            connection->rows(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6")
                                 .arg(name("PicChip"), name("PicThumb"), name("PicData"), name("PicCount"),
                                      name("Picture"), name("PicNo")));
        // Stops here on a wrong count, since the checks below index both rows. Ordering by PicNo
        // makes row 0 the one with the bytes and row 1 the one with the defaults.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].toByteArray(), chip);
        EXPECT_EQ(rows[0][1].toByteArray(), thumb);
        EXPECT_EQ(rows[0][2].toByteArray(), picture);
        EXPECT_EQ(rows[1][1].toByteArray(), QByteArray::fromHex("01ff"));
        EXPECT_TRUE(rows[1][2].isNull());
        // The source spells this default as the text '12', and it must arrive as a number.
        EXPECT_EQ(rows[1][3].toInt(), 12);
    }
    db::closeIdleConnections();
}

INSTANTIATE_TEST_SUITE_P(Servers, BinaryColumnsOnServers,
                         ::testing::Values(Server::PostgreSql, Server::MySql, Server::Firebird),
                         [](const auto& info) { return test::serverName(info.param); });

}  // namespace
