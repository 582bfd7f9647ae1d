// Passwords and the encryption key of the emulated drive.
#include "device/emulator/Drive.h"
#include "device/emulator/StateError.h"

namespace tavik {
namespace {

// A key that no longer opens under the password that checked out means the state file
// was tampered with.
EncryptionKey Unwrap(const WrappedKey& wrapped, const KeyEncryptionKey& kek) {
    auto key = UnwrapKey(wrapped, kek);
    if (!key) {
        throw StateError(kErrorFileCorrupt, "the drive's key does not open");
    }
    return *key;
}

}  // namespace

Result Drive::RequireUnlockedWithPasswords() const {
    // Lost comes first because DestroyKey leaves the password verifiers in place; a lost drive
    // would otherwise be reported as merely locked.
    if (s_.lost) {
        return Result::Failed(kSenseLost);
    }
    if (!HasPasswords()) {
        return Result::Failed(kSenseSequence);
    }
    if (!s_.unlocked) {
        return Result::Failed(kSenseLocked);
    }
    return Result::Ok();
}

// Stage 1 takes the first password and stage 0 the final one. A two-password drive needs 1 and
// then 0, a one-password drive only 0; any other order, or a drive already open, gets
// kSenseSequence.
Result Drive::Authenticate(std::uint32_t stage, const std::uint8_t* digest) {
    if (stage > 1) {
        return Result::Failed(kSenseInvalidField);
    }
    const std::uint8_t state = DeviceState();
    if (state == kDeviceStateLost) {
        return Result::Failed(kSenseLost);
    }
    if (state == kDeviceStateFirstStage && stage == 1) {
        // A wrong first password is not counted; only failures at the final stage use up trials.
        if (!CheckVerifier(*s_.firstPassword, digest)) {
            return Result::Failed(kSenseWrongPassword);
        }
        s_.firstStagePassed = true;
        return Result::Ok();
    }
    if (state != kDeviceStateFinalStage || stage != 0) {
        return Result::Failed(kSenseSequence);
    }
    KeyEncryptionKey kek;
    if (!CheckVerifier(*s_.finalPassword, digest, &kek)) {
        ++s_.failures;
        // With trials at 3, the first two failures answer kSenseWrongPassword and the third
        // destroys the key and answers kSenseLost. With 0 the failures are still counted but
        // nothing is destroyed.
        if (s_.trials != 0 && s_.failures >= s_.trials) {
            DestroyKey();
            return Result::Failed(kSenseLost);
        }
        return Result::Failed(kSenseWrongPassword);
    }
    // The key itself is not needed here. Opening it proves that it is intact, and a StateError
    // leaves before the drive is marked unlocked.
    if (s_.key.wrapped) {
        Unwrap(*s_.key.wrapped, kek);
    }
    s_.unlocked = true;
    s_.firstStagePassed = false;
    s_.failures = 0;
    // Without a fresh stamp the idle lock would count from the access before the last lock, and
    // the next Settle could lock the drive again at once.
    s_.lastAccessMs = DriveMillis();
    return Result::Ok();
}

Result Drive::Logout() {
    Lock(DriveMillis());
    return Result::Ok();
}

Result Drive::SetAuthInfoL1(const std::uint8_t* digest, std::uint32_t trials) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // The key comes first: the password wraps it.
    if (!HasSecureArea() || HasPasswords() || !HasKey()) {
        return Result::Failed(kSenseSequence);
    }
    if (trials > kMaxTrials) {
        return Result::Failed(kSenseInvalidParameter);
    }
    KeyEncryptionKey kek;
    s_.finalPassword = MakeVerifier(digest, kek);
    // MakeVerifier has filled kek from the new password. The plain copy is dropped as soon as the
    // wrapped one exists, so from here on the key opens only with the final password.
    if (s_.key.plain) {
        s_.key.wrapped = WrapKey(*s_.key.plain, kek);
        s_.key.plain.reset();
    }
    s_.trials = trials;
    s_.failures = 0;
    // Until now DeviceState called the drive unlocked for want of passwords, whatever this flag
    // said. From here the flag decides, and a detach during setup may have cleared it.
    s_.unlocked = true;
    s_.lastAccessMs = DriveMillis();
    return Result::Ok();
}

Result Drive::SetAuthInfoL2(const std::uint8_t* firstDigest, const std::uint8_t* secondDigest) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // L1 has set the final password a moment ago; this names it again.
    if (!HasSecureArea() || !s_.finalPassword || s_.firstPassword) {
        return Result::Failed(kSenseSequence);
    }
    if (!CheckVerifier(*s_.finalPassword, secondDigest)) {
        return Result::Failed(kSenseInvalidParameter);
    }
    // Only the final password wraps the key, so what MakeVerifier derives from the first one is
    // dropped.
    KeyEncryptionKey unused;
    s_.firstPassword = MakeVerifier(firstDigest, unused);
    s_.unlocked = true;
    s_.lastAccessMs = DriveMillis();
    return Result::Ok();
}

