#pragma once

#include <QString>
#include <QStringList>

namespace qz7::publisher {

// Registers the tables of the last run in the table register QZ7TTable of the command store at
// storePath, in one transaction: every row loses its export mark (TTblFlag2 = 0); then each table,
// in creation order, is updated (type 0, key prefix, place from 1, mark 1; its names kept) or
// added with its name as alias and both names. keyPrefixes holds the prefix of each table at the
// same position. Throws db::Error when the store cannot be opened or a statement fails; the
// register then keeps its previous content. An Access/Jet file is refused before anything is
// written: it can only be read here.
void exportTableRegister(const QString& storePath, const QStringList& tables,
                         const QStringList& keyPrefixes);

}  // namespace qz7::publisher
