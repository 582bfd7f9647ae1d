/*
 * Puts a drive through an endless, repeating series of library calls and works out from a step
 * number alone what the drive should then hold. The remainder of the step by the cycle length
 * picks the call, and the quotient, the round, picks its arguments. The checkers use the same
 * arithmetic to find the last step that touched a setting, and rebuild its value with the helpers
 * the steps use. Steps have to run in order, since a format relies on the table, and a password
 * change on the passwords, left by earlier steps.
 */
#include "tests/soak/SoakDrive.h"

#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "device/Records.h"
#include "device/emulator/Crypto.h"
#include "device/emulator/Secrets.h"

namespace tavik::soak {
namespace {

using Digest = std::array<std::uint8_t, 32>;

constexpr std::uint64_t kMb = 2048;  // sectors
// One more than the highest phase in OpenStep. OpenMismatch names the phases 0 to 4 by number, so
// a step added or moved there has to be changed here and in the checker too.
constexpr std::int64_t kOpenCycle = 5;
constexpr std::int64_t kSecretCycle = 4;

Digest DigestOf(const std::string& password) {
    Digest d{};
    crypto::Sha256(reinterpret_cast<const std::uint8_t*>(password.data()), password.size(),
                   d.data());
    return d;
}

std::string First(std::int64_t round) {
    return "first-" + std::to_string(round);
}
std::string Final(std::int64_t round) {
    return "second-" + std::to_string(round);
}
// Stays within 1 to 5 for negative rounds as well, where % alone gives a negative remainder: for
// round -1, -1 % 5 is -1, plus 5 is 4, so the result is 5. Neighbouring rounds differ, so each
// staged change also changes the trials.
std::uint32_t Trials(std::int64_t round) {
    return static_cast<std::uint32_t>(((round % 5) + 5) % 5 + 1);
}

// Computed rather than random, so that a checker in another process can rebuild it and compare.
// The bytes begin 0xA5, 0xA2 (0xA5 ^ 7), 0xAB (0xA5 ^ 14).
EncryptionKey ManualKey() {
    EncryptionKey key;
    for (std::size_t i = 0; i < key.size(); ++i) {
        key.data()[i] = static_cast<std::uint8_t>(0xA5 ^ (7 * i));
    }
    return key;
}

// The last step at or before i of the given phase of a cycle; -1 when none.
std::int64_t LastOfPhase(std::int64_t i, std::int64_t cycle, std::int64_t phase) {
    // Without this the remainder would be negative and point at a step still to come: i = 1 with
    // phase 3 of 5 would give 3. It also covers i = -1.
    if (i < phase) {
        return -1;
    }
    // For i = 12, cycle 5, phase 3: (12 - 3) % 5 is 4, so the answer is step 8.
    return i - ((i - phase) % cycle);
}

// The open drive's area table of round r: one to three normal areas of 1 to 7 MB.
std::vector<AreaState> Table(std::int64_t round) {
    std::vector<AreaState> areas;
    // Round 4 gives two areas of 5 and 6 MB, starting at sectors 0 and 10240. The count differs
    // between neighbouring rounds, so a table step replaces the table with a different one. The
    // largest table takes 18 MB (5, 6 and 7, as in round 11).
    const std::int64_t count = 1 + round % 3;
    std::uint64_t start = 0;
    for (std::int64_t j = 0; j < count; ++j) {
        AreaState a;
        a.type = kAreaTypeNormal;
        a.flags = kAreaFlagInUse | kAreaFlagFirstSetup;
        a.start = start;
        a.size = static_cast<std::uint64_t>(1 + (round + j) % 7) * kMb;
        start += a.size;
        areas.push_back(a);
    }
    return areas;
}

// The remainder keeps the label to six characters at most.
std::string Label(std::int64_t round) {
    return "S" + std::to_string(round % 100000);
}

bool OpenStep(DeviceHandle h, std::int64_t i) {
    const std::int64_t round = i / kOpenCycle;
    switch (i % kOpenCycle) {
        case 0:
            // The period carries the step number, so the value found on a drive tells which step
            // wrote it: step 5 writes 65.
            return TAVIK_SetErasePeriod(h, static_cast<std::uint32_t>(60 + i)) != 0;
        case 1:
            return TAVIK_SetIdleLockPeriod(h, static_cast<std::uint32_t>(i % 65536)) != 0;
        case 2: {
            HintData hint;
            // Round 0 writes 0, while OpenMismatch expects 1 before the first hint step, so the
            // first write is a visible change too. After that the value alternates.
            hint.SetValue(static_cast<std::uint8_t>(round & 1));
            return TAVIK_WriteHintData(h, HintData::kAddress, hint.data(), 1, 1) != 0;
        }
        case 3: {
            AreaInfos table;
            const std::vector<AreaState> areas = Table(round);
            for (std::size_t j = 0; j < areas.size(); ++j) {
                AreaEntry e;
                e.SetType(areas[j].type);
                e.SetFlags(areas[j].flags);
                e.SetStart(areas[j].start);
                e.SetSize(areas[j].size);
                table.SetEntry(j, e);
            }
            // The length in bytes covers just the entries filled above, one to three of them.
            return TAVIK_SetAreaInfos(h, table.Entries(),
                                      static_cast<std::uint32_t>(AreaEntry::kSize * areas.size()),
                                      0) != 0;
        }
        // Phase 4 formats an area of the table that phase 3 of the same round has just written, so
        // Table(round) gives its size. Round 5 has three areas, and 5 % 3 picks index 2.
        default: {
            const std::vector<AreaState> areas = Table(round);
            const std::size_t index = static_cast<std::size_t>(round) % areas.size();
            const FormatParams params = FormatParams::Make(static_cast<std::uint8_t>(index),
                                                           areas[index].size, Label(round));
            return TAVIK_FormatArea(h, params.data()) != 0;
        }
    }
}

// A final password change takes two steps: phase 0 stages it and phase 1 brings it into force
// while changing the 1st password. PasswordsAfter describes the drive between and after the two.
bool SecretStep(DeviceHandle h, std::int64_t i) {
    const std::int64_t round = i / kSecretCycle;
    switch (i % kSecretCycle) {
        case 0: {
            // The current password is the one of this round, set by the round before or, for round
            // 0, by SetUpSecretDrive.
            const Digest next = DigestOf(Final(round + 1));
            const Digest current = DigestOf(Final(round));
            return TAVIK_ChangeAuthInfo_L1(h, next.data(), current.data(), 1, 0, Trials(round), 0,
                                           0, 0) != 0;
        }
        case 1: {
            const Digest next = DigestOf(First(round + 1));
            const Digest current = DigestOf(First(round));
            // The staged final password, not the one still in force, goes with the change of the
            // 1st password; it must be the same Final(round + 1) as in phase 0.
            const Digest second = DigestOf(Final(round + 1));
            return TAVIK_ChangeAuthInfo_L2(h, next.data(), current.data(), second.data(), 1, 0, 0,
                                           0, 0, 0) != 0;
        }
        case 2:
            return TAVIK_SetErasePeriod(h, static_cast<std::uint32_t>(600 + i)) != 0;
        default: {
            HintData hint;
            hint.SetValue(static_cast<std::uint8_t>(round & 1));
            return TAVIK_WriteHintData(h, HintData::kAddress, hint.data(), 1, 1) != 0;
        }
    }
}

// Compares each setting with what its latest step wrote, or with its value on a new drive when no
// such step has run, and describes the first difference.
std::optional<std::string> OpenMismatch(const DriveState& s, std::int64_t i) {
    const std::int64_t erase = LastOfPhase(i, kOpenCycle, 0);
    const std::int64_t idle = LastOfPhase(i, kOpenCycle, 1);
    const std::int64_t hint = LastOfPhase(i, kOpenCycle, 2);
    const std::int64_t table = LastOfPhase(i, kOpenCycle, 3);
    const std::int64_t format = LastOfPhase(i, kOpenCycle, 4);
    if (s.erasePeriod != (erase < 0 ? 0 : static_cast<std::uint32_t>(60 + erase))) {
        return "erase period " + std::to_string(s.erasePeriod);
    }
    if (s.idleLock != (idle < 0 ? 0 : static_cast<std::uint32_t>(idle % 65536))) {
        return "idle lock " + std::to_string(s.idleLock);
    }
    if (s.hint != (hint < 0 ? 1 : (hint / kOpenCycle) & 1)) {
        return "hint " + std::to_string(s.hint);
    }
    // Stays empty until the first table step, which means that the drive must have no areas.
    std::vector<AreaState> areas;
    if (table >= 0) {
        const std::int64_t round = table / kOpenCycle;
        areas = Table(round);
        // A table step replaces the areas along with their formatting, so a format counts only if
        // it belongs to the table's own round. After step 8 the table is of round 1 and the last
        // format (step 4) of round 0, so nothing is formatted; after step 9 area 1 is, with label
        // S1.
        if (format >= 0 && format / kOpenCycle == round) {
            AreaState& a = areas[static_cast<std::size_t>(round) % areas.size()];
            a.formatted = true;
            a.label = Label(round);
        }
    }
    if (!(s.areas == areas)) {
        return "area table of " + std::to_string(s.areas.size()) + " areas";
    }
    return std::nullopt;
}

// What the secret drive's passwords are after step i: rounds of the 1st and final
// password, the trials, and the round of a staged final password (-1: none).
struct Passwords {
    std::int64_t round = 0;
    std::uint32_t trials = 0;
    std::int64_t staged = -1;
    std::uint32_t stagedTrials = 0;
};

Passwords PasswordsAfter(std::int64_t i) {
    // The explicit -1 is needed because -1 / 4 is 0 in C++. It makes the last return give round 0
    // with Trials(-1), which is what SetUpSecretDrive leaves.
    const std::int64_t round = i < 0 ? -1 : i / kSecretCycle;
    // Only right after phase 0 is a change staged; the old passwords and trials still hold. Step 4
    // gives round 1 with 1 trial, and round 2 staged with 2; step 5 gives round 2 with 2 trials
    // and nothing staged.
    if (i >= 0 && i % kSecretCycle == 0) {
        return {round, Trials(round - 1), round + 1, Trials(round)};
    }
    return {round + 1, Trials(round), -1, 0};
}

std::optional<std::string> SecretPlainMismatch(const DriveState& s, std::int64_t i) {
    const std::int64_t erase = LastOfPhase(i, kSecretCycle, 2);
    const std::int64_t hint = LastOfPhase(i, kSecretCycle, 3);
    if (s.erasePeriod != (erase < 0 ? 0 : static_cast<std::uint32_t>(600 + erase))) {
        return "erase period " + std::to_string(s.erasePeriod);
    }
    if (s.hint != (hint < 0 ? 1 : (hint / kSecretCycle) & 1)) {
        return "hint " + std::to_string(s.hint);
    }
    const Passwords p = PasswordsAfter(i);
    if (s.trials != p.trials) {
        return "trials " + std::to_string(s.trials);
    }
    if (s.pending.has_value() != (p.staged >= 0) ||
        (s.pending && s.pending->trials != p.stagedTrials)) {
        return "staged change";
    }
    // SecretMismatch dereferences both passwords and the wrapped key without a test of its own,
    // and relies on this check having passed.
    if (!s.unlocked || s.lost || !s.firstPassword || !s.finalPassword || !s.key.wrapped ||
        s.key.mode != KeyMode::kManual) {
        return "no longer unlocked with two passwords and a manual key";
    }
    return std::nullopt;
}

// Verifiers already found to match a password, so that a state checked again costs nothing.
class VerifierMemo {
  public:
    // Fills kek, when it isn't null, with the key that CheckVerifier found for the password. Only
    // matches are remembered; a wrong password is worked out afresh each time. The lock is held
    // during the check, so threads sharing the memo take turns.
    bool Matches(const Verifier& v, const std::string& password, KeyEncryptionKey* kek) {
        const std::lock_guard lock(mutex_);
        const auto key = std::make_pair(Bytes(v), password);
        if (const auto it = known_.find(key); it != known_.end()) {
            if (kek != nullptr) {
                *kek = it->second;
            }
            return true;
        }
        KeyEncryptionKey found;
        const Digest d = DigestOf(password);
        if (!CheckVerifier(v, d.data(), &found)) {
            return false;
        }
        known_.emplace(key, found);
        if (kek != nullptr) {
            *kek = found;
        }
        return true;
    }

