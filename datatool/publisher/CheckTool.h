#pragma once

#include <QString>
#include <optional>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::publisher {

// A run of characters of a text: where it starts (from 0) and how many characters it holds.
struct TextSpan {
    int start = 0;
    int length = 0;
};

// The key-prefix search in the check listing: the first place where "," prefix "," occurs
// (both upper-cased), the span being the prefix's characters after that comma. Nothing when it
// does not occur; a prefix at the start of a line has no comma before it and is not found.
std::optional<TextSpan> findKeyPrefix(const QString& listing, const QString& prefix);

// What the field-usage check writes into the Check Tool boxes.
struct FieldUsage {
    QString fieldList;     // txtDependFieldList: every matching column, joined by ","
    QString tableList;     // txtDependTableList: the tables listed, joined by ","
    QString listTableKey;  // txtListTableKey after the check
};

// The field-usage check over the catalogue's tables, in catalogue order. A column matches when its
// upper-cased name contains the upper-cased field and is not equal to it. A table is listed when
// the last of its columns that contain the field is a matching one. listTableKeyBefore is
// txtListTableKey's text before the check: the first table listed replaces it, the next ones add
// their lines; when no table is listed it stays.
FieldUsage checkFieldUsage(catalogue::SchemaCatalogue& catalogue, const QString& field,
                           const QString& listTableKeyBefore);

// The name Save to CSV proposes: "T", the table count, "-V", the view count, ".CSV"; a counter
// without a value is written as an empty text.
QString csvFileName(std::optional<int> tableCount, std::optional<int> viewCount);

}  // namespace qz7::publisher
