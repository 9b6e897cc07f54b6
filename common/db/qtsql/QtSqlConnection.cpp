/*
 * Runs SQL through Qt's driver layer and turns driver failures into db::Error. The constructor
 * registers and opens a QSqlDatabase under a name of its own; later calls look the handle up again
 * by that name, and the destructor takes it out of Qt's registry. Queries and changes both pass
 * through run(), which executes at once; query() wraps the live result in a cursor that hands out
 * normalised values. A transaction flag, kept beside the driver's own state, tells rollback() and
 * the destructor whether there is anything to undo.
 */
#include "QtSqlConnection.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "../SingleStatement.h"

namespace qz7::db {

namespace {

// Takes the driver name as an argument because the constructor needs it for errors before any
// connection is registered.
QString sourceName(const QString& driver, const QString& dataSource) {
    return QStringLiteral("%1 %2").arg(driver, dataSource);
}

// A native code that is a plain number is passed on; anything else, an empty code included,
// becomes the Qt error type plus 1000. SQLSTATE "42P01" on a StatementError (2) gives 1002, while
// "23505" gives 23505.
int errorNumber(const QSqlError& error) {
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    return ok ? number : static_cast<int>(error.type()) + 1000;
}

// The database's words come first in importance, with the driver's put before them unless they
// already contain them: "no such table: t" with driver text "Unable to execute statement" reads
// "Unable to execute statement: no such table: t".
QString errorText(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    const QString driverText = error.driverText().trimmed();
    if (text.isEmpty()) return driverText;
    if (!driverText.isEmpty() && !text.contains(driverText)) text = driverText + QStringLiteral(": ") + text;
    return text;
}

// Brings driver-specific types down to a few. A typed null becomes an invalid QVariant, a date
// becomes the start of that day, and a time, having no date to attach to, becomes ISO text such as
// "14:30:00".
QVariant normalised(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (valueTypeOf(value)) {
        case ValueType::Integer: return QVariant(value.toLongLong());
        case ValueType::Double: return QVariant(value.toDouble());
        case ValueType::DateTime:
            if (value.typeId() == QMetaType::QDate) return QVariant(value.toDate().startOfDay());
            return value.typeId() == QMetaType::QTime ? QVariant(value.toTime().toString(Qt::ISODate))
                                                      : QVariant(value.toDateTime());
        default: return value;
    }
}

// Owns the executed query. The record is copied once at construction, so names and types can be
// read before the first next().
class QtSqlCursor : public Cursor {
public:
    QtSqlCursor(QSqlQuery query, QString source) : query_(std::move(query)), source_(std::move(source)) {
        record_ = query_.record();
    }
    bool next() override {
        if (query_.next()) return true;
        // QSqlQuery::next() returns false both at the end and on failure; only the error tells
        // them apart, so a broken read is not taken for the last row.
        if (query_.lastError().isValid())
            throw Error(errorNumber(query_.lastError()), errorText(query_.lastError()), source_);
        return false;
    }
    int columnCount() const override { return record_.count(); }
    QString columnName(int column) const override { return record_.fieldName(column); }
    ValueType columnType(int column) const override { return valueTypeOf(record_.field(column).metaType()); }
    QVariant value(int column) const override { return normalised(query_.value(column)); }

private:
    QSqlQuery query_;
    QSqlRecord record_;
    QString source_;
};

// A server that accepted the connection and never answered is named as such: the drivers' own
// words for it ("timeout expired", "system error: 110") do not say what happened.
Error openFailure(const QtSqlConnection::Settings& settings, const QString& dataSource,
                  const QSqlError& error, qint64 elapsedMs) {
    const QString source = sourceName(settings.driver, dataSource);
    // Lets a driver that gives up a little early still count as timed out: with a timeout of 5 s,
    // a failure after 4800 ms is a timeout and one after 4799 ms is an ordinary open failure.
    constexpr qint64 kClockSlack = 200;
    if (settings.connectTimeout > 0 && elapsedMs + kClockSlack >= settings.connectTimeout * 1000LL)
        return Error(errc::kServerTimeout,
                     QStringLiteral("%1 did not answer within %2 s (Connect Timeout): %3")
                         .arg(dataSource)
                         .arg(settings.connectTimeout)
                         .arg(errorText(error)),
                     source);
    return Error(errorNumber(error),
                 QStringLiteral("%1 cannot be opened: %2").arg(dataSource, errorText(error)),
                 source);
}

}  // namespace

QtSqlConnection::QtSqlConnection(const Settings& settings, Backend backend, const QString& dataSource)
    : backend_(backend), dataSource_(dataSource), readOnly_(settings.readOnly) {
    // Qt's registry is global and adding a name twice replaces the first connection, so each
    // object takes the next number. Only uniqueness matters, hence the relaxed increment.
    static QAtomicInt counter;
    name_ = QStringLiteral("qz7-%1").arg(counter.fetchAndAddRelaxed(1));
    // Checked before addDatabase, so this throw leaves nothing registered; the destructor does not
    // run for a failed constructor.
    if (!QSqlDatabase::isDriverAvailable(settings.driver))
        throw Error(errc::kDriverMissing,
                    QStringLiteral("The Qt SQL driver %1 is not installed; it is needed to open %2.")
                        .arg(settings.driver, dataSource),
                    sourceName(settings.driver, dataSource));
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, name_);
    db.setDatabaseName(settings.databaseName);
    // Settings left empty, or a port not above 0, are not passed on, which leaves the driver's
    // defaults in force.
    if (!settings.host.isEmpty()) db.setHostName(settings.host);
    if (settings.port > 0) db.setPort(settings.port);
    if (!settings.user.isEmpty()) db.setUserName(settings.user);
    if (!settings.password.isEmpty()) db.setPassword(settings.password);
    if (!settings.options.isEmpty()) db.setConnectOptions(settings.options);
    QElapsedTimer clock;
    clock.start();
    if (!db.open()) {
        // The error is copied out first, then the handle is let go, because removeDatabase expects
        // that no QSqlDatabase copy still refers to the connection.
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw openFailure(settings, dataSource, error, clock.elapsed());
    }
}

