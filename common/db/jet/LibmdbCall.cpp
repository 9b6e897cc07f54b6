#include "LibmdbCall.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "../Error.h"
#include "../NativePath.h"
#include "JetFileCheck.h"

namespace qz7::db {

namespace {

// What libmdb printed during the current call on this thread; null outside calls.
thread_local QByteArray* t_messages = nullptr;
// Where a refused page read leaves the current call on this thread; null outside calls.
thread_local std::jmp_buf* t_abandon = nullptr;

constexpr int kKeptMessageBytes = 4096;
// What the page stream reports as its end, so that libmdb's own end-of-file test never stops a
// read before the stream has judged it.
constexpr off64_t kBoundlessEnd = off64_t(1) << 62;
// libmdb reads the same pages again and again (a table's definition, the long values of the
// system tables), and every page a byte at a time. Pages read once are kept, up to this many
// (32 MB of 4 KB pages); a full cache is emptied and filled anew.
constexpr int kKeptPages = 8192;

}  // namespace

class JetPages {
public:
    JetPages(const QString& path, int fd, int pageSize)
        : path_(path), fd_(fd), pageSize_(pageSize) {}
    ~JetPages() { ::close(fd_); }

    const QString& path() const { return path_; }
    bool failed() const { return !failure_.isEmpty() || refusedPage_ >= 0; }

    // The file's error, once a read was refused or libmdb printed something.
    Error error() const {
        const QString file = nativePath(path_);
        if (!failure_.isEmpty()) return Error(errc::kDamagedFile, failure_, file);
        if (readError_ != 0)
            return Error(errc::kDamagedFile,
                         QStringLiteral("The Access/Jet file \"%1\" cannot be read at page %2: %3.")
                             .arg(file)
                             .arg(refusedPage_)
                             .arg(QString::fromLocal8Bit(std::strerror(readError_))),
                         file);
        return Error(errc::kDamagedFile,
                     QStringLiteral("The Access/Jet file \"%1\" is damaged: libmdb asked for %2.")
                         .arg(file, pageBeyondEnd(static_cast<quint64>(refusedPage_),
                                                  static_cast<quint64>(sizeAtRefusal_ / pageSize_),
                                                  pageSize_)),
                     file);
    }

    void fail(const QString& text) {
        if (failure_.isEmpty()) failure_ = text;
    }

    // Unbuffered, glibc asks for one byte at a time; a read within a page is served from the
    // kept copy of that page.
    ssize_t read(char* buffer, size_t size) {
        const off64_t inPage = position_ % pageSize_;
        if (inPage + static_cast<off64_t>(size) <= pageSize_) {
            if (const QByteArray* page = keptPage(position_ / pageSize_)) {
                std::memcpy(buffer, page->constData() + inPage, size);
                position_ += static_cast<off64_t>(size);
                return static_cast<ssize_t>(size);
            }
        }
        return readFile(buffer, size);
    }

    int seek(off64_t* offset, int whence) {
        off64_t target = *offset;
        if (whence == SEEK_CUR) target += position_;
        if (whence == SEEK_END) target += kBoundlessEnd;
        if (target < 0 || (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)) {
            errno = EINVAL;
            return -1;
        }
        position_ = target;
        *offset = target;
        return 0;
    }

private:
    // Reads size bytes at offset, all of them; 0, or the error (EIO for an end met early).
    int readAt(char* buffer, size_t size, off64_t offset) const {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::pread(fd_, buffer + done, size - done, offset + static_cast<off64_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO;
            done += static_cast<size_t>(n);
        }
        return 0;
    }

    // Reads from the file itself, first checking it still holds the whole read (a file cut
    // while open is refused, never read past its end).
    ssize_t readFile(char* buffer, size_t size) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return refuse(errno, 0);
        if (position_ + static_cast<off64_t>(size) > st.st_size) return refuse(0, st.st_size);
        if (const int error = readAt(buffer, size, position_)) return refuse(error, st.st_size);
        position_ += static_cast<off64_t>(size);
        return static_cast<ssize_t>(size);
    }

