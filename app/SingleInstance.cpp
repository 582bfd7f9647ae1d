/*
 * Tries the named lock once and, for an admin start only, keeps retrying until a deadline. An
 * ordinary second copy therefore fails at once.
 */
#include "app/SingleInstance.h"

#include <chrono>
#include <string_view>

#include "system/InstanceLock.h"
#include "system/Sleep.h"

namespace {

constexpr std::u16string_view kLockName = u"KorvaneTavikWindowsApplication";
// The copy that asked for the restart ends as soon as TavikRestart has started.
constexpr std::chrono::seconds kAdminWait{5};
constexpr unsigned kRetryMilliseconds = 50;

}  // namespace

bool AcquireInstanceLock(bool admin) {
    if (tavik::AcquireSingleInstanceLock(kLockName)) {
        return true;
    }
    if (!admin) {
        return false;
    }
    // A steady clock keeps the wait at five seconds even if the system time is changed. With 50 ms
    // pauses that is at most about 100 further tries.
    const auto deadline = std::chrono::steady_clock::now() + kAdminWait;
    while (std::chrono::steady_clock::now() < deadline) {
        tavik::SleepMilliseconds(kRetryMilliseconds);
        if (tavik::AcquireSingleInstanceLock(kLockName)) {
            return true;
        }
    }
    return false;
}
