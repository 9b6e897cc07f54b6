#pragma once

#include <QString>
#include <vector>

#include "KeptConnections.h"

namespace qz7::alerter {

// One row of the main window's task list, as its columns show it.
struct TaskListRow {
    QString id;           // TALTID: the row text; the row's key is "K-" + id
    QString companyName;  // TDTSName of the task's company; empty when none or when the lookup fails
    QString companyId;    // TALTTDTSID
    QString userName;     // TALTUserName
    QString schedule;     // "Every 15 Minutes."; empty when the task has no interval
};

// Every task of the task store, by company number, then task number. Throws when the task store
// cannot be opened or read. Company names come from the register through ConfigConnection, each
// company looked up once per load.
std::vector<TaskListRow> readTaskList(const KeptConnections& kept);

// "Every " + the interval in minutes + " Minutes.".
QString scheduleText(const QVariant& every);

}  // namespace qz7::alerter
