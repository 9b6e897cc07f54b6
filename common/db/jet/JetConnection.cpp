/*
 * Answers the two SELECT forms on an Access/Jet file and turns writes away with an error. Opening
 * compares the password on the first page, then builds the JetFile that serves later queries.
 * query() parses the statement, fetches the table's definition or its rows from that JetFile and
 * wraps them in a JetCursor. The cursor keeps its own copy of the definition, so column names and
 * types are answered the same way with or without rows.
 */
#include "JetConnection.h"

#include <QFile>

#include "../NativePath.h"
#include "JetHeader.h"
#include "JetStatement.h"
#include "db/StoreImportHint.h"

namespace qz7::db {

namespace {

// Reads at most kJetHeaderSize bytes. A shorter file gives a shorter array, which readJetHeader
// refuses.
QByteArray firstPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(errc::kFileMissing,
                    QStringLiteral("The Access/Jet file \"%1\" cannot be opened: %2")
                        .arg(nativePath(path), file.errorString()),
                    nativePath(path));
    return file.read(kJetHeaderSize);
}

// readJetHeader sees bytes, not a file, so its errors are thrown again here with the same number
// and the path added.
void checkPassword(const QString& path, const QString& given) {
    JetHeader header;
    try {
        header = readJetHeader(firstPage(path));
    } catch (const Error& e) {
        throw Error(e.number(), QStringLiteral("\"%1\": %2").arg(nativePath(path), e.text()),
                    nativePath(path));
    }
    // An empty stored password means the file has none, so whatever was given passes. Otherwise
    // the comparison is exact, upper and lower case included.
    if (header.password.isEmpty() || header.password == given) return;
    throw Error(errc::kWrongPassword,
                QStringLiteral("Not a valid password for the Access/Jet file \"%1\".")
                    .arg(nativePath(path)),
                nativePath(path));
}

// Numeric, GUID, text and memo columns fall to the default, matching the QString values JetRows
// gives for them.
ValueType valueTypeOfJet(int jetType) {
    switch (jetType) {
        case jet::kBoolean:
        case jet::kByte:
        case jet::kInteger:
        case jet::kLong:
        case jet::kComplex:
            return ValueType::Integer;
        case jet::kCurrency:
        case jet::kSingle:
        case jet::kDouble:
            return ValueType::Double;
        case jet::kDateTime:
            return ValueType::DateTime;
        case jet::kBinary:
        case jet::kOle:
            return ValueType::Binary;
        default:
            return ValueType::Text;
    }
}

// The rows of one table, or only its columns when rows is null.
class JetCursor : public Cursor {
public:
    JetCursor(JetTableDef definition, std::unique_ptr<JetRows> rows)
        : definition_(std::move(definition)), rows_(std::move(rows)) {}

    // With null rows there is no first row either, so the WHERE 1=0 form ends at once while its
    // columns can still be asked for.
    bool next() override { return rows_ && rows_->next(); }
    int columnCount() const override { return static_cast<int>(definition_.columns.size()); }
    QString columnName(int column) const override { return definition_.columns.at(column).name; }
    ValueType columnType(int column) const override {
        return valueTypeOfJet(definition_.columns.at(column).type);
    }
    QVariant value(int column) const override {
        return rows_ ? rows_->values().value(column) : QVariant();
    }

private:
    JetTableDef definition_;
    std::unique_ptr<JetRows> rows_;
};

}  // namespace

JetConnection::JetConnection(const QString& path, const QString& password) : path_(path) {
    // Runs before JetFile is built, so a wrong password is reported without checking the rest of
    // the file.
    checkPassword(path, password);
    file_ = std::make_unique<JetFile>(path);
}

void JetConnection::refuseWrite() const {
    throw Error(
        errc::kReadOnlySource,
        QStringLiteral(
            "\"%1\" is an Access/Jet file and is read only here. It can be converted into a "
            "store with %2.")
            .arg(nativePath(path_), storeImportCommand()),
        nativePath(path_));
}

int JetConnection::execute(const QString&, const Params&) {
    refuseWrite();
}

void JetConnection::begin() {
    refuseWrite();
}

std::unique_ptr<Cursor> JetConnection::query(const QString& sql, const Params&) {
    // The parameters are ignored, because neither accepted form has a place to bind one.
    const std::optional<JetSelect> select = parseJetSelect(sql);
    if (!select)
        throw Error(
            errc::kNotSupported,
            QStringLiteral(
                "The Access/Jet file \"%1\" is read without an SQL engine: only SELECT * FROM a "
                "table (and its WHERE 1=0 form) can be run, not \"%2\".")
                .arg(nativePath(path_), sql.simplified().left(200)),
            nativePath(path_));
    if (select->noRows)
        return std::make_unique<JetCursor>(file_->tableDefinition(select->table), nullptr);
    std::unique_ptr<JetRows> rows = file_->rows(select->table);
    JetTableDef definition = rows->definition();
    return std::make_unique<JetCursor>(std::move(definition), std::move(rows));
}

QString JetConnection::engineVersion() {
    return file_->engineVersion();
}

}  // namespace qz7::db
