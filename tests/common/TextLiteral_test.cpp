/*
 * Checks db::textLiteral twice for each text: against the expected spelling, and by having an
 * SQLite database evaluate the literal in a SELECT and comparing the value that comes back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Open.h"
#include "db/TextLiteral.h"

using namespace qz7;

namespace {

// Each literal is spelled as written and, read back by a database, gives the text unchanged.
TEST(TextLiteral, QuotesDoubledAndNothingElseChanged) {
    const struct {
        const char* what;
        QString text;
        QString literal;
    } cases[] = {
        {"empty", "", "''"},
        {"plain", "N/A", "'N/A'"},
        {"one quote", "O'Brien", "'O''Brien'"},
        {"only quotes", "''", "''''''"},
        {"double quotes and brackets kept", "say \"hi\" [x]", "'say \"hi\" [x]'"},
        {"backslash kept", "C:\\erp\\", "'C:\\erp\\'"},
        {"line break kept", "a\r\nb", "'a\r\nb'"},
        {"letters beyond ASCII kept", QStringLiteral("Ums\u00e4tze"),
         QStringLiteral("'Ums\u00e4tze'")},
    };
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("literals.db"));
    test::createSqliteFile(path, {});
    const db::ConnectionPtr connection =
        db::openUnpooled(QStringLiteral("Provider=SQLite;Data Source=") + path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db::textLiteral(c.text), c.literal);
        // Inside a literal two single quotes stand for one, so 'O''Brien' must come back as
        // O'Brien.
        auto read = connection->query(QStringLiteral("SELECT ") + db::textLiteral(c.text));
        // ASSERT rather than EXPECT: without a row there is no value to read below.
        ASSERT_TRUE(read->next());
        EXPECT_EQ(read->value(0).toString(), c.text);
    }
}

}  // namespace
