#include "auth/PasswordDigest.h"

#include <algorithm>

#include "text/Wipe.h"

namespace {

// SHA-256 of FIPS 180-4, kept here so that every program that sets up or unlocks a
// drive computes the same bytes without a platform service.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be from 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Serves one message: any number of Add calls, then Finish once. Nothing resets the state for a
// second message.
class Sha256 {
  public:
    ~Sha256() { Wipe(); }

    void Add(std::uint8_t byte) {
        Push(byte);
        // Counted here and not in Push, so that the padding Finish pushes does not change the
        // length it is about to write.
        m_bits += 8;
    }

    // Padding: 0x80, zeros to 56 bytes modulo 64, then the length in bits big-endian;
    // when fewer than 8 bytes are left after the 0x80, the length goes in one more block.
    void Finish(std::uint8_t* out) {
        Push(0x80);
        // Push sets m_used back to 0 at a full block, so this loop also ends when it starts above
        // 56. After 55 message bytes the 0x80 makes 56 and no zeros follow; after 60 it makes 61,
        // three zeros complete that block and 56 more start the next.
        while (m_used != 56) {
            Push(0x00);
        }
        // These eight bytes bring the block from 56 to 64, so the last Push compresses it and
        // m_state is final before it is copied out.
        for (int shift = 56; shift >= 0; shift -= 8) {
            Push(static_cast<std::uint8_t>(m_bits >> shift));
        }
        if (out != nullptr) {
            for (std::size_t i = 0; i < m_state.size(); ++i) {
                for (std::size_t k = 0; k < 4; ++k) {
                    // Highest byte first: a word 0x01020304 is written as 01 02 03 04.
                    out[i * 4 + k] = static_cast<std::uint8_t>(m_state[i] >> (24 - 8 * k));
                }
            }
        }
    }

  private:
    void Push(std::uint8_t byte) {
        m_block[m_used++] = byte;
        // A full block is compressed at once, so m_used is below 64 whenever Push is entered and
        // the write stays inside the block.
        if (m_used == m_block.size()) {
            Compress();
            m_used = 0;
        }
    }

    void Compress() {
        std::array<std::uint32_t, 64> w{};
        for (std::size_t i = 0; i < 16; ++i) {
            // Each byte is widened to 32 unsigned bits before the shift; as a plain int, a byte of
            // 0x80 or more shifted by 24 would reach the sign bit.
            w[i] = std::uint32_t{m_block[i * 4]} << 24 | std::uint32_t{m_block[i * 4 + 1]} << 16 |
                   std::uint32_t{m_block[i * 4 + 2]} << 8 | std::uint32_t{m_block[i * 4 + 3]};
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = m_state;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
            const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + ch + kRound[i] + w[i];
            const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
            const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + maj;
            // Moves v[0] to v[6] up one place, from the end so that no word is overwritten before
            // it is copied. t1 and t2 must be computed before this; afterwards v[4] holds the old
            // v[3], to which t1 is added.
            std::copy_backward(v.begin(), v.end() - 1, v.end());
            v[4] += t1;
            v[0] = t1 + t2;
        }
        for (std::size_t i = 0; i < 8; ++i) {
            m_state[i] += v[i];
        }
        // The first 16 words of w are the message block itself, so they are cleared like the
        // block.
        Clear(w);
        Clear(v);
    }

    template <typename T, std::size_t N>
    static void Clear(std::array<T, N>& data) {
        // Writes through a volatile pointer must be carried out, even though the array is not read
        // again.
        volatile T* p = data.data();
        for (std::size_t i = 0; i < N; ++i) {
            p[i] = 0;
        }
    }

    // The block holds password bytes: nothing of it stays behind on the stack.
    void Wipe() {
        Clear(m_block);
        Clear(m_state);
    }

    std::array<std::uint32_t, 8> m_state = kInitial;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_used = 0;
    std::uint64_t m_bits = 0;
};

}  // namespace

void ComputePasswordDigest(std::u16string password, std::uint8_t* out) {
    Sha256 sha;
    // The text ends at its terminating zero unit, wherever the string says it ends.
    for (const char16_t unit : password) {
        if (unit == 0) {
            break;
        }
        sha.Add(static_cast<std::uint8_t>(unit & 0xFF));
    }
    sha.Finish(out);
    tavik::text::Wipe(password);
}
