#include "SchemaCatalogue.h"

namespace qz7::catalogue {

const Property* Column::property(const QString& name) const {
    for (const Property& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

bool Column::nullable() const {
    const Property* p = property(QStringLiteral("Nullable"));
    return p && p->value.toBool();
}

const Column* Entry::column(const QString& name) const {
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const Key* Entry::primaryKey() const {
    for (const Key& k : keys)
        if (k.type == kPrimaryKey) return &k;
    return nullptr;
}

const Entry* SchemaCatalogue::entry(const QString& name) {
    for (const Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<EntrySummary> SchemaCatalogue::summaries() {
    std::vector<EntrySummary> result;
    result.reserve(entries().size());
    for (const Entry& e : entries()) result.push_back({e.name, e.type, e.columns.size()});
    return result;
}

}  // namespace qz7::catalogue
