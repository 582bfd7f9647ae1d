/*
 * Supplies random bytes, SHA-256, HMAC, PBKDF2 and AES-256-GCM from bcrypt.dll, called through a
 * table of function pointers. The first call that needs the table makes Api load the library, and
 * algorithm handles are then kept in function-local statics, whose initialisation C++ guards
 * between threads, so callers have no set-up step. Key and hash objects live for a single
 * operation. A failed status becomes a runtime_error, except that OpenAesGcm answers a tag
 * mismatch with false.
 */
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

// An NTSTATUS carries its severity in the top bits: success and information are not negative,
// warnings and errors are. 0xC000A002 is thus a failure.
bool Ok(NTSTATUS status) {
    return status >= 0;
}

void Check(NTSTATUS status, const char* what) {
    if (!Ok(status)) {
        throw std::runtime_error(std::string(what) + " failed");
    }
}

template <typename Function>
Function Entry(HMODULE module, const char* name) {
    // A library that failed to load arrives here as a null module and is reported through the
    // first function asked for.
    const FARPROC proc = module == nullptr ? nullptr : ::GetProcAddress(module, name);
    if (proc == nullptr) {
        throw std::runtime_error(std::string("the system's cryptography has no ") + name);
    }
    // The step through void (*)() keeps GCC from warning about a cast between unrelated function
    // types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

// The system's cryptography, loaded when it is first needed rather than with the library:
// under Wine loading it brings in a whole TLS library, and a program that only shows a
// drive's state never seals, hashes or draws a random number.
struct Bcrypt {
    // Api fills these members by position, so a function added here needs its Entry line at the
    // same place there. decltype takes the signature from the header without creating an import.
    decltype(&::BCryptOpenAlgorithmProvider) OpenAlgorithmProvider;
    decltype(&::BCryptCloseAlgorithmProvider) CloseAlgorithmProvider;
    decltype(&::BCryptSetProperty) SetProperty;
    decltype(&::BCryptGenerateSymmetricKey) GenerateSymmetricKey;
    decltype(&::BCryptDestroyKey) DestroyKey;
    decltype(&::BCryptCreateHash) CreateHash;
    decltype(&::BCryptHashData) HashData;
    decltype(&::BCryptFinishHash) FinishHash;
    decltype(&::BCryptDestroyHash) DestroyHash;
    decltype(&::BCryptGenRandom) GenRandom;
    decltype(&::BCryptDeriveKeyPBKDF2) DeriveKeyPBKDF2;
    decltype(&::BCryptEncrypt) Encrypt;
    decltype(&::BCryptDecrypt) Decrypt;
};

const Bcrypt& Api() {
    static const Bcrypt api = [] {
        // Only the system folder is searched, so a bcrypt.dll beside the program is not picked up.
        // The module is never freed, which keeps the pointers valid. If an Entry throws, the
        // static stays uninitialised and the next call tries again.
        const HMODULE m = ::LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return Bcrypt{
            Entry<decltype(Bcrypt::OpenAlgorithmProvider)>(m, "BCryptOpenAlgorithmProvider"),
            Entry<decltype(Bcrypt::CloseAlgorithmProvider)>(m, "BCryptCloseAlgorithmProvider"),
            Entry<decltype(Bcrypt::SetProperty)>(m, "BCryptSetProperty"),
            Entry<decltype(Bcrypt::GenerateSymmetricKey)>(m, "BCryptGenerateSymmetricKey"),
            Entry<decltype(Bcrypt::DestroyKey)>(m, "BCryptDestroyKey"),
            Entry<decltype(Bcrypt::CreateHash)>(m, "BCryptCreateHash"),
            Entry<decltype(Bcrypt::HashData)>(m, "BCryptHashData"),
            Entry<decltype(Bcrypt::FinishHash)>(m, "BCryptFinishHash"),
            Entry<decltype(Bcrypt::DestroyHash)>(m, "BCryptDestroyHash"),
            Entry<decltype(Bcrypt::GenRandom)>(m, "BCryptGenRandom"),
            Entry<decltype(Bcrypt::DeriveKeyPBKDF2)>(m, "BCryptDeriveKeyPBKDF2"),
            Entry<decltype(Bcrypt::Encrypt)>(m, "BCryptEncrypt"),
            Entry<decltype(Bcrypt::Decrypt)>(m, "BCryptDecrypt"),
        };
    }();
    return api;
}

// Each algorithm is opened once per process and kept to its end: opening is the costly
// part, and closing at exit would call into a library that may have been shut down first.
BCRYPT_ALG_HANDLE OpenAlgorithm(const wchar_t* name, ULONG flags,
                                const wchar_t* chaining = nullptr) {
    BCRYPT_ALG_HANDLE handle = nullptr;
    Check(Api().OpenAlgorithmProvider(&handle, name, nullptr, flags), "opening an algorithm");
    if (chaining != nullptr) {
        // The size is in bytes and counts the terminator: "ChainingModeGCM" has 15 characters, so
        // (15 + 1) * 2 = 32.
        const ULONG size = static_cast<ULONG>((std::wcslen(chaining) + 1) * sizeof(wchar_t));
        const NTSTATUS status =
            Api().SetProperty(handle, BCRYPT_CHAINING_MODE,
                              reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chaining)), size, 0);
        if (!Ok(status)) {
            // Closed before Check, which throws here and would otherwise leave the handle open.
            Api().CloseAlgorithmProvider(handle, 0);
            Check(status, "choosing a chaining mode");
        }
    }
    return handle;
}

