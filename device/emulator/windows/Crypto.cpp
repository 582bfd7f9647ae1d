#include "device/emulator/Crypto.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace tavik::crypto {
namespace {

bool Ok(NTSTATUS status) {
    return status >= 0;
}

void Check(NTSTATUS status, const char* what) {
    if (!Ok(status)) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

// Each algorithm is opened once per process and kept: opening is the costly part.
class Algorithm {
  public:
    Algorithm(const wchar_t* name, ULONG flags, const wchar_t* chaining = nullptr) {
        Check(::BCryptOpenAlgorithmProvider(&handle_, name, nullptr, flags),
              "opening an algorithm");
        if (chaining != nullptr) {
            const ULONG size = static_cast<ULONG>((std::wcslen(chaining) + 1) * sizeof(wchar_t));
            Check(::BCryptSetProperty(handle_, BCRYPT_CHAINING_MODE,
                                      reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chaining)),
                                      size, 0),
                  "choosing a chaining mode");
        }
    }
    ~Algorithm() { ::BCryptCloseAlgorithmProvider(handle_, 0); }
    Algorithm(const Algorithm&) = delete;
    Algorithm& operator=(const Algorithm&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

  private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

const Algorithm& HmacAlgorithm() {
    static const Algorithm algorithm(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return algorithm;
}

class Key {
  public:
    explicit Key(const std::uint8_t key[32]) {
        static const Algorithm aes(BCRYPT_AES_ALGORITHM, 0, BCRYPT_CHAIN_MODE_GCM);
        Check(::BCryptGenerateSymmetricKey(aes.get(), &handle_, nullptr, 0, const_cast<PUCHAR>(key),
                                           32, 0),
              "making a key");
    }
    ~Key() { ::BCryptDestroyKey(handle_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    BCRYPT_KEY_HANDLE get() const { return handle_; }

  private:
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The 32-byte hash of data, keyed when key is not null.
void Hash(const Algorithm& algorithm, const std::uint8_t* key, std::size_t keySize,
          const std::uint8_t* data, std::size_t dataSize, std::uint8_t out[32], const char* what) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    Check(::BCryptCreateHash(algorithm.get(), &hash, nullptr, 0, const_cast<PUCHAR>(key),
                             static_cast<ULONG>(keySize), 0),
          what);
    const NTSTATUS data_status =
        ::BCryptHashData(hash, const_cast<PUCHAR>(data), static_cast<ULONG>(dataSize), 0);
    const NTSTATUS finish = Ok(data_status) ? ::BCryptFinishHash(hash, out, 32, 0) : data_status;
    ::BCryptDestroyHash(hash);
    Check(finish, what);
}

BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(const std::uint8_t iv[12], std::uint8_t tag[16]) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    info.pbNonce = const_cast<PUCHAR>(iv);
    info.cbNonce = 12;
    info.pbTag = tag;
    info.cbTag = 16;
    return info;
}

}  // namespace

void RandomBytes(std::uint8_t* out, std::size_t size) {
    Check(
        ::BCryptGenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
        "random bytes");
}

void Wipe(void* data, std::size_t size) {
    ::SecureZeroMemory(data, size);
}

void Pbkdf2Sha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                  std::size_t saltSize, std::uint32_t iterations, std::uint8_t* out,
                  std::size_t outSize) {
    Check(::BCryptDeriveKeyPBKDF2(HmacAlgorithm().get(), const_cast<PUCHAR>(password),
                                  static_cast<ULONG>(passwordSize), const_cast<PUCHAR>(salt),
                                  static_cast<ULONG>(saltSize), iterations, out,
                                  static_cast<ULONG>(outSize), 0),
          "PBKDF2");
}

void Sha256(const std::uint8_t* data, std::size_t size, std::uint8_t out[32]) {
    static const Algorithm sha(BCRYPT_SHA256_ALGORITHM, 0);
    Hash(sha, nullptr, 0, data, size, out, "SHA-256");
}

void HmacSha256(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* data,
                std::size_t dataSize, std::uint8_t out[32]) {
    Hash(HmacAlgorithm(), key, keySize, data, dataSize, out, "HMAC");
}

void SealAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, std::uint8_t* out, std::uint8_t tag[16]) {
    const Key k(key);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(iv, tag);
    ULONG done = 0;
    Check(::BCryptEncrypt(k.get(), const_cast<PUCHAR>(in), static_cast<ULONG>(size), &info, nullptr,
                          0, out, static_cast<ULONG>(size), &done, 0),
          "key wrap");
}

bool OpenAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, const std::uint8_t tag[16], std::uint8_t* out) {
    const Key k(key);
    std::uint8_t expected[16];
    std::copy(tag, tag + 16, expected);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(iv, expected);
    ULONG done = 0;
    const NTSTATUS status =
        ::BCryptDecrypt(k.get(), const_cast<PUCHAR>(in), static_cast<ULONG>(size), &info, nullptr,
                        0, out, static_cast<ULONG>(size), &done, 0);
    if (status == static_cast<NTSTATUS>(0xC000A002L)) {  // STATUS_AUTH_TAG_MISMATCH
        return false;
    }
    Check(status, "key unwrap");
    return true;
}

}  // namespace tavik::crypto
