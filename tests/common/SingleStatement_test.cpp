/*
 * Checks that the encrypted store and the plain SQLite file treat a text with several statements
 * alike. Each case gets a fresh pair of databases holding one empty table T, and its text is run
 * on both connections. The error is checked first where one is expected, and then T is read back.
 * That last read is what shows whether any part of a refused text took effect.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Open.h"
#include "store/StoreConnection.h"

using namespace qz7;
using test::TempFolder;

namespace {

const QString kPassword = QStringLiteral("one-statement");
const QString kTable = QStringLiteral("CREATE TABLE T (x TEXT)");

// The two SQLite backends: an encrypted store and a plain file.
struct Backends {
    // Members are destroyed in reverse order, so declaring the folder first keeps it in place
    // until both connections to the files inside it are gone.
    TempFolder folder;
    db::ConnectionPtr store;
    db::ConnectionPtr plain;

    Backends() {
        const QString storePath = folder.file(QStringLiteral("Store.dat"));
        const QString plainPath = folder.file(QStringLiteral("plain.db"));
        test::createStore(storePath, kPassword, {kTable});
        test::createSqliteFile(plainPath, {kTable});
        store = db::openUnpooled(store::StoreConnectionString(storePath, kPassword));
        plain = db::openUnpooled(QStringLiteral("Provider=SQLite;Data Source=") + plainPath);
    }
};

// A text with several statements is refused by both backends, with the same error and before
// any of it runs; semicolons that do not end a statement, and blanks after the end, are fine.
TEST(SingleStatement, BothSqliteBackendsRunOneStatementOrRefuseTheText) {
    // An accepted text may leave T empty, so rowsAfter tells "" from null: creating the trigger
    // succeeds without firing it and expects "", while null expects an error. A comment before the
    // final semicolon is accepted, but one after it is refused like a second statement.
    const struct {
        const char* what;
        const char* sql;
        const char* rowsAfter;  // the values of T afterwards; null: the text is refused
        bool query = false;     // through query() instead of execute()
    } cases[] = {
        {"one statement", "INSERT INTO T VALUES ('a')", "a"},
        {"a final semicolon and blanks", "INSERT INTO T VALUES ('a');  \r\n", "a"},
        {"a semicolon in a string", "INSERT INTO T VALUES ('a;b')", "a;b"},
        {"a semicolon in a comment", "INSERT INTO T VALUES ('a') -- no; more", "a"},
        {"a trigger body",
         "CREATE TRIGGER Twice AFTER INSERT ON T WHEN new.x = 'a' BEGIN "
         "INSERT INTO T VALUES ('b'); INSERT INTO T VALUES ('c'); END;",
         ""},
        {"two inserts", "INSERT INTO T VALUES ('a'); INSERT INTO T VALUES ('b')", nullptr},
        {"a drop after a select", "SELECT * FROM T; DROP TABLE T", nullptr, true},
        {"an empty second statement", "INSERT INTO T VALUES ('a');;", nullptr},
        {"a comment after the end", "INSERT INTO T VALUES ('a'); -- done", nullptr},
    };
    for (const auto& c : cases) {
        // Made anew for each case, since rows or a trigger left by an earlier one would change
        // what T holds later.
        Backends backends;
        for (db::Connection* connection : {backends.store.get(), backends.plain.get()}) {
            SCOPED_TRACE(std::string(c.what) + (connection == backends.store.get()
                                                    ? " in a store"
                                                    : " in a plain SQLite file"));
            const QString sql = QString::fromUtf8(c.sql);
            const auto run = [&] {
                // Asking for the first row makes the query run, so an error is caught by the same
                // handler whether it comes from query() or from next().
                if (c.query) connection->query(sql)->next();
                else connection->execute(sql);
            };
            if (c.rowsAfter) {
                EXPECT_NO_THROW(run());
            } else {
                try {
                    run();
                    ADD_FAILURE() << "the text was not refused";
                } catch (const db::Error& error) {
                    EXPECT_EQ(error.number(), db::errc::kSeveralStatements);
                    EXPECT_TRUE(error.text().contains(connection->dataSource()))
                        << error.text().toStdString();
                    EXPECT_TRUE(error.text().contains(QStringLiteral("more than one statement")));
                }
            }
            QStringList values;
            // For a refused text T must still exist and be empty. With the two inserts, an "a"
            // here would mean the first had run before the refusal, and after the select with a
            // drop this read would itself fail if the table were gone.
            for (const db::Row& row : connection->rows(QStringLiteral("SELECT x FROM T ORDER BY x")))
                values << row.value(0).toString();
            EXPECT_EQ(values.join(u','), QString::fromUtf8(c.rowsAfter ? c.rowsAfter : ""));
        }
    }
}

}  // namespace
