/*
 * Turns the rows of a list of tables into INSERT batches held in one string. For each table a
 * cursor is opened, and each row read from it becomes a parenthesised list, every value passing
 * through the literal writer that picks a form by the variant's type. The statement head is built
 * from the cursor's own columns, so names and values share one order. A row counter decides when a
 * statement is closed and the next one opened.
 */
#include "DataScript.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "SqlServerNames.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/LineBreak.h"

namespace qz7::publisher {

namespace {

// A text in N'...' pieces, each character below a blank (and DEL) as + NCHAR(n) + between them.
QString textLiteral(const QString& text) {
    QString literal;
    QString piece;
    // Tells whether a quoted piece is already out, since the first one takes no " + " before it.
    bool written = false;
    const auto flush = [&] {
        if (written) literal += QStringLiteral(" + ");
        literal += QStringLiteral("N'") + piece + u'\'';
        piece.clear();
        written = true;
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // A control character as the first one still writes an empty N'' ahead of it, so the "
            // + NCHAR" has a left operand. Between two adjacent control characters no empty piece
            // is added: a, CR, LF, b gives N'a' + NCHAR(13) + NCHAR(10) + N'b'.
            if (!piece.isEmpty() || !written) flush();
            literal += QStringLiteral(" + NCHAR(%1)").arg(c.unicode());
            continue;
        }
        piece += c;
        if (c == u'\'') piece += c;
    }
    // An empty text has written nothing yet and gives N'' here; a text ending in a control
    // character adds nothing more.
    if (!piece.isEmpty() || !written) flush();
    return literal;
}

QString columnList(const db::Cursor& rows) {
    QStringList names;
    for (int column = 0; column < rows.columnCount(); ++column) names << sqlName(rows.columnName(column));
    return names.join(QStringLiteral(", "));
}

QString rowValues(const db::Cursor& rows) {
    QStringList values;
    for (int column = 0; column < rows.columnCount(); ++column) values << sqlServerLiteral(rows.value(column));
    return u'(' + values.join(QStringLiteral(", ")) + u')';
}

}  // namespace

QString sqlServerLiteral(const QVariant& value) {
    // Settled before the type is looked at, because a null can still carry a type.
    if (value.isNull() || !value.isValid()) return QStringLiteral("NULL");
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.toString();
        case QMetaType::Double:
        case QMetaType::Float:
            // 17 significant digits are enough to read back the same double; 0.1 comes out as
            // 0.10000000000000001.
            return QString::number(value.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
        case QMetaType::QDate:
            return u'\'' + value.toDate().toString(Qt::ISODate) + u'\'';
        case QMetaType::QTime:
            return u'\'' + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u'\'';
        case QMetaType::QDateTime:
            return u'\'' + value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'\'';
        default:
            return textLiteral(value.toString());
    }
}

QString dataScript(db::Connection& source, const QStringList& tables, const QString& batchSeparator) {
    QString script;
    for (const QString& table : tables) {
        std::unique_ptr<db::Cursor> rows;
        try {
            rows = source.query(QStringLiteral("SELECT * FROM ") + source.quoteIdentifier(table));
        } catch (const db::Error& error) {
            throw db::Error(error.number(),
                            QStringLiteral("The rows of table \"%1\" cannot be read: %2").arg(table, error.text()),
                            table);
        }
        QString head;
        int inStatement = 0;
        while (rows->next()) {
            // Tested before a row is written, not after, so a table of exactly 1000 rows opens no
            // second INSERT without values. 2500 rows give statements of 1000, 1000 and 500.
            if (inStatement == kRowsPerInsert) {
                script += db::kCrLf + batchSeparator + db::kCrLf;
                inStatement = 0;
            }
            if (inStatement == 0) {
                // Built at the first row and reused for the table's later statements.
                if (head.isEmpty())
                    head = QStringLiteral("INSERT INTO %1 (%2) VALUES").arg(sqlName(table), columnList(*rows));
                script += head + db::kCrLf;
            } else {
                script += u',' + db::kCrLf;
            }
            script += rowValues(*rows);
            ++inStatement;
        }
        // Closes the last statement; the counter is still 0 only when the table gave no row.
        if (inStatement > 0) script += db::kCrLf + batchSeparator + db::kCrLf + db::kCrLf;
    }
    return script;
}

}  // namespace qz7::publisher