    // The page, read whole and kept the first time; null when the file does not hold all of it
    // (readFile then judges the read as it stands).
    const QByteArray* keptPage(off64_t page) {
        const auto kept = pages_.constFind(page);
        if (kept != pages_.constEnd()) return &kept.value();
        struct stat st {};
        const off64_t start = page * pageSize_;
        if (::fstat(fd_, &st) != 0 || start + pageSize_ > st.st_size) return nullptr;
        QByteArray bytes(pageSize_, Qt::Uninitialized);
        if (readAt(bytes.data(), static_cast<size_t>(bytes.size()), start) != 0) return nullptr;
        if (pages_.size() >= kKeptPages) pages_.clear();
        return &pages_.insert(page, std::move(bytes)).value();
    }

    // Records the refusal and leaves the libmdb call that asked; nothing here needs destroying.
    ssize_t refuse(int error, off64_t fileSize) {
        if (refusedPage_ < 0) {
            refusedPage_ = position_ / pageSize_;
            sizeAtRefusal_ = fileSize;
            readError_ = error;
        }
        if (t_abandon) std::longjmp(*t_abandon, 1);
        errno = EIO;
        return -1;
    }

    QString path_;
    int fd_;
    int pageSize_;
    off64_t position_ = 0;
    off64_t refusedPage_ = -1;
    off64_t sizeAtRefusal_ = 0;
    int readError_ = 0;
    QString failure_;
    QHash<off64_t, QByteArray> pages_;  // kept pages by their number
};

namespace {

ssize_t readPages(void* cookie, char* buffer, size_t size) {
    return static_cast<JetPages*>(cookie)->read(buffer, size);
}

int seekPages(void* cookie, off64_t* offset, int whence) {
    return static_cast<JetPages*>(cookie)->seek(offset, whence);
}

int closePages(void* cookie) {
    delete static_cast<JetPages*>(cookie);
    return 0;
}

// Streams that stand for standard output and standard error while libmdb runs. What the calling
// thread writes is kept for its error; what other threads write meanwhile goes on to the real
// stream. They live as long as the process, so a thread that took one just before it was put
// back still writes into a live stream.
struct MessageStreams {
    FILE* realOut = stdout;
    FILE* realErr = stderr;
    FILE* out = captureStream(&realOut);
    FILE* err = captureStream(&realErr);

    static ssize_t writeMessage(void* cookie, const char* data, size_t size) {
        if (!t_messages)
            return static_cast<ssize_t>(std::fwrite(data, 1, size, *static_cast<FILE**>(cookie)));
        const qsizetype room = kKeptMessageBytes - t_messages->size();
        if (room > 0)
            t_messages->append(data, std::min<qsizetype>(room, static_cast<qsizetype>(size)));
        return static_cast<ssize_t>(size);
    }

