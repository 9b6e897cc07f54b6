#pragma once

#include <QString>

#include "catalogue/SchemaCatalogue.h"

namespace qz7::publisher {

// SQL Server's longest name (sysname), in UTF-16 code units.
constexpr int kMaxSqlServerName = 128;

// Whether a character may end a line for a text tool (CR, LF, VT, FF, NEL, the Unicode line and
// paragraph separators) or is another control character but tab, which garbles the text for some
// tools. Such a character cannot appear as it is anywhere in a script, not even inside quotes.
bool isUnsafeInScript(QChar c);

// Why a name cannot be written into a script whatever its length, empty when it can: a line
// break splits the batch for SQL Server's tools even inside brackets (a line "GO"), so no
// quoting makes it safe, and other control characters garble the text for some tools.
QString unsafeCharacterReason(const QString& name);

// Why a table, column or view name cannot be written, empty when it can: an unsafe character,
// or more characters than SQL Server takes (such a name cannot be changed without breaking what
// uses it, so it is not cut either).
QString unwritableNameReason(const QString& name);

// Why a table has to be left out of the scripts, empty when it can be written: its own name or
// the name of one of its columns (those its keys and indexes name included) cannot be written.
QString tableLeftOutReason(const catalogue::Entry& table);

// Why a text copied into a script as it is (a view's query) cannot be, empty when it can: a line
// of it starts with the word GO or with the run's batch separator, which SQL Server's tools take
// as the end of the batch wherever it stands, inside quotes or comments too.
QString separatorLineReason(const QString& text, const QString& batchSeparator);

// A name as the run's messages show it: control characters as escapes (\r, \n, \u....), and
// a long name cut, with its length, so the message stays on one line.
QString displayedName(const QString& name);

// "table "Name" (its name holds a line break)", or with owner "index "IX" of table "T" (...)":
// one item of the run's list of what it left out.
QString leftOutItem(const QString& kind, const QString& name, const QString& reason,
                    const QString& owner = QString());

// A constraint or index name cut to SQL Server's limit: its start and "_" with the first eight
// hex digits of the SHA-1 of salt (the whole name, made unique by the caller).
QString cutConstraintName(const QString& name, const QString& salt);

}  // namespace qz7::publisher
