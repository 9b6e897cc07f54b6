#include <gtest/gtest.h>

#include "SalesSchema.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/PublishRun.h"
#include "store/StoreConnection.h"
#include "store/StoreFiles.h"
#include "store/StorePassword.h"
#include "store/StoreSchema.h"

using namespace qz7;

namespace {

class QuietSink : public publisher::PublishSink {
public:
    void remark(const QString&) override {}
    void pump() override {}
};

// Generate Script on a PostgreSQL source: the catalogue lists tables by name, which puts every
// table of the sales schema before the tables it refers to; the run must turn that around.
TEST(ServerPublish, PostgresTablesComeAfterTheTablesTheyReferTo) {
    const QString password = QStringLiteral("server-publish-pass");
    test::TempFolder folder;
    store::setStorePassword(password);
    test::createStore(store::storePath(folder.path(), store::kCatalogueStore), password,
                      store::schemaStatements(store::StoreKind::Catalogue));
    test::ScratchDatabase database(test::Server::PostgreSql);
    // Jet compares names without regard to case, and so does the ordering: ZONE would stand in for
    // Zone.
    database.run(test::salesSchema(test::Server::PostgreSql) + QStringList{"DROP TABLE \"ZONE\""});

    publisher::PublishOptions options;
    options.table = true;
    QuietSink sink;
    const publisher::PublishResult result =
        publisher::runPublish(database.connectionText(), options, folder.path(), sink);

    const QStringList& order = result.tableNames;
    ASSERT_EQ(order.size(), 5) << order.join(u',').toStdString();
    EXPECT_LT(order.indexOf("Zone"), order.indexOf("Customer")) << order.join(u',').toStdString();
    EXPECT_LT(order.indexOf("Customer"), order.indexOf("OrderHead"))
        << order.join(u',').toStdString();
    EXPECT_LT(order.indexOf("OrderHead"), order.indexOf("OrderLine"))
        << order.join(u',').toStdString();
    EXPECT_TRUE(result.cycles.isEmpty());
    EXPECT_EQ(result.viewCount, 4);

    // Defaults arrive as values: text quoted once, numbers bare, dates and generators left out.
    for (const char* line :
         {"[CustName] NVARCHAR (50) NOT NULL DEFAULT 'N/A',", "[CustCredit] INT NULL DEFAULT 100,",
          "[CustRate] FLOAT NULL DEFAULT 1.5,", "[CustActive] SMALLINT NULL DEFAULT 1,",
          "[CustStamp] DATETIME NULL,", "[CustNo] INT NOT NULL,"})
        EXPECT_TRUE(result.table.contains(QString::fromUtf8(line))) << line << "\n"
                                                                    << result.table.toStdString();
    EXPECT_TRUE(
        result.foreign.contains(QLatin1String("REFERENCES OrderHead (\r\nOrdBranch,OrdNo\r\n)")))
        << result.foreign.toStdString();
    db::closeIdleConnections();
}

}  // namespace
