#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "publisher/PublishRun.h"

namespace qz7::runtime {
class TextFileWriter;
}

namespace qz7::publisher {

// The lists Save Tabel List can write, numbered as the OptTableList options.
enum class TableListChoice {
    CheckTool = 0,
    SortName = 1,
    SortNameDesc = 2,
    SortRelation = 3,
    SortRelationDesc = 4
};

// The texts of the five lists, as the window's boxes hold them (CRLF between lines).
struct TableListTexts {
    QString checkListing;    // Text1
    QString nameList;        // txtTableList
    QString nameListDesc;    // txtTableListDESC
    QString relateList;      // txtTableRelateList
    QString relateListDesc;  // txtTableRelateListDESC

    const QString& text(TableListChoice choice) const;
};

// The lists after a run: the run's tables by name as Check Table sorts them, in creation order
// and in reverse, and the check listing given.
TableListTexts tableListTexts(const PublishResult& run, const QString& checkListing);

// The command line's names of the choices, in option order: "check", "name", "name-desc",
// "relation", "relation-desc".
const QStringList& tableListChoiceNames();
std::optional<TableListChoice> tableListChoiceNamed(const QString& name);

// Writes the list file: the chosen list as a line of text. Throws runtime::TextFileError.
void writeTableList(const runtime::TextFileWriter& writer, const QString& path,
                    const TableListTexts& lists, TableListChoice choice);

}  // namespace qz7::publisher
