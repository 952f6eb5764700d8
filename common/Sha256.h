#pragma once

#include <QString>
#include <memory>

struct evp_md_ctx_st;

// SHA-256 over bytes given piece by piece (OpenSSL's EVP), for a file hashed while it is copied.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // False once OpenSSL failed; the hash is then empty.
    bool Add(const char* data, qint64 size);
    // 64 lower-case hex digits; empty when a step failed. Ends the hash.
    QString Hex();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> m_context;
    bool m_failed = false;
};

// The file's SHA-256 as 64 lower-case hex digits; empty when it cannot be read.
QString FileSha256(const QString& path);
