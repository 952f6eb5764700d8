/*
 * Wraps an OpenSSL EVP digest context for SHA-256. Add feeds bytes until a step fails, and Hex
 * finalizes once. FileSha256 streams a file through it in 1 MiB chunks.
 */
#include "common/Sha256.h"

#include "common/NativePath.h"

#include <QByteArray>
#include <QFile>
#include <openssl/evp.h>

namespace {

constexpr qint64 ChunkBytes = 1 << 20;

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    m_failed = !m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() = default;

bool Sha256::Add(const char* data, qint64 size) {
    if (!m_failed && size > 0)
        m_failed = EVP_DigestUpdate(m_context.get(), data, size_t(size)) != 1;
    return !m_failed;
}

QString Sha256::Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
        return {};
    // A finalized context takes no more input, so any later Add gives false and any later Hex
    // gives an empty string.
    m_failed = true;
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QString FileSha256(const QString& path) {
    QFile file;
    if (!OpenNativeForReading(file, path))
        return {};
    Sha256 hash;
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), ChunkBytes);
        if (got < 0)
            return {};
        // A read of 0 bytes is the end of the file; an empty file yields the hash of no bytes.
        if (got == 0)
            return hash.Hex();
        if (!hash.Add(chunk.constData(), got))
            return {};
    }
}
