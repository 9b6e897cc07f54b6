/*
 * Checks the ordering that gives tables creation numbers so that dependencies come before their
 * dependents, by swapping the numbers of a pair that stands the wrong way round, pass after pass,
 * until one pass swaps nothing. Names and numbers are parallel lists joined by index. The fixed
 * cases pin the exact order and pass count, not just a valid order. Random schemas are then
 * compared with a plain rendering of the same passes, and the last test runs the ordering on real
 * store rows inside an open transaction.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Open.h"
#include "publisher/DependencyOrder.h"
#include "store/StoreConnection.h"
#include "store/StoreSchema.h"

using namespace qz7;
using publisher::orderByExchange;

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Names in creation order after the ordering.
QStringList creationOrder(const QStringList& names, const std::vector<int>& numbers) {
    // Each number belongs to the name at the same index, so sorting the indexes by number and
    // reading the names through them gives the order. Customer, Invoice, Country numbered 2, 3, 1
    // sort to indexes 2, 0, 1: Country, Customer, Invoice.
    QStringList ordered = names;
    std::vector<int> index(names.size());
    for (int i = 0; i < names.size(); ++i) index[i] = i;
    std::sort(index.begin(), index.end(), [&](int a, int b) { return numbers[a] < numbers[b]; });
    for (int i = 0; i < names.size(); ++i) ordered[i] = names[index[i]];
    return ordered;
}

struct OrderCase {
    const char* what;
    QStringList names;
    Pairs pairs;  // in the order the pass reads them
    QStringList expected;
    // Counts the final pass that finds nothing to exchange, so a list already in order takes 1,
    // not 0.
    int passes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text in failure
// messages instead of the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class ExchangeOrdering : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ExchangeOrdering, GivesTheOrderOfTheExchangePasses) {
    const OrderCase& c = GetParam();
    std::vector<int> numbers;
    for (int i = 1; i <= c.names.size(); ++i) numbers.push_back(i);
    QStringList labels;
    // The callback has to run once for each pass, which the label count below compares with the
    // reported passes.
    const auto result = orderByExchange(c.names, numbers, c.pairs, [&](int pass) { labels << QString::number(pass); });
    EXPECT_EQ(creationOrder(c.names, result.numbers), c.expected);
    EXPECT_EQ(result.passes, c.passes);
    EXPECT_EQ(labels.size(), c.passes);
    EXPECT_TRUE(result.cycles.isEmpty());
    std::vector<int> sorted = result.numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, numbers);  // still a permutation of 1..n
}

// The reverse chain shows why several passes are needed. Numbers for T1 to T4 start at 1, 2, 3, 4;
// the first pass makes them 2, 3, 4, 1, the second 3, 4, 2, 1 and the third 4, 3, 2, 1. The fourth
// exchanges nothing and ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeOrdering,
    ::testing::Values(
        OrderCase{"customer invoice country",
                  {"Customer", "Invoice", "Country"},
                  {{"Customer", "Country"}, {"Invoice", "Customer"}},
                  {"Country", "Customer", "Invoice"},
                  2},
        OrderCase{"no pairs keeps the catalogue order", {"B", "A", "C"}, {}, {"B", "A", "C"}, 1},
        // A plain topological sort that prefers catalogue order would give B, C, A: the exchange
        // moves C into A's place instead.
        OrderCase{"exchange, not topological sort", {"A", "B", "C"}, {{"A", "C"}}, {"C", "B", "A"}, 2},
        OrderCase{"two independent chains keep their placement",
                  {"A", "X", "B", "Y"},
                  {{"A", "B"}, {"X", "Y"}},
                  {"B", "Y", "A", "X"},
                  2},
        OrderCase{"self reference never exchanges", {"A", "B"}, {{"B", "B"}, {"A", "A"}}, {"A", "B"}, 1},
        OrderCase{"pairs naming missing tables are skipped",
                  {"A", "B"},
                  {{"A", ""}, {"A", "Gone"}, {"Gone", "B"}},
                  {"A", "B"},
                  1},
        OrderCase{"names match without regard to ASCII case",
                  {"customer", "COUNTRY"},
                  {{"CUSTOMER", "country"}},
                  {"COUNTRY", "customer"},
                  2},
        OrderCase{"chain in reverse catalogue order",
                  {"T1", "T2", "T3", "T4"},
                  {{"T1", "T2"}, {"T2", "T3"}, {"T3", "T4"}},
                  {"T4", "T3", "T2", "T1"},
                  4}));

TEST(ExchangeOrdering, CyclesAreReportedAndEverythingElseIsOrdered) {
    const QStringList names{"C", "A", "B", "Loop", "D"};
    // A and B need each other and form the one reported cycle. Loop refers only to itself, which
    // does not count as a cycle, and C and D must still end up behind the tables they depend on.
    const Pairs pairs{{"A", "B"}, {"B", "A"}, {"C", "A"}, {"D", "Loop"}, {"Loop", "Loop"}};
    const auto result = orderByExchange(names, {1, 2, 3, 4, 5}, pairs);
    ASSERT_EQ(result.cycles.size(), 1);
    EXPECT_EQ(result.cycles.first(), (QStringList{"A", "B"}));
    const QStringList order = creationOrder(names, result.numbers);
    EXPECT_LT(order.indexOf("A"), order.indexOf("C"));
    EXPECT_LT(order.indexOf("Loop"), order.indexOf("D"));
    EXPECT_EQ(publisher::cycleText(result.cycles),
              QStringLiteral("Dependency cycle, creation order incomplete: A, B"));
}

// The passes exactly as the store runs them: the pairs re-read and sorted by name at every pass,
// each item looked up by name for every pair.
std::vector<int> literalPasses(const QStringList& names, std::vector<int> numbers, Pairs pairs) {
    auto find = [&](const QString& name) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // Ends only for acyclic pairs: two tables that depend on each other would be exchanged in
    // every pass.
    for (int exchanges = 1; exchanges > 0;) {
        exchanges = 0;
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
            const int byName = x.first.compare(y.first, Qt::CaseInsensitive);
            if (byName != 0) return byName < 0;
            const int byDepend = x.second.compare(y.second, Qt::CaseInsensitive);
            if (byDepend != 0) return byDepend < 0;
            // Decides only between pairs equal in both names. Both lookups must succeed here,
            // since -1 would index outside the numbers; the caller takes its pairs from the list
            // of names.
            return numbers[find(x.first)] < numbers[find(y.first)];
        });
        for (const auto& [dependent, dependency] : pairs) {
            const int a = find(dependent), b = find(dependency);
            if (a < 0 || b < 0 || numbers[b] <= numbers[a]) continue;
            std::swap(numbers[a], numbers[b]);
            ++exchanges;
        }
    }
    return numbers;
}

TEST(ExchangeOrdering, MatchesTheLiteralPassesOnRandomAcyclicSchemas) {
    // A fixed seed repeats the same schemas on each run with the same C library, so a reported
    // round can be reproduced.
    std::srand(7);
    for (int round = 0; round < 300; ++round) {
        const int n = 2 + std::rand() % 11;
        QStringList names;
        std::vector<int> rank(n), numbers;
        for (int i = 0; i < n; ++i) {
            // The index at the end keeps names unique, while the random letter makes name order
            // differ from catalogue order.
            names << QStringLiteral("T%1").arg(QChar(u'A' + (std::rand() % 26))) + QString::number(i);
            rank[i] = std::rand();
            numbers.push_back(i + 1);
        }
        Pairs pairs;
        for (int e = std::rand() % (2 * n); e > 0; --e) {
            const int a = std::rand() % n, b = std::rand() % n;
            if (rank[a] > rank[b]) pairs.emplace_back(names[a], names[b]);  // acyclic by rank
        }
        // The function takes pairs in the order given, whereas the reference sorts them itself, so
        // both must start from the same name order for their exchanges to agree.
        std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
            return std::make_pair(x.first.toLower(), x.second.toLower()) < std::make_pair(y.first.toLower(), y.second.toLower());
        });
        const auto result = orderByExchange(names, numbers, pairs);
        ASSERT_EQ(result.numbers, literalPasses(names, numbers, pairs)) << "round " << round;
    }
}

TEST(ExchangeOrdering, StoreRowsAreRenumberedInsideTheTransaction) {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("QZ7DataTool.mdb"));
    test::createStore(path, QStringLiteral("pw"), store::schemaStatements(store::StoreKind::Catalogue));
    auto c = db::open(store::StoreConnectionString(path, QStringLiteral("pw")));
    c->begin();
    int no = 0;
    for (const char* name : {"Customer", "Invoice", "Country", "O'Brien"})
        c->execute(QStringLiteral("INSERT INTO TableList (TableNo, TableName) VALUES (?, ?)"), {++no, QString::fromUtf8(name)});
    for (auto [a, b] : Pairs{{"Invoice", "Customer"}, {"Customer", "Country"}, {"Country", "O'Brien"}})
        c->execute(QStringLiteral("INSERT INTO TableDepend (TableName, TableDepend) VALUES (?, ?)"), {a, b});
    QStringList labels;
    const auto result =
        publisher::orderStoreRows(*c, publisher::OrderKind::Tables, [&](const QString& l) { labels << l; });
    QStringList order;
    for (const auto& row : c->rows(QStringLiteral("SELECT TableName FROM TableList ORDER BY TableNo")))
        order << row.at(0).toString();
    EXPECT_EQ(order, (QStringList{"O'Brien", "Country", "Customer", "Invoice"}));
    EXPECT_EQ(labels.last(), QStringLiteral("Sorting Table loop  %1").arg(result.passes));
    // The rollback must also remove the inserted rows. A count of 0 shows that the renumbering did
    // not commit the caller's transaction.
    c->rollback();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM TableList")).toInt(), 0);
}

}  // namespace