// BCrypt fixes keyed hashing when the provider is opened, so this handle is separate from the
// plain one in Sha256. PBKDF2 takes it too, as its pseudorandom function is HMAC.
BCRYPT_ALG_HANDLE HmacAlgorithm() {
    static const BCRYPT_ALG_HANDLE algorithm =
        OpenAlgorithm(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    return algorithm;
}

// Owns one key object for the length of a seal or an open. It cannot be copied, since two owners
// would destroy the same handle twice.
class Key {
  public:
    explicit Key(const std::uint8_t key[32]) {
        // GCM is set on the provider before any key is made, and keys made from it take over that
        // mode. The 32 key bytes select AES-256.
        static const BCRYPT_ALG_HANDLE aes =
            OpenAlgorithm(BCRYPT_AES_ALGORITHM, 0, BCRYPT_CHAIN_MODE_GCM);
        Check(Api().GenerateSymmetricKey(aes, &handle_, nullptr, 0, const_cast<PUCHAR>(key), 32, 0),
              "making a key");
    }
    ~Key() { Api().DestroyKey(handle_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    BCRYPT_KEY_HANDLE get() const { return handle_; }

  private:
    BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// The 32-byte hash of data, keyed when key is not null.
void Hash(BCRYPT_ALG_HANDLE algorithm, const std::uint8_t* key, std::size_t keySize,
          const std::uint8_t* data, std::size_t dataSize, std::uint8_t out[32], const char* what) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    Check(Api().CreateHash(algorithm, &hash, nullptr, 0, const_cast<PUCHAR>(key),
                           static_cast<ULONG>(keySize), 0),
          what);
    const NTSTATUS data_status =
        Api().HashData(hash, const_cast<PUCHAR>(data), static_cast<ULONG>(dataSize), 0);
    // A failure is carried along, not thrown at once, so that DestroyHash runs on both paths.
    // FinishHash is skipped after failed data, and the first error is the one reported.
    const NTSTATUS finish = Ok(data_status) ? Api().FinishHash(hash, out, 32, 0) : data_status;
    Api().DestroyHash(hash);
    Check(finish, what);
}

BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(const std::uint8_t iv[12], std::uint8_t tag[16]) {
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
    BCRYPT_INIT_AUTH_MODE_INFO(info);
    // The structure keeps pointers, not copies, so iv and tag must outlive the call that uses it.
    // Encrypt writes the tag through pbTag, while Decrypt reads the expected one from it.
    info.pbNonce = const_cast<PUCHAR>(iv);
    info.cbNonce = 12;
    info.pbTag = tag;
    info.cbTag = 16;
    return info;
}

}  // namespace

void RandomBytes(std::uint8_t* out, std::size_t size) {
    // A null algorithm handle is allowed only together with this flag, which spares opening a
    // provider.
    Check(Api().GenRandom(nullptr, out, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG),
          "random bytes");
}

// Unlike a plain memset before a buffer is given up, SecureZeroMemory is not dropped by the
// optimiser.
void Wipe(void* data, std::size_t size) {
    ::SecureZeroMemory(data, size);
}

void Pbkdf2Sha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                  std::size_t saltSize, std::uint32_t iterations, std::uint8_t* out,
                  std::size_t outSize) {
    Check(Api().DeriveKeyPBKDF2(HmacAlgorithm(), const_cast<PUCHAR>(password),
                                static_cast<ULONG>(passwordSize), const_cast<PUCHAR>(salt),
                                static_cast<ULONG>(saltSize), iterations, out,
                                static_cast<ULONG>(outSize), 0),
          "PBKDF2");
}

void Sha256(const std::uint8_t* data, std::size_t size, std::uint8_t out[32]) {
    static const BCRYPT_ALG_HANDLE sha = OpenAlgorithm(BCRYPT_SHA256_ALGORITHM, 0);
    // The provider has no HMAC flag, so the null key with size 0 means a plain hash.
    Hash(sha, nullptr, 0, data, size, out, "SHA-256");
}

void HmacSha256(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* data,
                std::size_t dataSize, std::uint8_t out[32]) {
    Hash(HmacAlgorithm(), key, keySize, data, dataSize, out, "HMAC");
}

void SealAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, std::uint8_t* out, std::uint8_t tag[16]) {
    // The caller must never use an iv twice with the same key, as GCM then loses both secrecy and
    // authenticity. The output is as long as the input, with no padding, and the tag is stored
    // apart from it.
    const Key k(key);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(iv, tag);
    ULONG done = 0;
    Check(Api().Encrypt(k.get(), const_cast<PUCHAR>(in), static_cast<ULONG>(size), &info, nullptr,
                        0, out, static_cast<ULONG>(size), &done, 0),
          "key wrap");
}

bool OpenAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, const std::uint8_t tag[16], std::uint8_t* out) {
    const Key k(key);
    std::uint8_t expected[16];
    // pbTag is a pointer to writable bytes, so Decrypt gets a copy and the caller's const tag is
    // left alone.
    std::copy(tag, tag + 16, expected);
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = ModeInfo(iv, expected);
    ULONG done = 0;
    const NTSTATUS status =
        Api().Decrypt(k.get(), const_cast<PUCHAR>(in), static_cast<ULONG>(size), &info, nullptr, 0,
                      out, static_cast<ULONG>(size), &done, 0);
    // A wrong key or iv, or altered data or tag, is an expected answer and gives false; other
    // failures throw. After false, out holds nothing to be used.
    if (status == static_cast<NTSTATUS>(0xC000A002L)) {  // STATUS_AUTH_TAG_MISMATCH
        return false;
    }
    Check(status, "key unwrap");
    return true;
}

}  // namespace tavik::crypto
