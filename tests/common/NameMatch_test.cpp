#include <gtest/gtest.h>

#include "runtime/NameMatch.h"

using qz7::runtime::sameName;

namespace {

struct NameCase {
    const char* a;
    const char* b;
    bool same;
};

// ASCII letters fold; letters outside ASCII, digits and marks stay as written, as in SQLite.
TEST(NameMatch, FoldsAsciiLettersOnly) {
    const NameCase cases[] = {
        {"TCmdAlias", "tcmdalias", true},
        {"QZ7TCommand", "QZ7TCOMMAND", true},
        {"Order Details", "order details", true},
        {"TCmdAlias", "TCmdAlia", false},
        {"Größe", "GRÖSSE", false},  // full folding would make ß "ss" and Ö "ö"
        {"Größe", "gröSSe", false},
        {"Größe", "größe", true},  // only the G differs, and it folds
        {"Ärger", "ärger", false},
        {"Name_1", "NAME_1", true},
        {"", "", true},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(sameName(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
}

}  // namespace
