#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "SilentListener.h"
#include "TestServers.h"
#include "db/ConnectionText.h"
#include "db/ErrorCodes.h"
#include "db/FirebirdProbe.h"
#include "db/Open.h"
#include "db/ServerAddress.h"

using namespace qz7;
using test::Server;

namespace {

db::ConnectionText requiredText(Server server) {
    return db::ConnectionText::parse(test::requiredServerText(server));
}

QString withProvider(db::ConnectionText text, const char* provider) {
    text.set(QStringLiteral("Provider"), QString::fromLatin1(provider));
    return text.toString();
}

const char* probeSql(Server server) {
    return server == Server::Firebird ? "SELECT 1 FROM RDB$DATABASE" : "SELECT 1";
}

// Every provider name of the Windows world opens its kind of server.
TEST(ServerProviders, EveryAcceptedNameOpensItsServer) {
    struct Case {
        const char* provider;
        Server server;
        db::Backend backend;
    };
    const Case cases[] = {
        {"PostgreSQL OLE DB Provider", Server::PostgreSql, db::Backend::PostgreSql},
        {"PGNP.1", Server::PostgreSql, db::Backend::PostgreSql},
        {"postgresql", Server::PostgreSql, db::Backend::PostgreSql},
        {"MySQLProv", Server::MySql, db::Backend::MySql},
        {"MySQL", Server::MySql, db::Backend::MySql},
        {"MariaDB", Server::MySql, db::Backend::MySql},
        {"LCPI.IBProvider.3", Server::Firebird, db::Backend::Firebird},
        {"LCPI.IBProvider", Server::Firebird, db::Backend::Firebird},
        {"IBProvider", Server::Firebird, db::Backend::Firebird},
        {"Firebird", Server::Firebird, db::Backend::Firebird},
        {"InterBase", Server::Firebird, db::Backend::Firebird},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        const db::ConnectionPtr connection =
            db::open(withProvider(requiredText(c.server), c.provider));
        EXPECT_EQ(connection->backend(), c.backend);
        EXPECT_EQ(connection->scalar(QString::fromLatin1(probeSql(c.server))).toInt(), 1);
        EXPECT_TRUE(db::supportedProviders().contains(QString::fromLatin1(c.provider),
                                                      Qt::CaseInsensitive));
    }
}

// The keys other providers use for the same parts: Server/Database/UID/PWD, PostgreSQL OLE DB's
// Location (the database), MySQLProv's Location (the server) with Data Source (the database), and
// Firebird's host in Data Source with the path in Initial Catalog.
TEST(ServerProviders, OtherKeySpellingsNameTheSameDatabase) {
    const db::ConnectionText pg = requiredText(Server::PostgreSql);
    const db::ConnectionText my = requiredText(Server::MySql);
    const db::ConnectionText fb = requiredText(Server::Firebird);
    const auto value = [](const db::ConnectionText& text, const char* key) {
        return text.value(QString::fromLatin1(key));
    };
    const QString fbSource = fb.dataSource();
    const QString fbHost = fbSource.left(fbSource.indexOf(u':')).section(u'/', 0, 0);
    const QString fbPort = fbSource.left(fbSource.indexOf(u':')).section(u'/', 1, 1);
    const QString fbPath = fbSource.mid(fbSource.indexOf(u':') + 1);
    const QStringList texts{
        QStringLiteral("Provider=PGNP.1;Server=%1;Port=%2;Database=%3;UID=%4;PWD=%5")
            .arg(pg.dataSource(), value(pg, "Port"), value(pg, "Initial Catalog"),
                 value(pg, "User ID"), value(pg, "Password")),
        QStringLiteral("Provider=PostgreSQL OLE DB Provider;Data "
                       "Source=%1;Port=%2;Location=%3;User ID=%4;Password=%5")
            .arg(pg.dataSource(), value(pg, "Port"), value(pg, "Initial Catalog"),
                 value(pg, "User ID"), value(pg, "Password")),
        QStringLiteral(
            "Provider=MySQLProv;Location=%1;Port=%2;Data Source=%3;User Id=%4;Password=%5")
            .arg(my.dataSource(), value(my, "Port"), value(my, "Initial Catalog"),
                 value(my, "User ID"), value(my, "Password")),
        QStringLiteral("Provider=LCPI.IBProvider.3;Data Source=%1;Port=%2;Initial Catalog=%3;User "
                       "ID=%4;Password=%5")
            .arg(fbHost, fbPort, fbPath, value(fb, "User ID"), value(fb, "Password")),
    };
    const QStringList sources{
        pg.dataSource() + u':' + value(pg, "Port") + u'/' + value(pg, "Initial Catalog"),
        pg.dataSource() + u':' + value(pg, "Port") + u'/' + value(pg, "Initial Catalog"),
        my.dataSource() + u':' + value(my, "Port") + u'/' + value(my, "Initial Catalog"), fbSource};
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(sources[i].toStdString());
        EXPECT_EQ(db::open(texts[i])->dataSource(), sources[i]);
    }
}