// The inner block ends the local handle's life before removeDatabase. Cursors hold queries on this
// connection, so they should be destroyed before it.
QtSqlConnection::~QtSqlConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (inTransaction_) db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery QtSqlConnection::run(const QString& sql, const Params& params) {
    // The same rule as the stores', and a clearer message than the driver's own refusal.
    if (backend_ == Backend::Sqlite) requireSingleStatement(sql, dataSource_, source());
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // Must be set before execution. The driver then need not keep rows already passed, which suits
    // a cursor that only moves ahead.
    query.setForwardOnly(true);
    // PostgreSQL prepares only queries and row changes; a statement without values (DDL, SET)
    // runs directly.
    if (params.isEmpty()) {
        if (!query.exec(sql)) throw Error(errorNumber(query.lastError()), errorText(query.lastError()), source());
        return query;
    }
    if (!query.prepare(sql)) throw Error(errorNumber(query.lastError()), errorText(query.lastError()), source());
    for (const QVariant& value : params.positional()) query.addBindValue(value);
    // Keys are accepted with or without the colon: "id" and ":id" both bind ":id".
    for (auto it = params.named().cbegin(); it != params.named().cend(); ++it)
        query.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(), it.value());
    if (!query.exec()) throw Error(errorNumber(query.lastError()), errorText(query.lastError()), source());
    return query;
}

QString QtSqlConnection::source() const { return sourceName(database().driverName(), dataSource_); }

// The statement has already run when the cursor is returned, so errors in the SQL are thrown here
// and only fetch errors come from next().
std::unique_ptr<Cursor> QtSqlConnection::query(const QString& sql, const Params& params) {
    return std::make_unique<QtSqlCursor>(run(sql, params), source());
}

// A read-only connection refuses before the driver sees the statement. The result is -1 when the
// driver cannot tell how many rows changed.
int QtSqlConnection::execute(const QString& sql, const Params& params) {
    if (readOnly_)
        throw Error(errc::kReadOnlySource,
                    QStringLiteral("%1 is opened read-only; it cannot be changed.").arg(dataSource_), source());
    return run(sql, params).numRowsAffected();
}

void QtSqlConnection::begin() {
    QSqlDatabase db = database();
    if (!db.transaction())
        throw Error(errorNumber(db.lastError()), errorText(db.lastError()), sourceName(db.driverName(), dataSource_));
    // Set only once the driver has accepted, so a failed begin leaves nothing for rollback() to
    // do.
    inTransaction_ = true;
}

void QtSqlConnection::commit() {
    QSqlDatabase db = database();
    if (!db.commit())
        throw Error(errorNumber(db.lastError()), errorText(db.lastError()), sourceName(db.driverName(), dataSource_));
    // Not reached when the commit fails: the flag then stays set, and rollback() or the destructor
    // can still undo the work.
    inTransaction_ = false;
}

void QtSqlConnection::rollback() {
    if (!inTransaction_) return;
    QSqlDatabase db = database();
    // Cleared before the attempt, so a rollback that fails is not tried again by a later call or
    // by the destructor.
    inTransaction_ = false;
    if (!db.rollback())
        throw Error(errorNumber(db.lastError()), errorText(db.lastError()), sourceName(db.driverName(), dataSource_));
}

// QODBC reaches many kinds of servers; the driver tells which one answered.
ServerKind QtSqlConnection::serverKind() const {
    if (backend_ != Backend::Odbc) return Connection::serverKind();
    const QSqlDriver* driver = database().driver();
    // A missing driver object counts as an unknown server and ends as ServerKind::None.
    switch (driver ? driver->dbmsType() : QSqlDriver::UnknownDbms) {
        case QSqlDriver::MSSqlServer:
            return ServerKind::SqlServer;
        case QSqlDriver::Sybase:
            return ServerKind::Sybase;
        case QSqlDriver::PostgreSQL:
            return ServerKind::PostgreSql;
        case QSqlDriver::MySqlServer:
            return ServerKind::MySql;
        case QSqlDriver::Interbase:
            return ServerKind::Firebird;
        default:
            return ServerKind::None;
    }
}

// Drivers without a version query here answer with their own name, for instance "QODBC", and no
// SQL is run.
QString QtSqlConnection::engineVersion() {
    const QString driver = database().driverName();
    QString sql;
    if (driver == QLatin1String("QSQLITE")) sql = QStringLiteral("SELECT sqlite_version()");
    else if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
        sql = QStringLiteral("SELECT version()");
    if (sql.isEmpty()) return driver;
    return scalar(sql).toString();
}

}  // namespace qz7::db
