/*
 * Opens a SQLCipher file, proves its key and runs statements on it through the sqlite3 C
 * interface. Opening checks the path first, then sets the key, then reads once. After that there
 * are two routes: query() prepares a fresh statement that its cursor owns and steps row by row,
 * while execute() takes a statement from a small list, runs it to the end and resets it for reuse.
 * Both check for a single statement and bind values the same way, and SQLite failures go through
 * fail(), which turns the result code into a db::Error.
 */
#include "SqlCipherConnection.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QFileInfo>
#include <functional>

#include "../FileKind.h"
#include "../NativePath.h"
#include "../SingleStatement.h"

namespace qz7::db {

namespace {

// Looks for fragments of the declared type, and the first match wins when several fit: "TIMESTAMP"
// is DateTime, "BIGINT" Integer, "VARCHAR(20)" Text, "DECIMAL(10,2)" Double. The comparison
// ignores case because the text is raised to upper case first.
ValueType typeFromDeclared(const char* declared, int storage) {
    const QString decl = QString::fromUtf8(declared ? declared : "").toUpper();
    if (decl.contains(QLatin1String("DATE")) || decl.contains(QLatin1String("TIME"))) return ValueType::DateTime;
    if (decl.contains(QLatin1String("INT")) || decl.contains(QLatin1String("BOOL"))) return ValueType::Integer;
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("TEXT")) ||
        decl.contains(QLatin1String("CLOB")))
        return ValueType::Text;
    if (decl.contains(QLatin1String("BLOB")) || decl.contains(QLatin1String("BINARY"))) return ValueType::Binary;
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
        decl.contains(QLatin1String("DOUB")) || decl.contains(QLatin1String("NUM")) ||
        decl.contains(QLatin1String("DEC")) || decl.contains(QLatin1String("MONEY")))
        return ValueType::Double;
    // Expressions have no declared type, and some declarations match nothing above; for these the
    // storage class of the current row's value decides, so the answer can differ from row to row.
    switch (storage) {
        case SQLITE_INTEGER: return ValueType::Integer;
        case SQLITE_FLOAT: return ValueType::Double;
        case SQLITE_BLOB: return ValueType::Binary;
        case SQLITE_TEXT: return ValueType::Text;
        default: return ValueType::Null;
    }
}

// Tries the formats in turn and returns an invalid QDateTime when none fits, which callers must
// test. A date alone, such as "2024-03-05", becomes the start of that day.
QDateTime parseDateTime(const QString& text) {
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

// Dates are kept as ISO text so they sort and compare as text in SQL.
QString dateTimeText(const QDateTime& dt) {
    // Milliseconds are written only when they are not zero. The two forms still sort correctly
    // together, since "2024-03-05 14:30:00" is a prefix of "2024-03-05 14:30:00.250" and so comes
    // before it.
    return dt.time().msec() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Owns its statement and finalizes it. The error callback reaches back into the connection, so
// next() must not be called once the connection is gone.
class SqlCipherCursor : public Cursor {
public:
    SqlCipherCursor(sqlite3_stmt* stmt, std::function<void(int)> onError)
        : stmt_(stmt), onError_(std::move(onError)) {}
    ~SqlCipherCursor() override { sqlite3_finalize(stmt_); }

    sqlite3_stmt* statement() const { return stmt_; }

    bool next() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The callback given by query() throws, so the return below is reached only with a
        // callback that comes back.
        onError_(rc);
        return false;
    }
    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }
    ValueType columnType(int column) const override {
        // Needs a current row when the column has no declared type, because the storage class is
        // read from that row.
        return typeFromDeclared(sqlite3_column_decltype(stmt_, column), sqlite3_column_type(stmt_, column));
    }
    QVariant value(int column) const override {
        switch (sqlite3_column_type(stmt_, column)) {
            case SQLITE_NULL: return QVariant();
            case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
            case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
            case SQLITE_BLOB: {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
                return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
            }
            default: {
                const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                // The text is fetched before its length: sqlite3_column_text may convert the value
                // to UTF-8, and sqlite3_column_bytes then counts the converted bytes. Passing the
                // length keeps embedded zero characters.
                const QString text = QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
                // Only text in a column declared as a date or time is parsed. Text that is no date
                // is returned unchanged instead of being lost, so a caller can receive a string
                // from a DateTime column.
                if (columnType(column) == ValueType::DateTime) {
                    const QDateTime dt = parseDateTime(text);
                    if (dt.isValid()) return QVariant(dt);
                }
                return QVariant(text);
            }
        }
    }

private:
    sqlite3_stmt* stmt_;
    std::function<void(int)> onError_;
};

}  // namespace