// A refused login names the server and the database and never the password.
TEST(ServerProviders, RefusedLoginsNameHostAndDatabaseButNotThePassword) {
    const QString wrong = QStringLiteral("Wr0ngSecret");
    for (const Server server : {Server::PostgreSql, Server::MySql, Server::Firebird}) {
        SCOPED_TRACE(test::serverName(server));
        db::ConnectionText text = requiredText(server);
        text.set(QStringLiteral("Password"), wrong);
        try {
            db::open(text.toString());
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const db::Error& e) {
            const QString message = e.text() + e.source();
            EXPECT_TRUE(message.contains(text.dataSource().section(u'/', 0, 0)))
                << message.toStdString();
            EXPECT_FALSE(message.contains(wrong)) << message.toStdString();
        }
    }
}

// Through the real FreeTDS driver: a server that is not there is reported by host and database.
TEST(ServerProviders, AnUnreachableSqlServerIsNamedWithoutItsPassword) {
    try {
        db::open(QStringLiteral(
            "Provider=SQLOLEDB;Data Source=127.0.0.1,9;Initial Catalog=Sales;User ID=sa;"
            "Password=TopSecret9"));
        ADD_FAILURE() << "a server on port 9 answered";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("127.0.0.1:9/Sales")))
            << e.text().toStdString();
        EXPECT_FALSE((e.text() + e.source()).contains(QLatin1String("TopSecret9")))
            << e.text().toStdString();
    }
}

// The driver reads its options as KEY=VALUE parts split at ';': a role holding ';' would set the
// character set or another role. Such roles are refused before any connection is tried, and the
// message names the key without repeating the value.
TEST(ServerProviders, AFirebirdRoleThatWouldSetDriverOptionsIsRefused) {
    const char* const roles[] = {
        "\"Clerk;ISC_DPB_LC_CTYPE=NONE\"",
        "\"Clerk;ISC_DPB_SQL_ROLE_NAME=RDB$ADMIN\"",
        "Clerk=Admin",
        "\"Cl\nerk\"",
    };
    for (const char* role : roles) {
        SCOPED_TRACE(role);
        const QString text = QStringLiteral("Provider=Firebird;Data Source=127.0.0.1/9:/no/such.fdb;User ID=u;"
                                            "Password=x;Role=") + QString::fromUtf8(role);
        try {
            db::open(text);
            ADD_FAILURE() << "the role was passed on";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kBadConnectionText) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("Role"))) << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QLatin1String("Clerk"))) << e.text().toStdString();
        }
    }
}

// A plain role still reaches the server: the connection runs under it.
TEST(ServerProviders, AFirebirdRoleIsPassedOn) {
    const db::ConnectionText base = requiredText(Server::Firebird);
    const db::ConnectionPtr admin = db::open(base.toString());
    try {
        admin->execute(QStringLiteral("DROP ROLE QZ7CLERK"));  // left by a run that stopped half-way
    } catch (const db::Error&) {
    }
    admin->execute(QStringLiteral("CREATE ROLE QZ7CLERK"));
    admin->execute(QStringLiteral("GRANT QZ7CLERK TO ") + base.value(QStringLiteral("User ID")));
    db::ConnectionText text = base;
    text.set(QStringLiteral("Role"), QStringLiteral("QZ7CLERK"));
    QString role;
    {
        const db::ConnectionPtr clerk = db::open(text.toString());
        role = clerk->scalar(QStringLiteral("SELECT CURRENT_ROLE FROM RDB$DATABASE")).toString().trimmed();
    }
    db::closeIdleConnections();
    admin->execute(QStringLiteral("DROP ROLE QZ7CLERK"));
    EXPECT_EQ(role, QStringLiteral("QZ7CLERK"));
}

