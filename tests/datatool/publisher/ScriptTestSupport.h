/*
 * Supplies the script generator tests with both sides of a comparison: builders assemble catalogue
 * columns, keys, indexes and tables in memory, and expectedScript loads the text to compare with.
 * The narrower builders start from a general one and fix or overwrite some values, so a change in
 * column() or primaryKey() reaches them too. MemoryCatalogue then wraps finished entries for code
 * that takes a SchemaCatalogue, without a database behind it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <utility>
#include <vector>

#include "catalogue/SchemaCatalogue.h"

// Catalogue entries built in memory and the expected scripts kept as fixture files, for the
// tests of the script generators.
namespace qz7::test {

// An expected script, byte for byte (the files keep their CRLF line ends).
inline QString expectedScript(const QString& name) {
    QFile file(QStringLiteral(QZ7_SOURCE_DIR "/tests/fixtures/publisher/") + name);
    // Opened without the Text flag, so Qt does not turn CRLF into LF and a wrong line end still
    // shows in the comparison.
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test as failed without returning, so the caller goes on and
        // compares with a null string.
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// A column as the readers report it: "Nullable" and "Default" always present.
inline catalogue::Column column(const QString& name, int type, const QVariant& defaultValue = QString(),
                                bool nullable = true, qint64 definedSize = 0) {
    catalogue::Column c;
    c.name = name;
    c.type = type;
    c.definedSize = definedSize;
    // Default must stay the last property: a test removes it with removeLast() to get a column
    // without one.
    c.properties = {{QStringLiteral("Nullable"), nullable}, {QStringLiteral("Default"), defaultValue}};
    return c;
}

inline catalogue::Column intColumn(const QString& name) {
    return column(name, catalogue::ado::kInteger, QString(), false);
}

inline catalogue::Column textColumn(const QString& name, qint64 size) {
    return column(name, catalogue::ado::kVarWChar, QString(), true, size);
}

inline catalogue::Key primaryKey(const QStringList& columns) {
    catalogue::Key key;
    key.name = QStringLiteral("PrimaryKey");
    key.type = catalogue::kPrimaryKey;
    // The second member of each key column stays null here; foreignKey takes whole KeyColumn
    // values, so its caller can fill both.
    for (const QString& name : columns) key.columns.append({name, QString()});
    return key;
}

inline catalogue::Key foreignKey(const QString& name, const QString& relatedTable,
                                 const QList<catalogue::KeyColumn>& columns) {
    catalogue::Key key;
    key.name = name;
    key.type = catalogue::kForeignKey;
    key.relatedTable = relatedTable;
    key.columns = columns;
    return key;
}

inline catalogue::Key uniqueKey(const QString& name, const QStringList& columns) {
    // Name and type are overwritten below; whatever else primaryKey() sets carries over to the
    // unique key.
    catalogue::Key key = primaryKey(columns);
    key.name = name;
    key.type = catalogue::kUniqueKey;
    return key;
}

inline catalogue::Index index(const QString& name, const QStringList& columns) {
    catalogue::Index i;
    i.name = name;
    i.columns = columns;
    return i;
}

inline catalogue::Entry table(const QString& name, const QList<catalogue::Column>& columns,
                              const QList<catalogue::Key>& keys = {},
                              const QList<catalogue::Index>& indexes = {}) {
    catalogue::Entry entry;
    entry.name = name;
    entry.type = QStringLiteral("TABLE");
    entry.columns = columns;
    entry.keys = keys;
    entry.indexes = indexes;
    return entry;
}

// A catalogue that is only its entries: the key scripts read nothing else.
class MemoryCatalogue : public catalogue::SchemaCatalogue {
public:
    explicit MemoryCatalogue(std::vector<catalogue::Entry> entries) : entries_(std::move(entries)) {}

    // The reference points into this object, so the catalogue must outlive its use.
    const std::vector<catalogue::Entry>& entries() override { return entries_; }
    std::vector<catalogue::ColumnRow> columnRows(const QString&) override { return {}; }
    QString viewText(const QString&) override { return QString(); }
    void readAll(const QString&) override {}
    db::Connection& connection() override { throw std::logic_error("an in-memory catalogue has no connection"); }

private:
    std::vector<catalogue::Entry> entries_;
};

}  // namespace qz7::test