QString storeErrorSource(const QString& path) {
    return QStringLiteral("QZ7 store %1").arg(nativePath(path));
}

namespace {

// What an existing store's path must hold before SQLCipher opens it: SQLite would take a folder,
// device or short file of other bytes for an empty database, or wait on a FIFO. A plain SQLite
// file stays allowed: it is a store without a password.
void requireStoreFile(const QString& path) {
    const QFileInfo info(path);
    switch (const FileKind kind = sniffFile(path)) {
        case FileKind::Missing:
            throw Error(errc::kFileMissing,
                        QStringLiteral("The store file \"%1\" is missing from the folder \"%2\".")
                            .arg(info.fileName(), nativePath(info.absolutePath())),
                        storeErrorSource(path));
        case FileKind::Empty:
            throw Error(errc::kWrongPassword,
                        QStringLiteral("The store file \"%1\" is empty; it is not a QZ7 store.")
                            .arg(nativePath(path)),
                        storeErrorSource(path));
        case FileKind::Jet:
            throw Error(
                errc::kNotADatabase,
                QStringLiteral(
                    "The store file \"%1\" is an Access/Jet file, not a QZ7 store; \"qz7 store "
                    "import\" converts it into one.")
                    .arg(nativePath(path)),
                storeErrorSource(path));
        case FileKind::Sqlite:
        case FileKind::Encrypted:
            return;
        // The remaining kinds keep the number and text fileKindError gives them, but the source is
        // replaced so that the error names the store like the others here.
        default: {
            const Error error = fileKindError(path, kind);
            throw Error(error.number(), error.text(), storeErrorSource(path));
        }
    }
}

// The file SQLite could not open for writing, named: a store that does not exist yet, or else the
// journal that every change of a store writes beside it.
QString cannotOpenForWriting(const QString& path) {
    const QFileInfo info(path);
    const QString folder = nativePath(info.absolutePath());
    // Both failures below depend on the folder, since creating the store and creating its journal
    // each add a name to it.
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    if (!info.exists())
        return folderWritable
                   ? QStringLiteral("\"%1\" cannot be created").arg(nativePath(path))
                   : QStringLiteral("the folder \"%1\" is read-only, so \"%2\" cannot be created")
                         .arg(folder, info.fileName());
    // SQLite appends "-journal" to the whole file name, so "a.db" has its journal at
    // "a.db-journal".
    const QString journal = nativePath(path + QStringLiteral("-journal"));
    return folderWritable
               ? QStringLiteral("the journal \"%1\" of the store cannot be opened for writing")
                     .arg(journal)
               : QStringLiteral("the folder \"%1\" is read-only, so the journal \"%2\" of the "
                                "store \"%3\" cannot be created")
                     .arg(folder, journal, nativePath(path));
}

}  // namespace

