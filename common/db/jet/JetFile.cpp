/*
 * Opens an Access/Jet file through libmdb and translates libmdb's structures into the Jet
 * definitions. The constructor checks the file, opens it and loads the catalogue once; later
 * lookups by name walk that loaded catalogue. A table's columns and indexes are read afresh on
 * each call to tableDefinition, by way of readJetTable and jetTableDefinition. The libmdb calls
 * that read the catalogue or a table go through callLibmdb with the handle's pages, so damage met
 * on the way becomes an error.
 */
#include "JetFile.h"

#include <QFile>

#include "../Error.h"
#include "../NativePath.h"
#include "JetFileCheck.h"
#include "JetMdb.h"
#include "LibmdbCall.h"

namespace qz7::db {

namespace {

// Both libmdb's own test and the name test must pass, so a table whose name starts with MSys, in
// upper or lower case, is left out even when libmdb takes it for a user table.
bool isUserTable(MdbCatalogEntry* entry) {
    return entry->object_type == MDB_TABLE && mdb_is_user_table(entry) &&
           !QString::fromUtf8(entry->object_name)
                .startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// A property the column lacks comes back from libmdb as null and becomes an empty string.
QString textProperty(const MdbColumn* column, const char* key) {
    const char* value = mdb_col_get_prop(column, key);
    return value ? QString::fromUtf8(value) : QString();
}

JetColumnDef columnDefinition(const MdbColumn* column) {
    JetColumnDef def;
    def.name = QString::fromUtf8(column->name);
    def.type = column->col_type;
    def.size = column->col_size;
    def.precision = column->col_prec;
    def.scale = column->col_scale;
    def.autoNumber = column->col_type == MDB_LONGINT && column->is_long_auto;
    // A missing Required property compares as empty text and so counts as not required.
    def.required =
        textProperty(column, "Required").compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    def.defaultExpression = textProperty(column, "DefaultValue");
    return def;
}

JetIndexDef indexDefinition(MdbTableDef* table, const MdbIndex* index) {
    JetIndexDef def;
    def.name = QString::fromUtf8(index->name);
    def.type = index->index_type;
    def.unique = (index->flags & MDB_IDX_UNIQUE) != 0;
    for (unsigned int k = 0; k < index->num_keys; ++k) {
        const int number = index->key_col_num[k];  // from 1
        // g_ptr_array_index checks no bounds, so a number outside the table's columns is skipped.
        // With 5 columns, 5 reads element 4, while 0 and 6 are dropped and the index lists fewer
        // columns.
        if (number < 1 || number > static_cast<int>(table->num_cols)) continue;
        def.columns << QString::fromUtf8(
            static_cast<MdbColumn*>(g_ptr_array_index(table->columns, number - 1))->name);
    }
    return def;
}

}  // namespace

// Returns the first match in catalogue order, system tables included. The entry belongs to mdb's
// catalogue, so callers must not free it.
MdbCatalogEntry* findJetTable(MdbHandle* mdb, const QString& name) {
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

// Needs a table whose columns and indices have been read, as readJetTable does; mdb_read_table
// alone does not fill those arrays.
JetTableDef jetTableDefinition(MdbTableDef* table) {
    JetTableDef def;
    def.name = QString::fromUtf8(table->name);
    def.rowCount = table->num_rows;
    for (unsigned int i = 0; i < table->num_cols; ++i)
        def.columns.push_back(
            columnDefinition(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))));
    for (unsigned int i = 0; i < table->num_idxs; ++i)
        def.indexes.push_back(
            indexDefinition(table, static_cast<MdbIndex*>(g_ptr_array_index(table->indices, i))));
    return def;
}

// Null means that the catalogue has no such table or that libmdb gave no definition for it; the
// caller turns null into an error.
TableDefPtr readJetTable(MdbHandle* mdb, JetPages* pages, const QString& table) {
    MdbCatalogEntry* entry = findJetTable(mdb, table);
    if (!entry) return nullptr;
    TableDefPtr read(callLibmdb(pages, [entry] { return mdb_read_table(entry); }));
    if (!read) return nullptr;
    MdbTableDef* raw = read.get();
    // Columns come first, because libmdb starts on the indices where reading the columns stopped.
    // raw is borrowed: read goes on owning the table during the call.
    callLibmdb(pages, [raw] {
        mdb_read_columns(raw);
        mdb_read_indices(raw);
    });
    return read;
}

JetFile::JetFile(const QString& path) : path_(path), handle_(std::make_unique<Handle>()) {
    checkJetFile(path);  // libmdb reads nothing of a file that fails it
    handle_->mdb = openLibmdb(path, handle_->pages);
    MdbHandle* mdb = handle_->mdb;
    // MDB_ANY loads objects of every type, which lets tableName find system tables; userTables
    // filters them out later.
    if (!callLibmdb(handle_->pages, [mdb] { return mdb_read_catalog(mdb, MDB_ANY) != nullptr; }))
        throw Error(errc::kDamagedFile,
                    QStringLiteral(
                        "The Access/Jet file \"%1\" cannot be read: libmdb does not recognise its "
                        "format or it is damaged.")
                        .arg(nativePath(path)),
                    nativePath(path));
}

// Defined here because the header only declares Handle, and unique_ptr needs the complete type to
// delete it.
JetFile::~JetFile() = default;

bool JetFile::isJet3() const {
    return handle_->mdb->f->jet_version == MDB_VER_JET3;
}

QString JetFile::engineVersion() const {
    // A version that is neither Jet 3 nor Jet 4 is reported as ACE.
    const QString format = isJet3()                                       ? QStringLiteral("Jet 3")
                           : handle_->mdb->f->jet_version == MDB_VER_JET4 ? QStringLiteral("Jet 4")
                                                                          : QStringLiteral("ACE");
    return QStringLiteral("%1 (read by mdbtools %2)")
        .arg(format, QString::fromUtf8(mdb_get_version()));
}

QStringList JetFile::userTables() const {
    QStringList names;
    MdbHandle* mdb = handle_->mdb;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (isUserTable(entry)) names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

// For a stored table Customers, asking for "customers" returns "Customers".
QString JetFile::tableName(const QString& name) const {
    MdbCatalogEntry* entry = findJetTable(handle_->mdb, name);
    return entry ? QString::fromUtf8(entry->object_name) : QString();
}

JetTableDef JetFile::tableDefinition(const QString& table) const {
    const TableDefPtr read = readJetTable(handle_->mdb, handle_->pages, table);
    if (!read)
        throw Error(errc::kNoSuchTable,
                    QStringLiteral("The Access/Jet file \"%1\" has no table named \"%2\".")
                        .arg(nativePath(path_), table),
                    nativePath(path_));
    return jetTableDefinition(read.get());
}

std::unique_ptr<JetRows> JetFile::rows(const QString& table) const {
    return openJetRows(handle_->mdb, handle_->pages, path_, table);
}

}  // namespace qz7::db
