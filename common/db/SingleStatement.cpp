#include "SingleStatement.h"

#include <sqlcipher/sqlite3.h>


#include "Error.h"
#include "NativePath.h"

namespace qz7::db {

namespace {

// Where the first statement ends (just after its semicolon), or -1 when the text holds no
// complete statement before its end.
qsizetype firstStatementEnd(const QByteArray& text) {
    for (qsizetype semicolon = text.indexOf(';'); semicolon >= 0;
         semicolon = text.indexOf(';', semicolon + 1)) {
        const QByteArray head = text.left(semicolon + 1);
        if (sqlite3_complete(head.constData())) return semicolon + 1;
    }
    return -1;
}

// The start of what follows, for the message.
QString shortened(const QString& text) {
    constexpr qsizetype kShown = 40;
    const QString simple = text.simplified();
    return simple.size() <= kShown ? simple : simple.left(kShown) + QStringLiteral("...");
}

}  // namespace

void requireSingleStatement(const QString& sql, const QString& dataSource,
                            const QString& errorSource) {
    if (!sql.contains(u';')) return;  // the common case costs nothing
    const QByteArray text = sql.toUtf8();
    const qsizetype end = firstStatementEnd(text);
    if (end < 0) return;
    const QString rest = QString::fromUtf8(text.mid(end));
    if (rest.trimmed().isEmpty()) return;
    throw Error(errc::kSeveralStatements,
                QStringLiteral("The text sent to \"%1\" holds more than one statement (the next "
                               "begins \"%2\"); one statement is run at a time, so none of it "
                               "was run.")
                    .arg(nativePath(dataSource), shortened(rest)),
                errorSource);
}

}  // namespace qz7::db
