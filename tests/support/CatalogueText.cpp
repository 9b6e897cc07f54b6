/*
 * Flattens catalogue entries into strings that tests can compare in one step. The lists keep the
 * entry's own order, so a comparison also checks the order of keys, indexes and columns.
 */
#include "CatalogueText.h"

namespace qz7::test {

QString keyText(const catalogue::Key& key) {
    QStringList columns;
    for (const catalogue::KeyColumn& c : key.columns)
        columns << (c.relatedColumn.isEmpty() ? c.name : c.name + u'=' + c.relatedColumn);
    // With no related table the space before the bracket stays: type 1, name pk_zone and column
    // ZoneCode give "1 pk_zone (ZoneCode)".
    return QStringLiteral("%1 %2 %3(%4)")
        .arg(QString::number(key.type), key.name, key.relatedTable, columns.join(u','));
}

QStringList keyTexts(const catalogue::Entry& entry) {
    QStringList texts;
    for (const catalogue::Key& key : entry.keys) texts << keyText(key);
    return texts;
}

QStringList indexTexts(const catalogue::Entry& entry) {
    QStringList texts;
    for (const catalogue::Index& index : entry.indexes)
        texts << QStringLiteral("%1%2%3(%4)")
                     .arg(index.name, index.primaryKey ? QStringLiteral(" pk") : QString(),
                          index.unique ? QStringLiteral(" unique") : QString(),
                          index.columns.join(u','));
    return texts;
}

QStringList columnNames(const catalogue::Entry& entry) {
    QStringList names;
    for (const catalogue::Column& c : entry.columns) names << c.name;
    return names;
}

QString valueText(const QVariant& value) {
    // A null QString and an empty one both give "QString " here, so this text cannot tell them
    // apart.
    return QStringLiteral("%1 %2").arg(QLatin1String(value.typeName()), value.toString());
}

}  // namespace qz7::test
