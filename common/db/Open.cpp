#include "Open.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <map>
#include <sys/stat.h>

#include "NativePath.h"
#include "PasswordMask.h"
#include "ServerProviders.h"
#include "jet/JetConnection.h"
#include "qtsql/QtSqlConnection.h"
#include "sqlcipher/SqlCipherConnection.h"

namespace qz7::db {

namespace {

const QString kPasswordKey = QStringLiteral("Jet OLEDB:Database Password");

using Owned = std::unique_ptr<Connection>;
using Factory = Owned (*)(const ConnectionText&);

QString requireDataSource(const ConnectionText& text) {
    const QString source = text.dataSource().trimmed();
    if (source.isEmpty())
        throw Error(errc::kBadConnectionText,
                    QStringLiteral("The connection text names no Data Source (provider %1).")
                        .arg(maskedConnectionText(text.provider())),
                    QStringLiteral("Connection text"));
    // Texts written on Windows use '\'; both separators name the same file here.
    return QDir::fromNativeSeparators(QString(source).replace(u'\\', u'/'));
}

Owned openSqliteFile(const QString& path, bool readOnly) {
    QtSqlConnection::Settings settings;
    settings.driver = QStringLiteral("QSQLITE");
    settings.databaseName = path;
    settings.readOnly = readOnly;
    settings.options = readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString();
    return std::make_unique<QtSqlConnection>(settings, Backend::Sqlite, nativePath(path));
}

// Jet and ACE providers open a file by its first bytes: an Access file, a plain SQLite file or
// an encrypted store keyed with the text's database password. Anything else is refused naming
// the file, before any engine opens it.
Owned openFileProvider(const ConnectionText& text) {
    const QString path = requireDataSource(text);
    const FileKind kind = sniffFile(path);
    switch (kind) {
        case FileKind::Sqlite: return openSqliteFile(path, false);
        case FileKind::Jet: return std::make_unique<JetConnection>(path, text.value(kPasswordKey));
        case FileKind::Empty:
        case FileKind::Encrypted:
            return std::make_unique<SqlCipherConnection>(path, text.value(kPasswordKey));
        default:
            throw fileKindError(path, kind);
    }
}

Error notSqlite(const QString& path, FileKind kind) {
    const QString file = nativePath(path);
    const QString hint =
        kind == FileKind::Jet
            ? QStringLiteral(
                  " It is an Access/Jet file, which the provider Microsoft.Jet.OLEDB.4.0 opens.")
            : QString();
    return Error(errc::kNotADatabase,
                 QStringLiteral("\"%1\" is not an SQLite database file.%2").arg(file, hint), file);
}

// An empty file is an empty SQLite database; SQLite itself would take any other file and fail
// only at its first statement, with a message that does not name it.
Owned openSqliteProvider(const ConnectionText& text) {
    const QString path = requireDataSource(text);
    const FileKind kind = sniffFile(path);
    if (kind == FileKind::Jet || kind == FileKind::Encrypted) throw notSqlite(path, kind);
    if (kind != FileKind::Sqlite && kind != FileKind::Empty) throw fileKindError(path, kind);
    const QString mode = text.value(QStringLiteral("Mode"));
    return openSqliteFile(path, mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0);
}

struct ProviderEntry {
    const char* name;
    Factory factory;
};

// The file providers, then the database-server providers of ServerProviders.cpp.
std::vector<ProviderEntry> withServerProviders(std::vector<ProviderEntry> entries) {
    for (const ServerProvider& server : serverProviders()) entries.push_back({server.name, server.open});
    return entries;
}

const std::vector<ProviderEntry>& providers() {
    static const std::vector<ProviderEntry> table = withServerProviders({
        {"Microsoft.Jet.OLEDB.4.0", openFileProvider},
        {"Microsoft.Jet.OLEDB.3.51", openFileProvider},
        {"Microsoft.ACE.OLEDB.12.0", openFileProvider},
        {"Microsoft.ACE.OLEDB.16.0", openFileProvider},
        {"SQLite", openSqliteProvider},
    });
    return table;
}

Factory factoryFor(const ConnectionText& text) {
    const QString provider = text.provider().trimmed();
    for (const ProviderEntry& entry : providers())
        if (provider.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.factory;
    throw Error(errc::kUnknownProvider,
                QStringLiteral("The provider \"%1\" is not supported. Supported providers: %2.")
                    .arg(provider.isEmpty() ? QStringLiteral("(none given)")
                                            : maskedConnectionText(provider),
                         supportedProviders().join(QStringLiteral(", "))),
                QStringLiteral("Connection text"));
}

// Identity of a file, so a pooled connection is not reused after its file was replaced.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

FileIdentity identityOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

struct Idle {
    std::unique_ptr<Connection> connection;
    FileIdentity identity;
};

class Pool {
public:
    ConnectionPtr take(const QString& text) {
        QMutexLocker lock(&mutex_);
        auto it = idle_.find(text);
        if (it == idle_.end()) return nullptr;
        Idle entry = std::move(it->second);
        idle_.erase(it);
        if (!(entry.identity == identityOf(entry.connection->dataSource()))) return nullptr;
        return wrap(text, entry.connection.release());
    }

    ConnectionPtr wrap(const QString& text, Connection* raw) {
        return ConnectionPtr(raw, [this, text](Connection* c) { giveBack(text, c); });
    }

    void clear() {
        QMutexLocker lock(&mutex_);
        idle_.clear();
    }

private:
    void giveBack(const QString& text, Connection* raw) {
        std::unique_ptr<Connection> connection(raw);
        try {
            connection->rollback();  // a released connection never keeps a transaction open
        } catch (const Error&) {
            return;  // a connection that cannot roll back is closed, not pooled
        }
        QMutexLocker lock(&mutex_);
        Idle& slot = idle_[text];
        slot.identity = identityOf(connection->dataSource());
        slot.connection = std::move(connection);  // one idle connection per text is enough
    }

    QMutex mutex_;
    std::map<QString, Idle> idle_;
};

Pool& pool() {
    static Pool* instance = new Pool;  // never destroyed: connections may be released at exit
    return *instance;
}

}  // namespace

QStringList supportedProviders() {
    QStringList names;
    for (const ProviderEntry& entry : providers()) names << QLatin1String(entry.name);
    return names;
}

namespace {
Owned openOwned(const QString& connectionText) {
    const ConnectionText text = ConnectionText::parse(connectionText);
    return factoryFor(text)(text);
}
}  // namespace

ConnectionPtr openUnpooled(const QString& connectionText) { return ConnectionPtr(openOwned(connectionText)); }

ConnectionPtr open(const QString& connectionText) {
    if (ConnectionPtr reused = pool().take(connectionText)) return reused;
    Owned fresh = openOwned(connectionText);
    // Only stores are pooled: their key derivation is what makes an open expensive.
    if (fresh->backend() != Backend::Store) return ConnectionPtr(std::move(fresh));
    return pool().wrap(connectionText, fresh.release());
}

void closeIdleConnections() { pool().clear(); }

QString sourceFile(const QString& connectionText) {
    try {
        const ConnectionText text = ConnectionText::parse(connectionText);
        const Factory factory = factoryFor(text);
        const QString path = requireDataSource(text);
        // A server's Data Source may name a local file too (a Firebird database).
        const bool opensFile = factory == openFileProvider || factory == openSqliteProvider;
        return opensFile || QFileInfo(path).isFile() ? path : QString();
    } catch (const Error&) {
        return {};  // no file can be named; the open itself reports the fault
    }
}

}  // namespace qz7::db
