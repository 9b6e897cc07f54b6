#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qz7::import {

struct JetImportResult {
    struct TableRows {
        QString table;
        qint64 rows = 0;
    };
    struct SkippedView {
        QString view;
        QString reason;  // why SQLite refused it
    };
    std::vector<TableRows> tables;  // in the order they were imported
    QStringList views;              // saved queries that became views of the store
    std::vector<SkippedView> skippedViews;
};

// Converts the Access/Jet file at sourcePath into a new store at destinationPath, encrypted with
// storePassword: every user table with its columns, rows, primary key, foreign keys (the file's
// relationships, with their cascade rules) and indexes, then the saved select queries whose SQL
// SQLite accepts (after JetViewTranslation) as views; the others are reported as skipped. A view
// that reads another view is retried after it. sourcePassword opens a password-protected file.
//
// Everything is written in one transaction to a store inside a new folder of a unique name
// beside the destination ("<destination>.qz7new-XXXXXX", only the user's), which is renamed to
// the destination at the end, never over a file that appeared there meanwhile; the folder is
// removed in every case and on a failure nothing is left at the destination. The source is
// opened read only and never changes.
//
// Throws db::Error: a destination that exists, an empty store password, a source that is missing,
// no Jet file, or protected by another password, any failing statement.
JetImportResult importJetFile(const QString& sourcePath, const QString& sourcePassword,
                              const QString& destinationPath, const QString& storePassword);

}  // namespace qz7::import