Result Drive::ChangeAuthInfoL1(const std::uint8_t* newDigest, const std::uint8_t* currentDigest,
                               std::uint32_t trials) {
    if (Result r = RequireUnlockedWithPasswords(); !r.ok()) {
        return r;
    }
    if (trials > kMaxTrials) {
        return Result::Failed(kSenseInvalidParameter);
    }
    KeyEncryptionKey oldKek;
    // A wrong current password here does not raise the failure count, unlike one given to
    // Authenticate.
    if (!CheckVerifier(*s_.finalPassword, currentDigest, &oldKek)) {
        return Result::Failed(kSenseWrongPassword);
    }
    KeyEncryptionKey newKek;
    PendingChange change{MakeVerifier(newDigest, newKek), std::nullopt, trials};
    if (s_.key.wrapped) {
        // The same key is wrapped anew; a password change never replaces the key.
        change.wrapped = WrapKey(Unwrap(*s_.key.wrapped, oldKek), newKek);
    }
    if (s_.firstPassword) {
        // On a two-password drive the change takes effect with the first-stage change
        // that follows, so a wrong current 1st password leaves both passwords as they were.
        s_.pending = change;
        return Result::Ok();
    }
    s_.finalPassword = change.finalPassword;
    s_.key.wrapped = change.wrapped;
    s_.trials = trials;
    s_.failures = 0;
    return Result::Ok();
}

// Second half of a change on a two-password drive: ChangeAuthInfoL1 must have left a pending
// change, and no lock may have come between, since Lock discards it. A failed check here keeps the
// pending change, so the call can be repeated.
Result Drive::ChangeAuthInfoL2(const std::uint8_t* newFirst, const std::uint8_t* currentFirst,
                               const std::uint8_t* newSecond) {
    if (Result r = RequireUnlockedWithPasswords(); !r.ok()) {
        return r;
    }
    if (!s_.firstPassword) {
        return Result::Failed(kSenseSequence);
    }
    if (!CheckVerifier(*s_.firstPassword, currentFirst)) {
        return Result::Failed(kSenseWrongPassword);
    }
    if (!s_.pending) {
        return Result::Failed(kSenseSequence);
    }
    // The new final password is given again and must match the one ChangeAuthInfoL1 stored, which
    // ties the two calls together.
    if (!CheckVerifier(s_.pending->finalPassword, newSecond)) {
        return Result::Failed(kSenseInvalidParameter);
    }
    KeyEncryptionKey unused;
    s_.firstPassword = MakeVerifier(newFirst, unused);
    // Verifier, wrapped key and trials move together; a verifier without its matching wrapped key
    // would make the next Authenticate throw.
    s_.finalPassword = s_.pending->finalPassword;
    if (HasKey()) {
        s_.key.wrapped = s_.pending->wrapped;
    }
    s_.trials = s_.pending->trials;
    s_.failures = 0;
    s_.pending.reset();
    return Result::Ok();
}

// A null key asks the drive to make a random one. Until passwords are set the call may be
// repeated, and each time it replaces the key.
Result Drive::SetEncryptionInfo(const std::uint8_t* key) {
    if (Result r = RequireOpen(); !r.ok()) {
        return r;
    }
    // The key comes before the passwords, which then wrap it.
    if (!HasSecureArea() || HasPasswords()) {
        return Result::Failed(kSenseSequence);
    }
    EncryptionKey value;
    if (key != nullptr) {
        std::copy(key, key + kKeySize, value.data());
        s_.key.mode = KeyMode::kManual;
    } else {
        value = RandomKey();
        s_.key.mode = KeyMode::kAuto;
    }
    s_.key.plain = value;
    s_.key.wrapped.reset();
    // The drive is open for the rest of its setup; its erase period runs from the next
    // logout or detach, passwords or not.
    s_.expired = false;
    s_.unlocked = true;
    s_.lastAccessMs = DriveMillis();
    return Result::Ok();
}

// Asks for no unlocked state, so it also works on a locked drive. With passwords set, DestroyKey
// leaves the drive lost; without them, setup can go on with a new key. With no key there is
// nothing to do, and that counts as success.
Result Drive::ClearEncryptionInfo() {
    if (HasKey()) {
        DestroyKey();
    }
    return Result::Ok();
}

}  // namespace tavik
