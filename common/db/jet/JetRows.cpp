/*
 * Reads one table of an Access/Jet file row by row and turns each row into a list of QVariants in
 * column order. openJetRows clones the handle, reads the table through the clone and gives both to
 * MdbJetRows. Each next() lets libmdb fetch a row, cracks that row again for field positions, then
 * converts the fields by column type straight from the handle's page buffer, so a row must be
 * converted before the next fetch. Page reads go through callLibmdb, which reports a damaged file
 * as an exception.
 */
#include <algorithm>
#include <vector>

#include "../Error.h"
#include "../NativePath.h"
#include "JetHeader.h"
#include "JetMdb.h"
#include "JetValue.h"
#include "LibmdbCall.h"

namespace qz7::db {

namespace {

constexpr size_t kDefaultBindSize = MDB_BIND_SIZE;

// The text libmdb makes of a text or memo value; memo values get a buffer as large as their
// stored length needs, so none is cut.
QString libmdbText(MdbHandle* mdb, JetPages* pages, int jetType, int start, int size) {
    // Bytes 0 to 3 of the field header hold the memo's length; the mask drops the top two bits,
    // which are not part of it. A memo of 100000 stored bytes asks for 100000 * 3 + 16 = 300016.
    size_t bindSize = kDefaultBindSize;
    if (jetType == MDB_MEMO && size >= MDB_MEMO_OVERHEAD) {
        const size_t stored = mdb_get_int32(mdb->pg_buf, start) & 0x3fffffff;
        bindSize = std::max(kDefaultBindSize,
                            stored * 3 + 16);  // UTF-8 of compressed text is at most 3 times longer
    }
    // The closure captures only raw pointers and numbers by value: a refused page read leaves it
    // by longjmp, which runs no destructors.
    char* text = callLibmdb(pages, [=] {
        mdb_set_bind_size(mdb, bindSize);
        char* value = mdb_col_to_string(mdb, mdb->pg_buf, start, jetType, size);
        // The bind size belongs to the handle, so a large memo's size would otherwise carry over
        // to later values.
        mdb_set_bind_size(mdb, kDefaultBindSize);
        return value;
    });
    const QString value = QString::fromUtf8(text ? text : "");
    g_free(text);
    return value;
}

// Scale and precision come from the column definition. The result stays text because a double
// cannot hold every digit of a long decimal.
QString numericText(MdbHandle* mdb, JetPages* pages, const MdbColumn* column, int start) {
    char* text = callLibmdb(pages, [=] {
        return mdb_numeric_to_string(mdb, start, column->col_scale, column->col_prec);
    });
    const QString value = QString::fromUtf8(text ? text : "");
    g_free(text);
    return value;
}

class MdbJetRows : public JetRows {
public:
    MdbJetRows(HandlePtr clone, JetPages* pages, TableDefPtr table)
        : clone_(std::move(clone)),
          mdb_(clone_.get()),
          pages_(pages),
          table_(std::move(table)),
          definition_(jetTableDefinition(table_.get())),
          fields_(table_->num_cols) {
        // Binding comes before the first fetch, because libmdb fills bound buffers while it
        // fetches a row.
        bindOleColumns();
        MdbTableDef* raw = table_.get();
        callLibmdb(pages_, [raw] { mdb_rewind_table(raw); });
    }

    // At the end of the table values_ is left as it was, still holding the last row.
    bool next() override {
        MdbTableDef* table = table_.get();
        if (!callLibmdb(pages_, [table] { return mdb_fetch_row(table) != 0; })) return false;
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
            // libmdb keeps the raw pointer to this buffer, so the buffer must not be resized or
            // replaced while the table is in use.
            oleBuffers_[i].assign(kDefaultBindSize, '\0');
            // libmdb counts columns from 1 here, while this class counts from 0.
            mdb_bind_column(table_.get(), static_cast<int>(i) + 1, oleBuffers_[i].data(), nullptr);
        }
    }

