/*
 * Runs the Jet file check against sample databases, damaged and whole. For the damaged ones, each
 * table row pairs a change to a Northwind copy with a fragment of the expected message; the test
 * applies the change, calls the check and compares the error's number, path and wording. The
 * unchanged samples must pass, so a check grown too strict shows up as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "AccessFixtures.h"
#include "db/Error.h"
#include "db/jet/JetFileCheck.h"

using namespace qz7;
using test::TempFolder;

namespace {

constexpr int kNorthwindPage = 2048;  // nwind.mdb is a Jet 3 file

void cutTo(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

// ReadWrite keeps the rest of the file, where WriteOnly alone would empty it. The byte reaches the
// file when the QFile closes on return, before the check opens the path.
void setByte(const QString& path, qint64 offset, char value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    file.putChar(value);
}

struct Damage {
    const char* name;
    std::function<void(const QString&)> apply;
    // Matched with contains(), so a row may stop in mid-sentence, as the 708-page one does.
    const char* says;
};

// Northwind's catalogue: defined on page 2, its page map on page 6, its data on pages 18, 19, 22,
// 548 and 713. Each damage is found before libmdb reads the file, with the file and the fault
// named.
const std::vector<Damage>& damages() {
    // Pages count from 0, so a file of n pages ends with page n-1. 1450000 bytes are 708 pages and
    // 16 bytes over; 708 whole pages still hold page 548 but not 713. In the last row 0x7f lands
    // in the third byte of a little-endian page number: 0x7f0000 is 8323072.
    static const std::vector<Damage> table = {
        {"a cut through a page", [](const QString& p) { cutTo(p, 1450000); },
         "its size, 1450000 bytes, is not a whole number of its 2048-byte pages"},
        {"a cut at a page that drops catalogue data",
         [](const QString& p) { cutTo(p, 708 * kNorthwindPage); },
         "a data page of its catalogue is page 713, beyond its end (it holds 708 pages"},
        {"a cut before the catalogue's page map",
         [](const QString& p) { cutTo(p, 5 * kNorthwindPage); },
         "the catalogue's page map is page 6, beyond its end"},
        {"a cut before the catalogue", [](const QString& p) { cutTo(p, 2 * kNorthwindPage); },
         "it holds only 2 pages of 2048 bytes, too few for its catalogue"},
        {"a header cut short", [](const QString& p) { cutTo(p, 300); }, "shorter than its header"},
        {"a catalogue definition of another page type",
         [](const QString& p) { setByte(p, 2 * kNorthwindPage, 0x01); },
         "page 2, part of the catalogue's definition, is not a table definition page"},
        {"a catalogue definition that goes on beyond the end",
         [](const QString& p) { setByte(p, 2 * kNorthwindPage + 6, 0x7f); },
         "the catalogue's definition is page 8323072, beyond its end"},
    };
    return table;
}

}  // namespace

TEST(JetFileCheck, DamageIsFoundBeforeLibmdbReadsTheFile) {
    TempFolder folder;
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // All rows share one file name, so the copy damaged in the round before has to go first.
        QFile::remove(folder.file(QStringLiteral("nwind.mdb")));
        QZ7_ACCESS_FIXTURE(path, folder, "nwind.mdb");
        damage.apply(path);
        try {
            db::checkJetFile(path);
            ADD_FAILURE() << "the check passed";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number(), db::errc::kDamagedFile);
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path)))
                << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(damage.says))) << e.text().toStdString();
        }
    }
}

TEST(JetFileCheck, EveryWholeSampleFilePasses) {
    TempFolder folder;
    for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb", "testV1997.mdb", "test2V2000.mdb",
                             "indexTestV2000.mdb", "compIndexTestV2000.mdb", "queryTestV2000.mdb",
                             "testUnicodeCompV2003.mdb", "adox_jet4.mdb"}) {
        SCOPED_TRACE(name);
        QZ7_ACCESS_FIXTURE(path, folder, name);
        EXPECT_NO_THROW(db::checkJetFile(path));
    }
}
