/*
 * Pins down the order in which names are listed: letter case is ignored, and names that differ
 * only in case count as equal. The comparison is tested alone first, then through both forms of
 * sortByName(), on plain strings and on structs with a name member.
 */
#include <gtest/gtest.h>

#include "catalogue/NameOrder.h"

using namespace qz7::catalogue;

namespace {

TEST(NameOrder, ComparesWithoutRegardToLetterCase) {
    // The underscore row depends on the direction of folding: "_" is 95, below "a" at 97 but above
    // "A" at 65, so comparing in upper case would turn Z_X and ZA around.
    const struct {
        const char* what;
        QString a;
        QString b;
        bool aFirst;
        bool bFirst;
    } cases[] = {
        {"lower before upper by the letter", "alpha", "Beta", true, false},
        {"upper after lower by the letter", "beta", "Alpha", false, true},
        {"equal but for case: neither first", "Zone", "ZONE", false, false},
        {"the same name", "Zone", "Zone", false, false},
        // Letters compare as lower case, so the underscore (between the two alphabets) sorts
        // before every letter.
        {"underscore before letters", "Z_X", "ZA", true, false},
        {"digits before letters", "T1", "ta", true, false},
        {"a name before its longer continuation", "Cust", "customer", true, false},
        {"letters beyond ASCII fold too", QStringLiteral("\u00c4rger"),
         QStringLiteral("\u00e4rger"), false, false},
        {"the empty name first", "", "a", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lessByName(c.a, c.b), c.aFirst);
        // Asked both ways round, since false twice is how equal names show.
        EXPECT_EQ(lessByName(c.b, c.a), c.bFirst);
    }
}

TEST(NameOrder, SortKeepsNamesEqualButForCaseInTheirOrder) {
    const struct {
        const char* what;
        QStringList names;
        QStringList sorted;
    } cases[] = {
        {"mixed case", {"beta", "Alpha", "gamma", "alpha"}, {"Alpha", "alpha", "beta", "gamma"}},
        {"lower case came first", {"alpha", "Alpha"}, {"alpha", "Alpha"}},
        {"upper case came first", {"Alpha", "alpha"}, {"Alpha", "alpha"}},
        {"nothing to sort", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList names = c.names;
        sortByName(names);
        EXPECT_EQ(names, c.sorted);
    }
}

// A and a (2, 4) come before b and B (1, 3); within each pair the earlier arrival stays first,
// which an unstable sort would not ensure.
TEST(NameOrder, SortsItemsByTheirNameMember) {
    struct Item {
        QString name;
        int arrived;
    };
    std::vector<Item> items = {{"b", 1}, {"A", 2}, {"B", 3}, {"a", 4}};
    sortByName(items, &Item::name);
    std::vector<int> order;
    for (const Item& item : items) order.push_back(item.arrived);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

}  // namespace
