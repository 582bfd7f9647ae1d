#pragma once
// The few primitives the drive's secrets are made of, from the platform's own
// cryptography. Each throws std::runtime_error when the platform fails it.

#include <cstddef>
#include <cstdint>

namespace tavik::crypto {

void RandomBytes(std::uint8_t* out, std::size_t size);
// Clears memory in a way the compiler keeps.
void Wipe(void* data, std::size_t size);

void Pbkdf2Sha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                  std::size_t saltSize, std::uint32_t iterations, std::uint8_t* out,
                  std::size_t outSize);
// Tests check the drive's digests against it.
void Sha256(const std::uint8_t* data, std::size_t size, std::uint8_t out[32]);
void HmacSha256(const std::uint8_t* key, std::size_t keySize, const std::uint8_t* data,
                std::size_t dataSize, std::uint8_t out[32]);

// AES-256-GCM with a 12-byte iv and a 16-byte tag; out has size bytes.
void SealAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, std::uint8_t* out, std::uint8_t tag[16]);
// False when the tag does not match: a wrong key or altered data.
bool OpenAesGcm(const std::uint8_t key[32], const std::uint8_t iv[12], const std::uint8_t* in,
                std::size_t size, const std::uint8_t tag[16], std::uint8_t* out);

}  // namespace tavik::crypto