  private:
    // Takes in salt, check value and iterations, so a verifier that differs in one of them isn't
    // mistaken for one already checked.
    static std::string Bytes(const Verifier& v) {
        std::string bytes(v.salt.begin(), v.salt.end());
        bytes.append(v.check.begin(), v.check.end());
        return bytes + std::to_string(v.iterations);
    }
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, KeyEncryptionKey> known_;
};

// One memo for the whole process, made on first use; C++ makes that first use safe between
// threads.
VerifierMemo& Memo() {
    static VerifierMemo memo;
    return memo;
}

std::optional<std::string> SecretMismatch(const DriveState& s, std::int64_t i) {
    // The cheap comparison goes first: it spares the password checks on a plain difference and
    // makes sure the optionals used below are filled.
    if (auto plain = SecretPlainMismatch(s, i)) {
        return plain;
    }
    const Passwords p = PasswordsAfter(i);
    KeyEncryptionKey kek;
    if (!Memo().Matches(*s.firstPassword, First(p.round), nullptr)) {
        return "1st password is not " + First(p.round);
    }
    if (!Memo().Matches(*s.finalPassword, Final(p.round), &kek)) {
        return "final password is not " + Final(p.round);
    }
    // A matching verifier alone doesn't show that the stored key is usable, so the key is
    // unwrapped and compared as well.
    const auto key = UnwrapKey(*s.key.wrapped, kek);
    if (!key || !(*key == ManualKey())) {
        return "the key does not open under the final password";
    }
    if (s.pending) {
        // Overwrites kek with the staged password's key, which the staged copy of the encryption
        // key is wrapped under.
        if (!Memo().Matches(s.pending->finalPassword, Final(p.staged), &kek)) {
            return "staged final password is not " + Final(p.staged);
        }
        // A staged change without a wrapped key is reported as a mismatch too.
        const auto staged = s.pending->wrapped ? UnwrapKey(*s.pending->wrapped, kek) : std::nullopt;
        if (!staged || !(*staged == ManualKey())) {
            return "the staged key does not open under the staged password";
        }
    }
    return std::nullopt;
}

}  // namespace

const char* KindName(Kind kind) {
    return kind == Kind::kOpen ? "open" : "secret";
}

std::optional<Kind> KindByName(const std::string& name) {
    if (name == "open") {
        return Kind::kOpen;
    }
    if (name == "secret") {
        return Kind::kSecret;
    }
    return std::nullopt;
}

bool DoStep(Kind kind, DeviceHandle handle, std::int64_t i) {
    return kind == Kind::kOpen ? OpenStep(handle, i) : SecretStep(handle, i);
}

// Leaves the state that PasswordsAfter(-1) describes: round 0 passwords and Trials(-1), which is
// 5. The calls run in order and stop at the first refusal, with the earlier ones already made. The
// final password is set before the 1st because the last call has to present it.
bool SetUpSecretDrive(DeviceHandle h) {
    AreaInfos table;
    // In sectors: 100, 200 and 20 MB, so the areas start at 0, 204800 and 614400. The middle one
    // is the secure area.
    const std::uint64_t sizes[] = {100 * kMb, 200 * kMb, 40960};
    std::uint64_t start = 0;
    for (std::size_t j = 0; j < 3; ++j) {
        AreaEntry e;
        const bool secure = j == 1;
        e.SetType(secure ? kAreaTypeSecure : kAreaTypeNormal);
        e.SetFlags(kAreaFlagInUse | kAreaFlagFirstSetup | (secure ? kAreaFlagSecure : 0));
        e.SetStart(start);
        e.SetSize(sizes[j]);
        start += sizes[j];
        table.SetEntry(j, e);
    }
    const EncryptionKey key = ManualKey();
    const Digest first = DigestOf(First(0));
    const Digest final = DigestOf(Final(0));
    return TAVIK_SetAreaInfos(h, table.Entries(), 60, 0) != 0 &&
           TAVIK_SetEncryptionInfo(h, key.data(), 1, 0) != 0 &&
           TAVIK_SetAuthInfo_L1(h, final.data(), 1, 0, Trials(-1), 0, 0, 0) != 0 &&
           TAVIK_SetAuthInfo_L2(h, first.data(), final.data(), 1, 0, 0, 0, 0, 0) != 0;
}

std::optional<std::string> PlainMismatch(Kind kind, const DriveState& state, std::int64_t i) {
    return kind == Kind::kOpen ? OpenMismatch(state, i) : SecretPlainMismatch(state, i);
}

std::optional<std::string> Mismatch(Kind kind, const DriveState& state, std::int64_t i) {
    return kind == Kind::kOpen ? OpenMismatch(state, i) : SecretMismatch(state, i);
}

}  // namespace tavik::soak
