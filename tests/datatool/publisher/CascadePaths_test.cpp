#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QStringList>
#include <random>

#include "publisher/CascadePaths.h"

using qz7::publisher::CascadePaths;

namespace {

// The rule written out plainly: the key p -> c is refused when some table that reaches p (p
// included) already reaches some table that c reaches (c included).
class PlainCascadePaths {
public:
    bool admit(const QString& parent, const QString& child) {
        const QString p = parent.toLower(), c = child.toLower();
        const QSet<QString> targets = reach(children_, c);
        for (const QString& source : reach(parents_, p))
            if (reach(children_, source).intersects(targets)) return false;
        children_[p].insert(c);
        parents_[c].insert(p);
        return true;
    }

private:
    static QSet<QString> reach(const QHash<QString, QSet<QString>>& edges, const QString& from) {
        QSet<QString> seen{from};
        QStringList queue{from};
        while (!queue.isEmpty()) {
            const QString at = queue.takeFirst();
            for (const QString& next : edges.value(at))
                if (!seen.contains(next)) {
                    seen.insert(next);
                    queue << next;
                }
        }
        return seen;
    }

    QHash<QString, QSet<QString>> children_, parents_;
};

}  // namespace

// Random keys among few tables meet every case (second paths, cycles, keys to their own table,
// names in another letter case, the same key twice); every answer must be the plain rule's.
TEST(CascadePaths, AdmitsExactlyTheKeysThePlainRuleAdmits) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const int tables = 2 + round % 12;
        std::uniform_int_distribution<int> table(0, tables - 1);
        CascadePaths paths;
        PlainCascadePaths plain;
        for (int key = 0; key < tables * 2; ++key) {
            const QString parent = QStringLiteral("T%1").arg(table(random));
            QString child = QStringLiteral("t%1").arg(table(random));
            if (key % 3 == 0) child = child.toUpper();
            ASSERT_EQ(paths.admit(parent, child), plain.admit(parent, child))
                << "round " << round << ", key " << key << ": " << parent.toStdString() << " -> "
                << child.toStdString();
        }
    }
}

// A long chain keeps every cascade whichever end its keys are written from, and a key from its
// last table back to its first closes a cycle.
TEST(CascadePaths, ALongChainKeepsEveryCascadeInEitherOrder) {
    const int tables = 3000;
    for (const bool fromTheTop : {true, false}) {
        CascadePaths paths;
        for (int i = 0; i + 1 < tables; ++i) {
            const int at = fromTheTop ? i : tables - 2 - i;
            ASSERT_TRUE(paths.admit(QString::number(at), QString::number(at + 1))) << at;
        }
        EXPECT_FALSE(paths.admit(QString::number(tables - 1), QStringLiteral("0")));
    }
}
