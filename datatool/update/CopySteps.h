#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace qz7::update {

// The three copy modes, numbered as the window's mode buttons.
enum class Mode { CommandStore = 0, SystemDatabase = 1, Register = 2 };

// The window's check boxes, in the order of its frames.
enum class Group {
    Report,
    QuickForm,
    Code,
    Command,
    AccountFormat,
    Level0,
    Level1,
    Level2,
    Level3,
    NewOnly,
};
constexpr int kGroupCount = 10;

// Which check boxes are ticked.
class Groups {
public:
    bool has(Group group) const { return on_[static_cast<size_t>(group)]; }
    Groups& set(Group group, bool on = true) {
        on_[static_cast<size_t>(group)] = on;
        return *this;
    }

private:
    std::array<bool, kGroupCount> on_{};
};

// The name of a check box on the command line: report, quickform, code, command, accountformat,
// level0 to level3, newonly.
QString groupName(Group group);
std::optional<Group> groupNamed(const QString& name);

// A match column of a copied table; compared as text unless it holds a number.
struct MatchColumn {
    QString name;
    bool number = false;
};

// One step of a copy mode: its gate, its table, its match columns (which also order the source
// rows) and the column that takes a new number instead of the source's, if any.
struct CopyStep {
    Mode mode;
    Group gate;
    QString table;
    std::vector<MatchColumn> match;
    QString numbered;
};

// The steps of a copy mode in the order they run; none for the register mode.
std::vector<CopyStep> copySteps(Mode mode);

// The progress maximum of a copy mode: a fixed number, not the number of its steps.
int progressMaximum(Mode mode);

}  // namespace qz7::update