    MdbColumn* column(unsigned int index) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, index));
    }

    // libmdb has just read the row into its page buffer; its fields are cracked again here for
    // their null flags and positions, which the fetch does not hand out.
    void crackCurrentRow() {
        MdbHandle* mdb = mdb_;
        MdbTableDef* table = table_.get();
        MdbField* fields = fields_.data();
        callLibmdb(pages_, [mdb, table, fields] {
            int start = 0;
            size_t size = 0;
            // The fetch has already moved cur_row past the row it returned, hence the minus 1.
            mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &size);
            // The offset still carries its flag bits: 0x4123 masked with 0x1fff gives the real
            // start, 0x0123.
            mdb_crack_row(table, start & kRowOffsetMask, size, fields);
        });
        values_ = QVariantList();
        values_.reserve(table_->num_cols);
        // Every column gets a null first, so that fields can be stored by index in whatever order
        // they were cracked, and a column without a usable field stays null.
        for (unsigned int i = 0; i < table_->num_cols; ++i) values_ << QVariant();
        for (unsigned int i = 0; i < table_->num_cols; ++i) {
            const MdbField& field = fields_[i];
            // A column number outside the table would index past values_ and the column array.
            if (field.colnum < 0 || field.colnum >= static_cast<int>(table_->num_cols)) continue;
            values_[field.colnum] = fieldValue(column(field.colnum), field);
        }
    }

    QVariant fieldValue(MdbColumn* col, const MdbField& field) {
        // Must precede the null test: for a boolean the null flag is the value, and each false
        // would otherwise come out as null.
        if (col->col_type == MDB_BOOL)
            return QVariant(!field.is_null);  // Jet keeps booleans in the null mask
        if (field.is_null) return QVariant();
        switch (col->col_type) {
            case MDB_TEXT:
            case MDB_MEMO:
                return libmdbText(mdb_, pages_, col->col_type, field.start, field.siz);
            case MDB_NUMERIC:
                return numericText(mdb_, pages_, col, field.start);
            case MDB_OLE:
                return oleValue(col, field);
            default:
                // The bytes are copied out of the page buffer, which the next fetch overwrites.
                return jetFixedValue(
                    col->col_type,
                    QByteArray(reinterpret_cast<const char*>(mdb_->pg_buf) + field.start,
                               field.siz));
        }
    }

    // A field too short for the long-value header gives an empty array. Otherwise libmdb follows
    // the header that the fetch left in the column's bound buffer and returns the whole value in
    // malloc memory, released here with free rather than g_free.
    QByteArray oleValue(MdbColumn* col, const MdbField& field) {
        if (field.siz < MDB_MEMO_OVERHEAD) return QByteArray();
        size_t size = 0;
        MdbHandle* mdb = mdb_;
        size_t* sizeOut = &size;
        void* data = callLibmdb(
            pages_, [mdb, col, sizeOut] { return mdb_ole_read_full(mdb, col, sizeOut); });
        const QByteArray value(static_cast<const char*>(data), static_cast<int>(size));
        free(data);
        return value;
    }

    // Members are initialised in this order: mdb_ is taken from clone_, and definition_ and
    // fields_ are built from table_, since the constructor's parameters are already moved from by
    // then.
    HandlePtr clone_;
    MdbHandle* mdb_;
    // Not owned; it lives as long as a handle on the file is open, and clone_ is one.
    JetPages* pages_;
    TableDefPtr table_;  // freed before its handle is closed
    JetTableDef definition_;
    std::vector<MdbField> fields_;
    std::vector<std::vector<char>> oleBuffers_;
    QVariantList values_;
};

}  // namespace

// The clone gives each reader its own page buffer and position, so readers do not disturb one
// another or the caller's handle. On a throw, read is destroyed before clone, as the table needs
// its handle.
std::unique_ptr<JetRows> openJetRows(MdbHandle* mdb, JetPages* pages, const QString& path,
                                     const QString& table) {
    HandlePtr clone(mdb_clone_handle(mdb));
    TableDefPtr read = clone ? readJetTable(clone.get(), pages, table) : nullptr;
    if (!read)
        throw Error(errc::kNoSuchTable,
                    QStringLiteral("The Access/Jet file \"%1\" has no table named \"%2\".")
                        .arg(nativePath(path), table),
                    nativePath(path));
    return std::make_unique<MdbJetRows>(std::move(clone), pages, std::move(read));
}

}  // namespace qz7::db
