/*
 * Holds the fixed list of tables that the two step-driven copy modes go through, and the
 * command-line names of the check boxes. copySteps filters one static list by mode and keeps its
 * order, while the gate of each step is left for the caller to test. The register mode has no
 * entry in the list, so it gets an empty result. The order of the list matters, because group
 * tables have to be filled before the tables that refer to them.
 */
#include "CopySteps.h"

namespace qz7::update {

namespace {

struct GroupEntry {
    Group group;
    const char* name;
};

// Serves both directions, groupName and groupNamed, so a new Group needs one entry here; without
// it groupName gives an empty string.
const GroupEntry kGroupNames[] = {
    {Group::Report, "report"},         {Group::QuickForm, "quickform"},
    {Group::Code, "code"},             {Group::Command, "command"},
    {Group::AccountFormat, "accountformat"}, {Group::Level0, "level0"},
    {Group::Level1, "level1"},         {Group::Level2, "level2"},
    {Group::Level3, "level3"},         {Group::NewOnly, "newonly"},
};

MatchColumn text(const char* name) {
    return {QString::fromLatin1(name), false};
}

// The match columns also become the ORDER BY of the source query, so their order here decides the
// order in which rows are added.
CopyStep step(Mode mode, Group gate, const char* table, std::vector<MatchColumn> match,
              const char* numbered = "") {
    return {mode, gate, QString::fromLatin1(table), std::move(match), QString::fromLatin1(numbered)};
}

}  // namespace

QString groupName(Group group) {
    for (const GroupEntry& entry : kGroupNames)
        if (entry.group == group) return QString::fromLatin1(entry.name);
    return {};
}

// Case is ignored, so "Level0" and "level0" both give Group::Level0; an unknown name gives
// nullopt.
std::optional<Group> groupNamed(const QString& name) {
    for (const GroupEntry& entry : kGroupNames)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.group;
    return std::nullopt;
}

std::vector<CopyStep> copySteps(Mode mode) {
    const Mode x0 = Mode::CommandStore;
    const Mode x1 = Mode::SystemDatabase;
    // Groups come before their members, so a member's reference is in place when it arrives.
    static const std::vector<CopyStep> all{
        step(x0, Group::Report, "QZ7TCommandGroup", {text("TCmGAlias")}),
        step(x0, Group::Report, "QZ7TCommand", {text("TCmdAlias")}, "TCmdID"),
        step(x0, Group::Report, "QZ7TReport", {text("TRptAlias")}),
        step(x0, Group::QuickForm, "QZ7TQuickForm", {text("TQFmAlias")}),
        step(x0, Group::QuickForm, "QZ7TQuickField", {text("TQFFTQFmAlias"), text("TQFFFieldName")}),
        step(x0, Group::QuickForm, "QZ7TQuickGroupMB", {text("TQGMTQFGCode"), text("TQGMTQFMAlias")}),
        step(x1, Group::Code, "QZ7TCode", {text("TCodAlias")}),
        step(x1, Group::Command, "QZ7TCustomTool", {text("TCtTAlias")}),
        step(x1, Group::AccountFormat, "QZ7TACFormatSet", {text("TAFSCode")}),
        step(x1, Group::AccountFormat, "QZ7TACFormatGroup", {text("TAFGCode")}),
        step(x1, Group::AccountFormat, "QZ7TACFormat", {text("TACFCode")}),
        step(x1, Group::AccountFormat, "QZ7TACFormatMB",
             {text("TAFMTACFCode"), {QStringLiteral("TAFMLn"), true}}),
    };
    // Returned as a copy, so a caller can change its steps without touching the shared static
    // list.
    std::vector<CopyStep> steps;
    for (const CopyStep& each : all)
        if (each.mode == mode) steps.push_back(each);
    return steps;
}

// Command store mode has 6 steps against a maximum of 9, and system database mode 6 against 12, so
// counting steps alone does not fill the bar.
int progressMaximum(Mode mode) {
    switch (mode) {
        case Mode::CommandStore:
            return 9;
        case Mode::SystemDatabase:
            return 12;
        case Mode::Register:
            break;
    }
    return 3;
}

}  // namespace qz7::update