// The path is checked before SQLite touches it, because an open alone does not tell a store from
// another file. The object exists only if the key has been proved.
SqlCipherConnection::SqlCipherConnection(const QString& path, const QString& password, Mode mode)
    : path_(path) {
    if (mode == Mode::OpenExisting) requireStoreFile(path);
    // exists() follows links and says no for one whose target is missing; the isSymLink() test
    // catches that case, so a store is not created through a dangling link.
    if (mode == Mode::CreateNew && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()))
        throw Error(errc::kFileExists,
                    QStringLiteral("The store file \"%1\" already exists; it is not overwritten.").arg(nativePath(path)),
                    storeErrorSource(path));

    // Without the CREATE flag, a file that disappears after the check above gives an error instead
    // of a new empty database.
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    try {
        // SQLite normally hands back a handle even when the open fails. fail() reads its message
        // from that handle, and the catch block then closes it.
        if (rc != SQLITE_OK)
            fail(rc,
                 QStringLiteral("The store file \"%1\" cannot be %2")
                     .arg(nativePath(path), mode == Mode::CreateNew ? QStringLiteral("created")
                                                                    : QStringLiteral("opened")));
        proveKey(password);
    } catch (...) {
        // The destructor does not run for a constructor that throws: close the file here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

// The key has to be set before the first read of the file, so nothing that touches its pages may
// be put ahead of sqlite3_key.
void SqlCipherConnection::proveKey(const QString& password) {
    // A lock held by another connection is waited for up to 5000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    const QByteArray key = password.toUtf8();
    sqlite3_key(db_, key.constData(), key.size());

    // SQLCipher accepts any key at open; the first read proves it.
    const int check = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // A page decrypted with the wrong key looks like no database at all, just as a foreign file
    // does, so the message has to name both causes.
    if (check == SQLITE_NOTADB)
        throw Error(errc::kWrongPassword,
                    QStringLiteral("The password does not match the store \"%1\" (or the file is not a QZ7 store).")
                        .arg(nativePath(path_)),
                    storeErrorSource(path_));
    if (check != SQLITE_OK) fail(check, QStringLiteral("The store \"%1\" cannot be read").arg(nativePath(path_)));
}

// Kept statements are finalized first. sqlite3_close_v2 puts off the real close while a cursor's
// statement is still alive, so that cursor can still finalize it afterwards.
SqlCipherConnection::~SqlCipherConnection() {
    for (const auto& kept : kept_) sqlite3_finalize(kept.second);
    sqlite3_close_v2(db_);
}

void SqlCipherConnection::fail(int code, const QString& what) const {
    // The handle is null when SQLite could not even allocate it; the general text for the code is
    // used then.
    const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
    // Extended codes carry the primary code in their low byte: 1032 & 0xff is 8 (SQLITE_READONLY)
    // and 526 & 0xff is 14 (SQLITE_CANTOPEN), so the tests below cover the variants too.
    int number = code & 0xff;
    QString text = QStringLiteral("%1: %2").arg(what, detail);
    if (number == SQLITE_READONLY) {
        number = errc::kReadOnlySource;
        text = QStringLiteral("%1: the store \"%2\" is read-only (%3).").arg(what, nativePath(path_), detail);
    } else if (number == SQLITE_CANTOPEN) {
        text = QStringLiteral("%1: %2 (%3).").arg(what, cannotOpenForWriting(path_), detail);
    }
    throw Error(number, text, storeErrorSource(path_));
}

namespace {

// Binds by the value's type; index counts from 1. A plain date is stored without a time, as
// "2024-03-05", so it does not equal the text of the same day at midnight.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    switch (valueTypeOf(value)) {
        case ValueType::Null: sqlite3_bind_null(stmt, index); break;
        case ValueType::Integer: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
        case ValueType::Double: sqlite3_bind_double(stmt, index, value.toDouble()); break;
        case ValueType::DateTime: {
            const QByteArray text = value.typeId() == QMetaType::QDate
                                        ? value.toDate().toString(Qt::ISODate).toUtf8()
                                        : dateTimeText(value.toDateTime()).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The local buffer is gone
            // before the statement is stepped, so a binding without a copy would point at freed
            // memory.
            sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Binary: {
            const QByteArray data = value.toByteArray();
            sqlite3_bind_blob(stmt, index, data.constData(), data.size(), SQLITE_TRANSIENT);
            break;
        }
        case ValueType::Text: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
            break;
        }
    }
}

}  // namespace

// The caller takes over the statement: a cursor or the kept list finalizes it. sqlite3_prepare_v2
// compiles only the first statement and the rest of the text is not asked for here, so the
// single-statement check must come first.
sqlite3_stmt* SqlCipherConnection::prepare(const QString& sql) {
    requireSingleStatement(sql, path_, storeErrorSource(path_));
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, QStringLiteral("The statement cannot be prepared"));
    return stmt;
}

void SqlCipherConnection::bind(sqlite3_stmt* stmt, const Params& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    if (!params.named().isEmpty()) {
        for (auto it = params.named().cbegin(); it != params.named().cend(); ++it) {
            // A key may carry any of the three prefixes and must then match the statement's own; a
            // bare "id" is looked up as ":id".
            const QString name = it.key().startsWith(u':') || it.key().startsWith(u'@') || it.key().startsWith(u'$')
                                     ? it.key()
                                     : u':' + it.key();
            // Index 0 means the name does not occur. A name used several times in the SQL has one
            // index, so one binding fills every place.
            const int index = sqlite3_bind_parameter_index(stmt, name.toUtf8().constData());
            if (index == 0)
                throw Error(errc::kNoSuchParameter, QStringLiteral("The statement has no parameter %1.").arg(name),
                            storeErrorSource(path_));
            bindValue(stmt, index, it.value());
        }
    } else {
        // The counts must agree exactly: three question marks with two values are refused here,
        // whereas SQLite would run the statement with the third as NULL. A statement without
        // parameters passes with an empty list.
        if (params.positional().size() != count)
            throw Error(errc::kBadConnectionText + 1,
                        QStringLiteral("The statement takes %1 parameters, %2 were given.")
                            .arg(count)
                            .arg(params.positional().size()),
                        storeErrorSource(path_));
        for (int i = 0; i < count; ++i) bindValue(stmt, i + 1, params.positional().at(i));
    }
}