    static FILE* captureStream(FILE** real) {
        FILE* stream =
            fopencookie(real, "w", cookie_io_functions_t{nullptr, writeMessage, nullptr, nullptr});
        if (stream) setvbuf(stream, nullptr, _IONBF, 0);
        return stream;
    }
};

MessageStreams& messageStreams() {
    static MessageStreams* streams = new MessageStreams;  // never freed: see above
    return *streams;
}

std::mutex& libmdbMutex() {
    static std::mutex mutex;
    return mutex;
}

// libmdb keeps no state per thread and its handles share their streams: one call at a time.
class LibmdbSession {
public:
    explicit LibmdbSession(QByteArray& messages) : lock_(libmdbMutex()) {
        MessageStreams& streams = messageStreams();
        savedOut_ = stdout;
        savedErr_ = stderr;
        if (streams.out && streams.err) {
            stdout = streams.out;
            stderr = streams.err;
        }
        t_messages = &messages;
    }
    ~LibmdbSession() {
        t_messages = nullptr;
        stdout = savedOut_;
        stderr = savedErr_;
    }
    LibmdbSession(const LibmdbSession&) = delete;
    LibmdbSession& operator=(const LibmdbSession&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    FILE* savedOut_;
    FILE* savedErr_;
};

// Runs body; false when a refused page read left it part way.
bool runAbandonable(std::jmp_buf& abandon, void (*body)(void*), void* context) {
    if (setjmp(abandon) != 0) return false;
    body(context);
    return true;
}

QString firstLine(const QByteArray& messages) {
    const QString text = QString::fromLocal8Bit(messages).trimmed();
    return text.left(text.indexOf(u'\n')).trimmed();
}

QString messageFailure(const QString& path, const QByteArray& messages) {
    return QStringLiteral(
               "The Access/Jet file \"%1\" is damaged or of a form libmdb cannot read; libmdb "
               "reports: %2")
        .arg(nativePath(path), firstLine(messages));
}

}  // namespace

namespace detail {

void runLibmdb(JetPages* pages, const QString& path, void (*body)(void*), void* context) {
    if (t_abandon) {  // already inside a call on this thread, which guards this one too
        body(context);
        return;
    }
    QByteArray messages;
    const LibmdbSession session(messages);
    if (pages && pages->failed()) throw pages->error();
    std::jmp_buf abandon;
    t_abandon = &abandon;
    const bool finished = runAbandonable(abandon, body, context);
    t_abandon = nullptr;
    if (finished && messages.isEmpty()) return;
    if (!pages)
        throw Error(errc::kDamagedFile, messageFailure(path, messages),
                    nativePath(path));
    if (finished) pages->fail(messageFailure(pages->path(), messages));
    throw pages->error();
}

}  // namespace detail

MdbHandle* openLibmdb(const QString& path, JetPages*& pages) {
    pages = nullptr;
    const QString file = nativePath(path);
    const QByteArray name = QFile::encodeName(path);
    struct Open {
        const char* name;
        MdbHandle* mdb;
    } open{name.constData(), nullptr};
    try {
        detail::runLibmdb(
            nullptr, path,
            [](void* c) {
                auto* o = static_cast<Open*>(c);
                o->mdb = mdb_open(o->name, MDB_NOFLAGS);
            },
            &open);
    } catch (...) {
        if (open.mdb) mdb_close(open.mdb);
        throw;
    }
    if (!open.mdb)
        throw Error(
            errc::kDamagedFile,
            QStringLiteral("The Access/Jet file \"%1\" cannot be opened by libmdb.").arg(file),
            file);

    // The same open file, read from now on through the page stream.
    FILE* original = open.mdb->f->stream;
    const int fd = ::fcntl(::fileno(original), F_DUPFD_CLOEXEC, 0);
    const int error = errno;
    auto* created =
        fd >= 0 ? new JetPages(path, fd, static_cast<int>(open.mdb->fmt->pg_size)) : nullptr;
    FILE* stream =
        created ? fopencookie(created, "r",
                              cookie_io_functions_t{readPages, nullptr, seekPages, closePages})
                : nullptr;
    if (!stream) {
        delete created;
        mdb_close(open.mdb);
        throw Error(errc::kDamagedFile,
                    QStringLiteral("The Access/Jet file \"%1\" cannot be opened: %2.")
                        .arg(file, QString::fromLocal8Bit(std::strerror(fd >= 0 ? errno : error))),
                    file);
    }
    setvbuf(stream, nullptr, _IONBF, 0);          // every read is judged on its own
    __fsetlocking(stream, FSETLOCKING_BYCALLER);  // libmdb calls take turns; a refused read
                                                  // leaves fread without unlocking
    std::fclose(original);
    open.mdb->f->stream = stream;
    pages = created;
    return open.mdb;
}

}  // namespace qz7::db
