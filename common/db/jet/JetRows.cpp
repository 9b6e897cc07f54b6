#include <QDir>
#include <algorithm>
#include <vector>

#include "../Error.h"
#include "JetMdb.h"
#include "JetValue.h"

namespace qz7::db {

namespace {

constexpr int kOffsetMask = 0x1fff;
constexpr size_t kDefaultBindSize = MDB_BIND_SIZE;

// The text libmdb makes of a text or memo value; memo values get a buffer as large as their
// stored length needs, so none is cut.
QString libmdbText(MdbHandle* mdb, int jetType, int start, int size) {
    size_t bindSize = kDefaultBindSize;
    if (jetType == MDB_MEMO && size >= MDB_MEMO_OVERHEAD) {
        const size_t stored = mdb_get_int32(mdb->pg_buf, start) & 0x3fffffff;
        bindSize = std::max(kDefaultBindSize,
                            stored * 3 + 16);  // UTF-8 of compressed text is at most 3 times longer
    }
    mdb_set_bind_size(mdb, bindSize);
    char* text = mdb_col_to_string(mdb, mdb->pg_buf, start, jetType, size);
    mdb_set_bind_size(mdb, kDefaultBindSize);
    const QString value = QString::fromUtf8(text ? text : "");
    g_free(text);
    return value;
}

QString numericText(MdbHandle* mdb, const MdbColumn* column, int start) {
    char* text = mdb_numeric_to_string(mdb, start, column->col_scale, column->col_prec);
    const QString value = QString::fromUtf8(text ? text : "");
    g_free(text);
    return value;
}

class MdbJetRows : public JetRows {
public:
    MdbJetRows(MdbHandle* clone, MdbTableDef* table)
        : mdb_(clone),
          table_(table),
          definition_(jetTableDefinition(table)),
          fields_(table->num_cols) {
        bindOleColumns();
        mdb_rewind_table(table_);
    }

    ~MdbJetRows() override {
        mdb_free_tabledef(table_);
        mdb_close(mdb_);
    }

    bool next() override {
        if (!mdb_fetch_row(table_)) return false;
        crackCurrentRow();
        return true;
    }

    const QVariantList& values() const override { return values_; }
    const JetTableDef& definition() const override { return definition_; }

private:
    // OLE values are read through libmdb's blob reader, which starts from the bound field header.
    void bindOleColumns() {
        oleBuffers_.resize(table_->num_cols);
        for (unsigned int i = 0; i < table_->num_cols; ++i) {
            if (column(i)->col_type != MDB_OLE) continue;
            oleBuffers_[i].assign(kDefaultBindSize, '\0');
            mdb_bind_column(table_, static_cast<int>(i) + 1, oleBuffers_[i].data(), nullptr);
        }
    }

    MdbColumn* column(unsigned int index) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, index));
    }

    // libmdb has just read the row into its page buffer; its fields are cracked again here for
    // their null flags and positions, which the fetch does not hand out.
    void crackCurrentRow() {
        int start = 0;
        size_t size = 0;
        mdb_find_row(mdb_, static_cast<int>(table_->cur_row) - 1, &start, &size);
        mdb_crack_row(table_, start & kOffsetMask, size, fields_.data());
        values_ = QVariantList();
        values_.reserve(table_->num_cols);
        for (unsigned int i = 0; i < table_->num_cols; ++i) values_ << QVariant();
        for (unsigned int i = 0; i < table_->num_cols; ++i) {
            const MdbField& field = fields_[i];
            if (field.colnum < 0 || field.colnum >= static_cast<int>(table_->num_cols)) continue;
            values_[field.colnum] = fieldValue(column(field.colnum), field);
        }
    }

    QVariant fieldValue(MdbColumn* col, const MdbField& field) {
        if (col->col_type == MDB_BOOL)
            return QVariant(!field.is_null);  // Jet keeps booleans in the null mask
        if (field.is_null) return QVariant();
        switch (col->col_type) {
            case MDB_TEXT:
            case MDB_MEMO:
                return libmdbText(mdb_, col->col_type, field.start, field.siz);
            case MDB_NUMERIC:
                return numericText(mdb_, col, field.start);
            case MDB_OLE:
                return oleValue(col, field);
            default:
                return jetFixedValue(
                    col->col_type,
                    QByteArray(reinterpret_cast<const char*>(mdb_->pg_buf) + field.start,
                               field.siz));
        }
    }

    QByteArray oleValue(MdbColumn* col, const MdbField& field) {
        if (field.siz < MDB_MEMO_OVERHEAD) return QByteArray();
        size_t size = 0;
        void* data = mdb_ole_read_full(mdb_, col, &size);
        const QByteArray value(static_cast<const char*>(data), static_cast<int>(size));
        free(data);
        return value;
    }

    MdbHandle* mdb_;
    MdbTableDef* table_;
    JetTableDef definition_;
    std::vector<MdbField> fields_;
    std::vector<std::vector<char>> oleBuffers_;
    QVariantList values_;
};

}  // namespace

std::unique_ptr<JetRows> openJetRows(MdbHandle* mdb, const QString& path, const QString& table) {
    MdbHandle* clone = mdb_clone_handle(mdb);
    MdbCatalogEntry* entry = clone ? findJetTable(clone, table) : nullptr;
    MdbTableDef* read = entry ? mdb_read_table(entry) : nullptr;
    if (!read) {
        if (clone) mdb_close(clone);
        throw Error(errc::kNoSuchColumn,
                    QStringLiteral("The Access/Jet file \"%1\" has no table named \"%2\".")
                        .arg(QDir::toNativeSeparators(path), table),
                    QDir::toNativeSeparators(path));
    }
    mdb_read_columns(read);
    mdb_read_indices(read);
    return std::make_unique<MdbJetRows>(clone, read);
}

}  // namespace qz7::db
