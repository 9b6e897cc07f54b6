/*
 * Answers lookups over the entries that a reader supplies through entries(). Properties, columns
 * and keys are found by a scan that returns the first match, entries through a name index kept
 * between calls. The pointers returned point into the searched lists, hold only while those stay
 * unchanged, and are nullptr when nothing matches.
 */
#include "SchemaCatalogue.h"

namespace qz7::catalogue {

const Property* Column::property(const QString& name) const {
    for (const Property& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

bool Column::nullable() const {
    const Property* p = property(QStringLiteral("Nullable"));
    // A column that lacks the property counts as not nullable.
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
    const std::vector<Entry>& all = entries();
    if (all.empty()) return nullptr;
    // The list is recognised by its start address and length, so entries must not be renamed in
    // place after a lookup: neither would change.
    if (indexedFirst_ != all.data() || indexedCount_ != all.size()) {
        byName_.clear();
        byName_.reserve(static_cast<qsizetype>(all.size()));
        // The first of two entries with one name wins, as a scan from the front would find it.
        for (size_t i = all.size(); i-- > 0;) byName_.insert(all[i].name, static_cast<int>(i));
        indexedFirst_ = all.data();
        indexedCount_ = all.size();
    }
    const auto found = byName_.constFind(name);
    return found == byName_.constEnd() ? nullptr : &all[static_cast<size_t>(found.value())];
}

std::vector<EntrySummary> SchemaCatalogue::summaries() {
    std::vector<EntrySummary> result;
    result.reserve(entries().size());
    for (const Entry& e : entries()) result.push_back({e.name, e.type, e.columns.size()});
    return result;
}

}  // namespace qz7::catalogue
