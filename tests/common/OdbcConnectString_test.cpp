/*
 * Checks how an OLE DB style connection text becomes an ODBC connect string and a short label for
 * the data source. Each text is parsed and handed to odbcTarget, and both results are compared as
 * whole strings, so the order of the attributes counts as much as their values. Texts that name no
 * target must throw.
 */
#include <gtest/gtest.h>

#include "db/ConnectionText.h"
#include "db/Error.h"
#include "db/OdbcConnectString.h"

using namespace qz7;

namespace {

// SQL Server and Sybase texts become FreeTDS ODBC strings; MSDASQL passes its attributes through.
TEST(OdbcConnectString, OdbcProvidersBuildTheirDriverStrings) {
    struct Case {
        const char* text;
        const char* connectString;
        // Reads host:port/database, with the port left out when the connect string has none.
        // MSDASQL gives "DSN name", or driver, server and database when there is no DSN.
        const char* dataSource;
    };
    // "db1,1433" and "ase1:5001" both split into Server and Port; a "tcp:" prefix is dropped and
    // an instance name stays in Server. A TDS_Version in the text wins over the default of 7.4,
    // and ASE falls back to port 5000. A password holding a semicolon is put in braces, or it
    // would end at "p".
    const Case cases[] = {
        {"Provider=SQLOLEDB;Data Source=db1,1433;Initial Catalog=Sales;User ID=sa;Password=\"p;w\"",
         "Driver=FreeTDS;Server=db1;Port=1433;Database=Sales;UID=sa;PWD={p;w};TDS_Version=7.4;"
         "ClientCharset=UTF-8",
         "db1:1433/Sales"},
        {"Provider=SQLNCLI11;Server=tcp:db1\\SQLEXPRESS;Database=Sales;UID=sa;PWD=x",
         "Driver=FreeTDS;Server=db1\\SQLEXPRESS;Database=Sales;UID=sa;PWD=x;TDS_Version=7.4;"
         "ClientCharset=UTF-8",
         "db1\\SQLEXPRESS/Sales"},
        {"Provider=MSOLEDBSQL;Data Source=db1;Port=1500;Initial Catalog=Sales;User "
         "ID=sa;Password=x;TDS_Version=7.2",
         "Driver=FreeTDS;Server=db1;Port=1500;Database=Sales;UID=sa;PWD=x;TDS_Version=7.2;"
         "ClientCharset=UTF-8",
         "db1:1500/Sales"},
        {"Provider=ASEOLEDB;Data Source=ase1:5001;Catalog=Sales;User ID=sa;Password=x",
         "Driver=FreeTDS;Server=ase1;Port=5001;Database=Sales;UID=sa;PWD=x;TDS_Version=5.0;"
         "ClientCharset=UTF-8",
         "ase1:5001/Sales"},
        {"Provider=Sybase.ASEOLEDBProvider;Data Source=ase1;Initial Catalog=Sales;User "
         "ID=sa;Password=x",
         "Driver=FreeTDS;Server=ase1;Port=5000;Database=Sales;UID=sa;PWD=x;TDS_Version=5.0;"
         "ClientCharset=UTF-8",
         "ase1:5000/Sales"},
        {"Provider=MSDASQL;DSN=Sales;UID=u;PWD=x", "DSN=Sales;UID=u;PWD=x", "DSN Sales"},
        {"Provider=MSDASQL.1;Data Source=Sales;User ID=u;Password=x;Persist Security Info=False",
         "UID=u;PWD=x;DSN=Sales", "DSN Sales"},
        {"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=h;Database=d;Uid=u;Pwd=x",
         "Driver={PostgreSQL Unicode};Server=h;Database=d;Uid=u;Pwd=x", "PostgreSQL Unicode h/d"},
        {"Provider=MSDASQL;Extended Properties=\"DSN=Sales;UID=u;PWD=x\"", "DSN=Sales;UID=u;PWD=x",
         "DSN Sales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const db::OdbcTarget target =
            db::odbcTarget(db::ConnectionText::parse(QString::fromUtf8(c.text)));
        EXPECT_EQ(target.connectString, QString::fromUtf8(c.connectString));
        EXPECT_EQ(target.dataSource, QString::fromUtf8(c.dataSource));
    }
    // A user alone does not tell ODBC where to connect: MSDASQL needs a DSN or driver.
    EXPECT_THROW(
        db::odbcTarget(db::ConnectionText::parse(QStringLiteral("Provider=MSDASQL;UID=u"))),
        db::Error);
    // A database without a server is refused too.
    EXPECT_THROW(db::odbcTarget(db::ConnectionText::parse(
                     QStringLiteral("Provider=SQLOLEDB;Initial Catalog=x"))),
                 db::Error);
}

}  // namespace
