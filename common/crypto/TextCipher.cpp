/*
 * Encrypts a text into one self-contained string and reads it back. Enciphering draws a new salt
 * and IV, derives the key from that salt, and packs salt, IV, ciphertext and tag, in that order,
 * behind the prefix. Deciphering cuts the same layout apart by the fixed sizes, derives the key
 * again from the stored salt and returns text only once the tag has verified. Both directions
 * share the constants below, so a changed prefix, size or iteration count makes values already
 * stored unreadable.
 */
#include "TextCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <memory>

namespace qz7::crypto {

namespace {

const QByteArray kPrefix = QByteArrayLiteral("Q7C1:");
constexpr int kSaltSize = 16;
// Twelve bytes is the IV length OpenSSL's GCM takes by default, so neither direction sets one.
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeySize = 32;
constexpr int kIterations = 100000;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray deriveKey(const QString& keyText, const QByteArray& salt) {
    const QByteArray secret = keyText.toUtf8();
    QByteArray key(kKeySize, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                          salt.size(), kIterations, EVP_sha256(), kKeySize,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw CipherError("key derivation failed");
    return key;
}

const unsigned char* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }
unsigned char* bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

}  // namespace

QString encipherText(const QString& plain, const QString& keyText) {
    QByteArray salt(kSaltSize, '\0');
    QByteArray iv(kIvSize, '\0');
    if (RAND_bytes(bytes(salt), kSaltSize) != 1 || RAND_bytes(bytes(iv), kIvSize) != 1)
        throw CipherError("no random bytes available");
    const QByteArray key = deriveKey(keyText, salt);
    const QByteArray input = plain.toUtf8();

    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM output is as long as its input; the extra bytes are only spare room and are cut off by
    // truncate() below.
    QByteArray output(input.size() + kTagSize, '\0');
    int written = 0;
    int finalWritten = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(output), &written, bytes(input), input.size()) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(output) + written, &finalWritten) != 1)
        throw CipherError("encryption failed");
    QByteArray tag(kTagSize, '\0');
    // The tag exists only after EVP_EncryptFinal_ex has succeeded.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1)
        throw CipherError("encryption failed");
    output.truncate(written + finalWritten);
    return QString::fromLatin1(kPrefix + (salt + iv + output + tag).toBase64());
}

QString decipherText(const QString& enciphered, const QString& keyText) {
    const QByteArray text = enciphered.toLatin1();
    if (!text.startsWith(kPrefix)) throw CipherError("the value is not an enciphered text");
    const auto decoded =
        QByteArray::fromBase64Encoding(text.mid(kPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
    // The shortest valid value is 16 + 12 + 16 = 44 bytes, an empty text; the check also keeps the
    // body length below from going negative.
    if (!decoded || decoded.decoded.size() < kSaltSize + kIvSize + kTagSize)
        throw CipherError("the enciphered text is damaged");
    const QByteArray& data = decoded.decoded;
    const QByteArray salt = data.left(kSaltSize);
    const QByteArray iv = data.mid(kSaltSize, kIvSize);
    const QByteArray body = data.mid(kSaltSize + kIvSize, data.size() - kSaltSize - kIvSize - kTagSize);
    QByteArray tag = data.right(kTagSize);
    const QByteArray key = deriveKey(keyText, salt);

    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray output(body.size() + kTagSize, '\0');
    int written = 0;
    int finalWritten = 0;
    // The expected tag must be set before EVP_DecryptFinal_ex, which compares it. Until that call
    // succeeds the output is unverified, so a failure throws and none of it is returned.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(output), &written, bytes(body), body.size()) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(output) + written, &finalWritten) != 1)
        throw CipherError("the enciphered text does not match the key or was changed");
    output.truncate(written + finalWritten);
    return QString::fromUtf8(output);
}

}  // namespace qz7::crypto
