/*
 * Implements the drive's cryptographic primitives on OpenSSL: random bytes, wiping, key
 * derivation, hashing and AES-256-GCM. Failures of the library become exceptions, so callers need
 * not check for them. The one result to test is that of OpenAesGcm, where false means that the
 * data and tag do not fit the key and IV.
 */
#include "device/emulator/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavik::crypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the context on each way out, including the throws in the callers.
CipherCtx NewCipher() {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        throw std::runtime_error("no cipher context");
    }
    return ctx;
}

}  // namespace

void RandomBytes(std::uint8_t* out, std::size_t size) {
    // Going on after a failure would leave out without random content, so this throws. The size is
    // passed as an int and must fit one.
    if (RAND_bytes(out, static_cast<int>(size)) != 1) {
        throw std::runtime_error("no random bytes");
    }
}

void Wipe(void* data, std::size_t size) {
    // Unlike a plain memset before the end of a lifetime, OPENSSL_cleanse is not optimized away.
    OPENSSL_cleanse(data, size);
}

void Pbkdf2Sha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                  std::size_t saltSize, std::uint32_t iterations, std::uint8_t* out,
                  std::size_t outSize) {
    // The iteration count is cast to int, so a value above the int maximum does not reach OpenSSL
    // as given.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password), static_cast<int>(passwordSize),
                          salt, static_cast<int>(saltSize), static_cast<int>(iterations),
                          EVP_sha256(), static_cast<int>(outSize), out) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
}

void Sha256(const std::uint8_t* data, std::size_t size, std::uint8_t out[32]) {
    if (SHA256(data, size, out) == nullptr) {
        throw std::runtime_error("SHA-256 failed");
    }
}

void HmacSha256(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* data,
                std::size_t dataSize, std::uint8_t out[32]) {
    unsigned int length = 32;
    if (HMAC(EVP_sha256(), key, static_cast<int>(keySize), data, dataSize, out, &length) ==
        nullptr) {
        throw std::runtime_error("HMAC failed");
    }
}

void SealAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, std::uint8_t* out, std::uint8_t tag[16]) {
    CipherCtx ctx = NewCipher();
    int n = 0;
    // The calls must run in this order, as the tag exists only after the final step. GCM is a
    // stream mode, so out receives exactly size bytes and the final step adds none.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &n, in, static_cast<int>(size)) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, tag) != 1) {
        throw std::runtime_error("key wrap failed");
    }
}

bool OpenAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, const std::uint8_t tag[16], std::uint8_t* out) {
    CipherCtx ctx = NewCipher();
    int n = 0;
    unsigned char expected[16];
    // The control call takes a pointer to non-const data, so the tag is copied first.
    std::copy(tag, tag + 16, expected);
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, iv) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n, in, static_cast<int>(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, expected) != 1) {
        throw std::runtime_error("key unwrap failed");
    }
    // The final step compares the tags. By then out already holds the decrypted bytes, so a caller
    // must discard them when this returns false, as UnwrapKey does.
    return EVP_DecryptFinal_ex(ctx.get(), out + n, &n) == 1;
}

}  // namespace tavik::crypto
