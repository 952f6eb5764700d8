/*
 * Opens the archive's SQLite index through Qt SQL and brings its schema up to date. Each index
 * gets a connection name of its own. Open sets the busy timeout, then asks for write-ahead
 * logging, foreign keys and full sync, then has Migrate run each pending step of SchemaMigrations
 * inside an IndexTransaction. Run and Value are how statements reach the database; each failure
 * leaves its text in m_error, which Open passes on as its reason. The helpers at the end convert
 * optional numbers and names to and from column values.
 */
#include "archive/ArchiveIndex.h"

#include "archive/ArchiveSchema.h"
#include "common/NativePath.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {

// A reader waits this long for a writer's commit rather than fail at once.
constexpr int BusyTimeoutMs = 10000;

// Qt keeps connections in a process-wide list by name. A counter shared by all threads gives each
// index a name of its own, so opening a second index never takes over the first one's connection.
QString NextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("karvenna-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// There is one migration step per schema version: a fresh file at user_version 0 runs every step,
// and after n steps it stands at version n.
int ArchiveIndex::SchemaVersion() {
    return int(SchemaMigrations().size());
}

ArchiveIndex::ArchiveIndex(const QString& connection)
    : m_connection(connection),
      m_database(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection)) {}

// The handle is closed and dropped before removeDatabase, so that no QSqlDatabase of this name is
// still in use when it goes.
ArchiveIndex::~ArchiveIndex() {
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

std::unique_ptr<ArchiveIndex> ArchiveIndex::Open(const QString& file, QString& error) {
    std::unique_ptr<ArchiveIndex> index(new ArchiveIndex(NextConnectionName()));
    QSqlDatabase& database = index->m_database;
    // addDatabase gives an invalid handle when Qt has no QSQLITE driver to load.
    if (!database.isValid()) {
        error = QStringLiteral("the SQLite driver of Qt SQL is missing (libqt6sql6-sqlite)");
        return nullptr;
    }
    database.setDatabaseName(file);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    const auto failed = [&](const QString& reason) {
        error =
            QStringLiteral("cannot open the archive's index %1: %2").arg(DisplayName(file), reason);
        return nullptr;
    };
    if (!database.open())
        return failed(database.lastError().text());
    // A damaged file opens; its first read tells.
    const QVariant journal = index->Value(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (journal.toString() != QLatin1String("wal"))
        return failed(index->Error().isEmpty() ? QStringLiteral("it keeps no write-ahead log")
                                               : index->Error());
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA synchronous = FULL"})
        if (!index->Run(QString::fromLatin1(pragma)))
            return failed(index->Error());
    if (!index->Migrate())
        return failed(index->Error());
    return index;
}

bool ArchiveIndex::Migrate() {
    // A null value here means the read failed; a file never versioned reads 0.
    const QVariant stored = Value(QStringLiteral("PRAGMA user_version"));
    if (!stored.isValid())
        return false;
    const int version = stored.toInt();
    if (version > SchemaVersion()) {
        m_error = QStringLiteral("it was made by a newer version of the program (schema %1, this "
                                 "one reads up to %2)")
                      .arg(version)
                      .arg(SchemaVersion());
        return false;
    }
    // Each step is its own savepoint with its own user_version. A failing statement returns, and
    // the transaction's destructor rolls back that step alone, so the next open starts again from
    // the last finished step. For example, a file at version 2 of 4 runs steps 2 and 3 and ends at
    // user_version 4.
    for (int step = version; step < SchemaVersion(); ++step) {
        IndexTransaction transaction(*this);
        for (const QString& statement : SchemaMigrations()[step])
            if (!Run(statement))
                return false;
        // PRAGMA takes no bound value; the number is the program's own.
        if (!Run(QStringLiteral("PRAGMA user_version = %1").arg(step + 1)) || !transaction.Commit())
            return false;
    }
    return true;
}

// Values are bound by position in the order given; the query is forward-only because its rows are
// read once, front to back.
std::optional<QSqlQuery> ArchiveIndex::Run(const QString& sql, const QVariantList& values) {
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return std::nullopt;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return std::nullopt;
    }
    return query;
}

// An empty result and a failed one both give a null value, so a null by itself does not tell them
// apart.
QVariant ArchiveIndex::Value(const QString& sql, const QVariantList& values) {
    std::optional<QSqlQuery> query = Run(sql, values);
    if (!query || !query->next())
        return {};
    return query->value(0);
}

// An absent value becomes a null QVariant, which binds as SQL NULL; OptionalDouble reads NULL back
// as absent.
QVariant OptionalValue(const std::optional<double>& value) {
    return value ? QVariant(*value) : QVariant();
}

std::optional<double> OptionalDouble(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// NameFromBytes reads back what this writes, through PathFromNative.
QByteArray NameBytes(const QString& name) {
    return NativePath(name);
}

QString NameFromBytes(const QVariant& bytes) {
    return PathFromNative(bytes.toByteArray());
}
