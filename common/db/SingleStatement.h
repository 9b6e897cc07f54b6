#pragma once

#include <QString>

namespace qz7::db {

// Refuses, before any of it runs, a text that holds more than one SQL statement: anything but
// blanks after the end of the first statement (as SQLite's tokenizer ends it, so semicolons in
// strings, comments and trigger bodies do not count). Running only the first statement would
// drop the rest silently, and running them all would let a text read from a file bring in
// statements of its own. Both SQLite backends (stores and plain files) call it, so they behave
// alike. dataSource names the file in the message; errorSource is the error's source.
void requireSingleStatement(const QString& sql, const QString& dataSource,
                            const QString& errorSource);

}  // namespace qz7::db
