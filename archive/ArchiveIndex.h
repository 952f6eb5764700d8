#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

// The archive's index, index.sqlite (Qt SQL's SQLite driver): one connection of one thread. The
// schema carries its version (SQLite's user_version) and is brought up to date on opening; a
// newer one is refused rather than misread. Write-ahead logging lets readers list while an import
// writes.
class ArchiveIndex {
public:
    // The schema this program writes.
    static int SchemaVersion();

    // Opens the index file, made and brought up to date when needed; null with the reason in
    // `error` when it cannot be.
    static std::unique_ptr<ArchiveIndex> Open(const QString& file, QString& error);
    ~ArchiveIndex();
    ArchiveIndex(const ArchiveIndex&) = delete;
    ArchiveIndex& operator=(const ArchiveIndex&) = delete;

    // A statement run with its values bound in order (never text pasted into SQL); nullopt when
    // it failed, with Error() telling why.
    std::optional<QSqlQuery> Run(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or a null value (none or failed).
    QVariant Value(const QString& sql, const QVariantList& values = {});
    const QString& Error() const { return m_error; }

private:
    explicit ArchiveIndex(const QString& connection);
    bool Migrate();

    QString m_connection;
    QSqlDatabase m_database;
    QString m_error;
};

// A transaction that is rolled back unless committed. One may hold others (a savepoint each):
// a rebuild commits its many recordings once.
class IndexTransaction {
public:
    explicit IndexTransaction(ArchiveIndex& index)
        : m_index(index), m_open(bool(index.Run(QStringLiteral("SAVEPOINT step")))) {}
    ~IndexTransaction() {
        if (m_open && m_index.Run(QStringLiteral("ROLLBACK TO step")))
            m_index.Run(QStringLiteral("RELEASE step"));
    }
    IndexTransaction(const IndexTransaction&) = delete;
    IndexTransaction& operator=(const IndexTransaction&) = delete;

    bool Commit() {
        const bool committed = m_open && m_index.Run(QStringLiteral("RELEASE step"));
        m_open = false;
        return committed;
    }

private:
    ArchiveIndex& m_index;
    bool m_open;
};

// A column that may be NULL, for a value that may be absent.
QVariant OptionalValue(const std::optional<double>& value);
std::optional<double> OptionalDouble(const QVariant& value);

// Text for a BLOB column that holds a name's bytes as they are (common/NativePath.h).
QByteArray NameBytes(const QString& name);
QString NameFromBytes(const QVariant& bytes);
