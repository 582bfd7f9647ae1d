#pragma once
// The drive's secrets: salted verifiers of the password digests it was given, and its
// encryption key wrapped under a key derived from the final password.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavik {

// Wiped when it goes out of scope.
template <std::size_t N>
class SecretBytes {
  public:
    SecretBytes() = default;
    SecretBytes(const SecretBytes& other) = default;
    SecretBytes& operator=(const SecretBytes& other) = default;
    ~SecretBytes() { Wipe(); }

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return N; }
    bool operator==(const SecretBytes&) const = default;

  private:
    void Wipe();
    std::array<std::uint8_t, N> bytes_{};
};

constexpr std::size_t kDigestSize = 32;
constexpr std::size_t kKeySize = 64;
using EncryptionKey = SecretBytes<kKeySize>;
using KeyEncryptionKey = SecretBytes<32>;

// Enough work per guess to slow a search of the password space; the input is already a
// digest, so the count only has to make each guess cost. A count far beyond it is no
// drive's own, and would keep an unlock busy for ever.
constexpr std::uint32_t kVerifierIterations = 50000;
constexpr std::uint32_t kMaxVerifierIterations = 20 * kVerifierIterations;

struct Verifier {
    std::array<std::uint8_t, 16> salt{};
    std::uint32_t iterations = 0;
    std::array<std::uint8_t, 32> check{};
    bool operator==(const Verifier&) const = default;
};

struct WrappedKey {
    std::array<std::uint8_t, 12> iv{};
    std::array<std::uint8_t, kKeySize> data{};
    std::array<std::uint8_t, 16> tag{};
    bool operator==(const WrappedKey&) const = default;
};

// A new verifier of digest (32 bytes) with a fresh salt; kek receives the key that
// wraps the encryption key under this password.
Verifier MakeVerifier(const std::uint8_t* digest, KeyEncryptionKey& kek);

// Whether digest is the one the verifier was made from; on a match kek (if given)
// receives the password's wrapping key.
bool CheckVerifier(const Verifier& verifier, const std::uint8_t* digest,
                   KeyEncryptionKey* kek = nullptr);

WrappedKey WrapKey(const EncryptionKey& key, const KeyEncryptionKey& kek);
std::optional<EncryptionKey> UnwrapKey(const WrappedKey& wrapped, const KeyEncryptionKey& kek);

EncryptionKey RandomKey();
void RandomFill(std::uint8_t* out, std::size_t size);

}  // namespace tavik
