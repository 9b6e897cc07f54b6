#pragma once

#include <QString>
#include <vector>

#include "catalogue/KeyRemoval.h"

namespace qz7::cleaner {

// One removal of a cleaning run with the log line written before it.
struct CleanStep {
    catalogue::Removal removal;
    catalogue::Key key;      // the key, when the step removes one
    catalogue::Index index;  // the index, when the step removes one
    QString logLine;         // without its line break
};

// The steps of a run over the catalogue's entries, in its three passes: every foreign key of
// every table, then every remaining key, then every remaining index. Each pass examines the keys
// (indexes) a table has when the pass reaches it, so a key removed earlier is not examined again,
// and an index that backs a key goes with the key (removal tells which). The item counter runs
// over the whole run and counts every key pass 1 examines, foreign or not; the per-table counter
// stays 0 in pass 1 and counts from 1 in each table in passes 2 and 3.
std::vector<CleanStep> planClean(const std::vector<catalogue::Entry>& entries,
                                 catalogue::KeyRemoval& removal);

// "<item> - <per table> - <table> - Deleting FKEY <name>" and its KEY and INDEX forms.
QString cleanLogLine(int item, int perTable, const QString& table, const char* passText,
                     const QString& name);

}  // namespace qz7::cleaner
