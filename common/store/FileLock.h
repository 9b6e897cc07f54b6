#pragma once

#include <QString>
#include <memory>

namespace qz7::store {

// An advisory lock on a file (flock(2)), shared or exclusive. The kernel lets go of it when its
// holder ends in any way, so a lock can never outlive its process: a file left behind, empty,
// damaged or unreadable, never keeps the next holder out; what counts is only whether a live
// process holds the lock. The file is made when missing; the last holder removes it when it lets
// go (a waiter that then gets the removed file's lock notices and tries again on a new one).
class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Takes the lock, waiting up to waitMs for the processes that hold it to let go. Null when it
    // is still held then; holder says by whom ("qz7 (process 123)", or "another process" when the
    // system does not tell). Throws db::Error naming the file when the lock cannot be made at all
    // (the folder is missing or not writable, or a folder stands in its place).
    static std::unique_ptr<FileLock> take(const QString& path, Mode mode, int waitMs, QString& holder);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const QString& path() const { return path_; }

    // The live processes holding a lock on the file at path, as a message names them; empty when
    // none does.
    static QString holders(const QString& path);

private:
    FileLock(QString path, Mode mode, int descriptor);

    QString path_;
    Mode mode_;
    int descriptor_;
};

}  // namespace qz7::store