// A server that takes the connection and never answers: every server provider gives up after
// the text's Connect Timeout, with an error that says so and names the server, not the password.
// The real servers are reached with the same options (the tests above).
TEST(ServerProviders, AServerThatNeverAnswersFailsWithinTheConnectTimeout) {
    const test::SilentListener listener;
    for (const test::ServerTarget& target : listener.targets()) {
        SCOPED_TRACE(target.kind.toStdString());
        QElapsedTimer clock;
        clock.start();
        try {
            db::open(target.text);
            ADD_FAILURE() << "a server that never answers was opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kServerTimeout) << e.text().toStdString();
            EXPECT_TRUE(
                e.text().contains(target.named + QStringLiteral(" did not answer within 2 s")))
                << e.text().toStdString();
            EXPECT_FALSE((e.text() + e.source()).contains(QLatin1String("Secret7")));
        }
        EXPECT_GE(clock.elapsed(), 1800);
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

// Connect Timeout in whole seconds, 15 when the text has none; 0 means no limit.
TEST(ServerProviders, TheConnectTimeoutIsReadInWholeSeconds) {
    const struct {
        const char* text;
        int seconds;  // -1: refused
    } cases[] = {
        {"Provider=PostgreSQL;Data Source=db1", 15},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=3", 3},
        {"Provider=PostgreSQL;Data Source=db1;connect timeout= 40 ", 40},
        {"Provider=PostgreSQL;Data Source=db1;Connection Timeout=4", 4},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=0", 0},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=-1", -1},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=1.5", -1},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=15s", -1},
        {"Provider=PostgreSQL;Data Source=db1;Connect Timeout=99999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const db::ConnectionText text = db::ConnectionText::parse(QString::fromLatin1(c.text));
        if (c.seconds >= 0) {
            EXPECT_EQ(db::connectTimeout(text), c.seconds);
            continue;
        }
        try {
            db::connectTimeout(text);
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kBadConnectionText);
            EXPECT_TRUE(e.text().contains(QLatin1String("Connect Timeout")))
                << e.text().toStdString();
        }
    }
}

// Which Firebird names reach a server over the network (and are asked for an answer first), and
// which name a local database the client opens itself.
TEST(ServerProviders, FirebirdNamesTellTheirServer) {
    const struct {
        const char* database;
        const char* host;  // null: local
        const char* service;
    } cases[] = {
        {"127.0.0.1/3051:/srv/erp.fdb", "127.0.0.1", "3051"},
        {"db1:/srv/erp.fdb", "db1", "3050"},
        {"db1/gds_db:C:\\erp\\erp.fdb", "db1", "gds_db"},
        {"[::1]/3051:/srv/erp.fdb", "::1", "3051"},
        {"[::1]:erp", "::1", "3050"},
        {"inet://db1:3051//srv/erp.fdb", "db1", "3051"},
        {"INET6://[::1]/erp", "::1", "3050"},
        {"/srv/erp.fdb", nullptr, nullptr},
        {"C:\\erp\\erp.fdb", nullptr, nullptr},
        {"erp", nullptr, nullptr},
        {"xnet://erp", nullptr, nullptr},
        {"\\\\db1\\erp.fdb", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        const std::optional<db::FirebirdServer> server =
            db::firebirdServerOf(QString::fromLatin1(c.database));
        ASSERT_EQ(server.has_value(), c.host != nullptr);
        if (!server) continue;
        EXPECT_EQ(server->host, QLatin1String(c.host));
        EXPECT_EQ(server->service, QLatin1String(c.service));
    }
}

}  // namespace
