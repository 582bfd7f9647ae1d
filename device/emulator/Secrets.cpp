#include "device/emulator/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <string_view>

namespace tavik {

template <std::size_t N>
void SecretBytes<N>::Wipe() {
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}
template class SecretBytes<32>;
template class SecretBytes<kKeySize>;

namespace {

// Enough work per guess to slow a search of the password space; the input is already
// a digest, so the count only has to make each guess cost.
constexpr std::uint32_t kIterations = 50000;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx NewCipher() {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) {
        throw std::runtime_error("no cipher context");
    }
    return ctx;
}

void Hmac(const SecretBytes<32>& key, std::string_view label, std::uint8_t* out) {
    unsigned int length = 32;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(label.data()), label.size(), out,
             &length) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
}

// One derivation gives both the check value and the wrapping key.
void Derive(const std::uint8_t* digest, const Verifier& v, std::array<std::uint8_t, 32>& check,
            KeyEncryptionKey* kek) {
    SecretBytes<32> master;
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(digest), kDigestSize, v.salt.data(),
                          static_cast<int>(v.salt.size()), static_cast<int>(v.iterations),
                          EVP_sha256(), static_cast<int>(master.size()), master.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    Hmac(master, "tavik password check", check.data());
    if (kek != nullptr) {
        Hmac(master, "tavik key wrap", kek->data());
    }
}

}  // namespace

void RandomFill(std::uint8_t* out, std::size_t size) {
    if (RAND_bytes(out, static_cast<int>(size)) != 1) {
        throw std::runtime_error("no random bytes");
    }
}

EncryptionKey RandomKey() {
    EncryptionKey key;
    RandomFill(key.data(), key.size());
    return key;
}

Verifier MakeVerifier(const std::uint8_t* digest, KeyEncryptionKey& kek) {
    Verifier v;
    v.iterations = kIterations;
    RandomFill(v.salt.data(), v.salt.size());
    Derive(digest, v, v.check, &kek);
    return v;
}

bool CheckVerifier(const Verifier& verifier, const std::uint8_t* digest, KeyEncryptionKey* kek) {
    if (verifier.iterations == 0) {
        return false;
    }
    std::array<std::uint8_t, 32> check{};
    KeyEncryptionKey derived;
    Derive(digest, verifier, check, &derived);
    if (CRYPTO_memcmp(check.data(), verifier.check.data(), check.size()) != 0) {
        return false;
    }
    if (kek != nullptr) {
        *kek = derived;
    }
    return true;
}

WrappedKey WrapKey(const EncryptionKey& key, const KeyEncryptionKey& kek) {
    WrappedKey w;
    RandomFill(w.iv.data(), w.iv.size());
    CipherCtx ctx = NewCipher();
    int n = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, kek.data(), w.iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), w.data.data(), &n, key.data(), static_cast<int>(key.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), w.data.data() + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(w.tag.size()),
                            w.tag.data()) != 1) {
        throw std::runtime_error("key wrap failed");
    }
    return w;
}

std::optional<EncryptionKey> UnwrapKey(const WrappedKey& wrapped, const KeyEncryptionKey& kek) {
    EncryptionKey key;
    CipherCtx ctx = NewCipher();
    int n = 0;
    std::array<std::uint8_t, 16> tag = wrapped.tag;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, kek.data(), wrapped.iv.data()) !=
            1 ||
        EVP_DecryptUpdate(ctx.get(), key.data(), &n, wrapped.data.data(),
                          static_cast<int>(wrapped.data.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()),
                            tag.data()) != 1) {
        throw std::runtime_error("key unwrap failed");
    }
    if (EVP_DecryptFinal_ex(ctx.get(), key.data() + n, &n) != 1) {
        return std::nullopt;
    }
    return key;
}

}  // namespace tavik
