#pragma once

#include <QByteArray>
#include <optional>

// A list of hashes in the format `sha256sum` writes and `sha256sum -c` reads, so that a person
// can check the files without the program.
inline constexpr char HashListFileName[] = "SHA256SUMS";

struct ListedFile {
    QByteArray name; // as the line gives it, unescaped
    QByteArray sha256;
};

// "<64 hex digits><space><space><name>\n"; a name holding a backslash or a line break is escaped
// as `sha256sum` escapes it.
QByteArray HashListLine(const QByteArray& sha256, const QByteArray& name);

// One line (without its line end) in either form `sha256sum -c` reads: "HASH  NAME" (" *NAME"
// marks a file read as binary, which SHA-256 does not tell apart) or "SHA256 (NAME) = HASH";
// the hash in lower case. Nullopt for a line that is neither.
std::optional<ListedFile> ParseHashListLine(QByteArray line);
