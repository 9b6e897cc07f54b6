/*
 * Builds the rows of the task list in two passes: the tasks are read from their own store, then
 * the company names are filled in from the register. A failure in the first pass reaches the
 * caller, while a failed name lookup costs only that name.
 */
#include "TaskList.h"

#include <map>

#include "AlerterTaskStore.h"
#include "TaskTexts.h"
#include "db/Open.h"
#include "runtime/SkipOnError.h"

namespace qz7::alerter {

QString scheduleText(const QVariant& every) {
    if (every.isNull()) return {};
    return QStringLiteral("Every ") + every.toString() + QStringLiteral(" ") + QStringLiteral("Minutes.");
}

std::vector<TaskListRow> readTaskList(const KeptConnections& kept) {
    std::vector<TaskListRow> rows;
    {
        // The inner block lets go of the query and the connection before the register is read.
        const db::ConnectionPtr store = db::open(kept.AlerterConnection);
        auto tasks = store->query(QStringLiteral(
            "SELECT TALTID, TALTTDTSID, TALTUserName, TALTEvery FROM  QZ7TAlerterTask Order By TALTTDTSID,TALTID"));
        while (tasks->next())
            rows.push_back({text(tasks->value(0)), QString(), text(tasks->value(1)), text(tasks->value(2)),
                            scheduleText(tasks->value(3))});
    }
    std::map<QString, QString> names;  // by company number; a failed lookup is remembered as empty
    for (TaskListRow& row : rows) {
        if (row.companyId.isEmpty()) continue;
        auto known = names.find(row.companyId);
        // Tasks of companies 4, 4 and 7 cause two lookups; the second row takes its name from the
        // map.
        if (known == names.end()) {
            QString name;
            runtime::skipOnError([&] { name = companyName(kept.ConfigConnection, row.companyId.toLongLong()); });
            known = names.emplace(row.companyId, name).first;
        }
        row.companyName = known->second;
    }
    return rows;
}

}  // namespace qz7::alerter
