#include "device/emulator/Secrets.h"

#include <string_view>

#include "device/emulator/Crypto.h"

namespace tavik {

template <std::size_t N>
void SecretBytes<N>::Wipe() {
    crypto::Wipe(bytes_.data(), bytes_.size());
}
// Wipe is defined here and not in the header, so a further size of SecretBytes needs its own line
// here to link.
template class SecretBytes<32>;
template class SecretBytes<kKeySize>;

namespace {

void Hmac(const SecretBytes<32>& key, std::string_view label, std::uint8_t* out) {
    crypto::HmacSha256(key.data(), key.size(), reinterpret_cast<const std::uint8_t*>(label.data()),
                       label.size(), out);
}

// One derivation gives both the check value and the wrapping key.
void Derive(const std::uint8_t* digest, const Verifier& v, std::array<std::uint8_t, 32>& check,
            KeyEncryptionKey* kek) {
    SecretBytes<32> master;
    crypto::Pbkdf2Sha256(digest, kDigestSize, v.salt.data(), v.salt.size(), v.iterations,
                         master.data(), master.size());
    // Different labels under one master keep the stored check value from revealing the wrapping
    // key. Changing a label breaks the verifiers or wrapped keys already stored.
    Hmac(master, "tavik password check", check.data());
    if (kek != nullptr) {
        Hmac(master, "tavik key wrap", kek->data());
    }
}

// Takes as long for every mismatch, wherever it is.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    // Differences are gathered without an early exit: 0x12 against 0x13 leaves 0x01, which later
    // equal bytes cannot clear.
    volatile std::uint8_t diff = 0;
    for (std::size_t i = 0; i < size; ++i) {
        diff = static_cast<std::uint8_t>(diff | (a[i] ^ b[i]));
    }
    return diff == 0;
}

}  // namespace

void RandomFill(std::uint8_t* out, std::size_t size) {
    crypto::RandomBytes(out, size);
}

EncryptionKey RandomKey() {
    EncryptionKey key;
    RandomFill(key.data(), key.size());
    return key;
}

Verifier MakeVerifier(const std::uint8_t* digest, KeyEncryptionKey& kek) {
    Verifier v;
    v.iterations = kVerifierIterations;
    RandomFill(v.salt.data(), v.salt.size());
    Derive(digest, v, v.check, &kek);
    return v;
}

bool CheckVerifier(const Verifier& verifier, const std::uint8_t* digest, KeyEncryptionKey* kek) {
    // A default-made Verifier has zero iterations and matches no digest.
    if (verifier.iterations == 0) {
        return false;
    }
    std::array<std::uint8_t, 32> check{};
    KeyEncryptionKey derived;
    Derive(digest, verifier, check, &derived);
    if (!SameBytes(check.data(), verifier.check.data(), check.size())) {
        return false;
    }
    // kek is written only after a match; on a mismatch the caller's value stays as it was.
    if (kek != nullptr) {
        *kek = derived;
    }
    return true;
}

WrappedKey WrapKey(const EncryptionKey& key, const KeyEncryptionKey& kek) {
    WrappedKey w;
    // GCM must not meet the same IV twice under one key, so each wrap draws a new one.
    RandomFill(w.iv.data(), w.iv.size());
    crypto::SealAesGcm(kek.data(), w.iv.data(), key.data(), key.size(), w.data.data(),
                       w.tag.data());
    return w;
}

std::optional<EncryptionKey> UnwrapKey(const WrappedKey& wrapped, const KeyEncryptionKey& kek) {
    EncryptionKey key;
    // A wrong kek or altered data fails the tag check; whatever was decrypted into key is then
    // wiped as it goes out of scope.
    if (!crypto::OpenAesGcm(kek.data(), wrapped.iv.data(), wrapped.data.data(), wrapped.data.size(),
                            wrapped.tag.data(), key.data())) {
        return std::nullopt;
    }
    return key;
}

}  // namespace tavik
