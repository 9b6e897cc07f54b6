#pragma once

#include <QString>
#include <type_traits>

#include "JetMdb.h"

namespace qz7::db {

// The pages of one open Access/Jet file as libmdb reads them. libmdb 1.0 answers a page beyond
// the file's end with a message and the previous page's bytes left in its buffer, and some such
// reads send it round a loop without end; a page the file holds only part of it fills with
// zeros. Here its reads go through a stream that refuses every page not wholly inside the file
// and abandons the libmdb call that asked for it. Shared by a handle and its clones; libmdb frees
// it when it closes the file.
class JetPages;

// Opens path with libmdb (messages kept as callLibmdb keeps them) and moves the handle's reads
// onto a JetPages stream, which pages is set to. Throws db::Error naming the file.
MdbHandle* openLibmdb(const QString& path, JetPages*& pages);

namespace detail {
void runLibmdb(JetPages* pages, const QString& path, void (*body)(void*), void* context);
}

// Runs call, which calls libmdb on the file of pages, with libmdb's messages kept from standard
// output and standard error. Throws db::Error naming the file when libmdb asked for a page that
// is not there or printed anything (it prints only on trouble); from then on every call on the
// file fails the same way without reaching libmdb. A refused read leaves call by longjmp, so
// call holds nothing that needs destroying while libmdb runs and returns a plain value.
template <class Call>
auto callLibmdb(JetPages* pages, Call call) -> decltype(call()) {
    using Result = decltype(call());
    if constexpr (std::is_void_v<Result>) {
        detail::runLibmdb(
            pages, QString(), [](void* c) { (*static_cast<Call*>(c))(); }, &call);
    } else {
        static_assert(std::is_trivially_destructible_v<Result>, "libmdb results are plain values");
        Result result{};
        auto body = [&call, &result] { result = call(); };
        using Body = decltype(body);
        detail::runLibmdb(
            pages, QString(), [](void* c) { (*static_cast<Body*>(c))(); }, &body);
        return result;
    }
}

}  // namespace qz7::db
