/*
 * Picks one of five table lists and writes it to a file. A TableListChoice value doubles as the
 * index into the member-pointer table and into the command line's names, so all three must keep
 * one order.
 */
#include "ListFile.h"

#include "publisher/CheckTable.h"
#include "runtime/TextFileWriter.h"

namespace qz7::publisher {

namespace {
constexpr QString TableListTexts::*kByChoice[] = {
    &TableListTexts::checkListing, &TableListTexts::nameList,       &TableListTexts::nameListDesc,
    &TableListTexts::relateList,   &TableListTexts::relateListDesc,
};
}  // namespace

const QString& TableListTexts::text(TableListChoice choice) const {
    // Nothing checks the index, so choice must be one of the five enumerators.
    return this->*kByChoice[int(choice)];
}

TableListTexts tableListTexts(const PublishResult& run, const QString& checkListing) {
    const NameLists byName = nameLists(run.tableNames);
    // Filled by position: swapping the two relate lists would still compile.
    return {checkListing, byName.ascending, byName.descending, run.relateList, run.relateListDesc};
}

const QStringList& tableListChoiceNames() {
    static const QStringList names{QStringLiteral("check"), QStringLiteral("name"),
                                   QStringLiteral("name-desc"), QStringLiteral("relation"),
                                   QStringLiteral("relation-desc")};
    return names;
}

std::optional<TableListChoice> tableListChoiceNamed(const QString& name) {
    // The match is case-sensitive: "name-desc" is found at 2, which is SortNameDesc, but "Name"
    // gives -1.
    const int index = tableListChoiceNames().indexOf(name);
    if (index < 0) return std::nullopt;
    return TableListChoice(index);
}

void writeTableList(const runtime::TextFileWriter& writer, const QString& path,
                    const TableListTexts& lists, TableListChoice choice) {
    writer.writeLine(path, lists.text(choice));
}

}  // namespace qz7::publisher