std::unique_ptr<Cursor> SqlCipherConnection::query(const QString& sql, const Params& params) {
    // The cursor owns the statement before binding starts, so a bind that throws still finalizes
    // it. Nothing runs until next(). Each query has its own statement, which lets two cursors over
    // the same SQL be open together.
    auto cursor = std::make_unique<SqlCipherCursor>(prepare(sql), [this](int code) {
        fail(code, QStringLiteral("The statement failed"));
    });
    bind(cursor->statement(), params);
    return cursor;
}

// A run adds thousands of rows through the same few statements: each is prepared once and kept,
// the oldest finalized when more are kept than a run uses.
sqlite3_stmt* SqlCipherConnection::keptStatement(const QString& sql) {
    // Texts are compared exactly, so different spacing makes another entry. The list keeps
    // ownership: callers must not finalize what they get, nor hold it across calls that may push
    // it out.
    for (const auto& [text, stmt] : kept_)
        if (text == sql) return stmt;
    // Prepared before anything is dropped, so SQL that does not compile leaves the list as it was.
    sqlite3_stmt* stmt = prepare(sql);
    // With 16 kept, a 17th text pushes out the first one added. A hit does not move an entry, so
    // age counts from preparation and not from last use.
    if (kept_.size() == kKeptStatements) {
        sqlite3_finalize(kept_.front().second);
        kept_.erase(kept_.begin());
    }
    kept_.emplace_back(sql, stmt);
    return stmt;
}

int SqlCipherConnection::execute(const QString& sql, const Params& params) {
    sqlite3_stmt* stmt = keptStatement(sql);
    // Reset on every way out, so the statement holds no lock and no values between runs.
    const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> reset(stmt, [](sqlite3_stmt* s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    });
    bind(stmt, params);
    // Rows a statement returns are stepped over and dropped; SQLite finishes the work only when
    // stepping reaches SQLITE_DONE.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    // fail() reads the connection's message before the reset, which runs only as the exception
    // leaves the function.
    if (rc != SQLITE_DONE) fail(rc, QStringLiteral("The statement failed"));
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE; statements such as BEGIN or
    // CREATE TABLE do not set this number.
    return sqlite3_changes(db_);
}

// IMMEDIATE takes the write lock at once, so a competing writer shows up here, after the busy
// wait, and not halfway through the changes.
void SqlCipherConnection::begin() { execute(QStringLiteral("BEGIN IMMEDIATE")); }
void SqlCipherConnection::commit() { execute(QStringLiteral("COMMIT")); }
void SqlCipherConnection::rollback() {
    // SQLite ends a transaction by itself after some errors, such as a full disk, and a ROLLBACK
    // would then fail; the test makes the call harmless.
    if (inTransaction()) execute(QStringLiteral("ROLLBACK"));
}
// Autocommit is off exactly while a transaction is open. Asking SQLite avoids a separate flag that
// could fall out of step.
bool SqlCipherConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }
bool SqlCipherConnection::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

QString SqlCipherConnection::engineVersion() {
    return QString::fromUtf8(sqlite3_libversion());
}

// The pages are rewritten under the new key, and this open connection goes on working with it.
void SqlCipherConnection::rekey(const QString& newPassword) {
    const QByteArray key = newPassword.toUtf8();
    const int rc = sqlite3_rekey(db_, key.constData(), key.size());
    if (rc != SQLITE_OK) fail(rc, QStringLiteral("The store \"%1\" cannot be re-encrypted").arg(nativePath(path_)));
}

void SqlCipherConnection::exportTo(const QString& path, const QString& password) {
    // ATTACH opens with this connection's flags, which lack CREATE for an existing store; an
    // empty file is an empty database, so create it first.
    QFile target(path);
    if (!target.exists() && !target.open(QIODevice::WriteOnly))
        fail(SQLITE_CANTOPEN, QStringLiteral("The file \"%1\" cannot be created").arg(nativePath(path)));
    target.close();
    // Path and password are bound as values, so quotes in either need no escaping.
    execute(QStringLiteral("ATTACH DATABASE ? AS qz7export KEY ?"), {path, password});
    try {
        // The export is an SQL function, so it runs as a SELECT that has to be stepped, which
        // scalar() does.
        scalar(QStringLiteral("SELECT sqlcipher_export('qz7export')"));
    } catch (...) {
        // Detached on failure as well, so the name qz7export is free for another export on this
        // connection.
        execute(QStringLiteral("DETACH DATABASE qz7export"));
        throw;
    }
    execute(QStringLiteral("DETACH DATABASE qz7export"));
}

}  // namespace qz7::db
