#include <gtest/gtest.h>

#include "WinTest.h"
#include "system/InstanceLock.h"

namespace {

using namespace wintest;

constexpr int kHeld = 3;

// The name is the system's, shared by every process of the session: each test its own.
std::u16string Name(const char16_t* test) {
    return u"KorvaneTavikWindowsApplication-test-" + std::u16string(test) + u"-" +
           std::u16string(1, static_cast<char16_t>(u'A' + ::GetCurrentProcessId() % 26));
}

TEST(InstanceLock, HeldByAnotherProcessUntilItEnds) {
    const std::u16string name = Name(u"held");
    Child holder(ProbePath(), {u"hold-lock", name});
    ASSERT_EQ(holder.ReadLine(), "held");
    EXPECT_EQ(RunToEnd(ProbePath(), {u"try-lock", name}), kHeld);
    EXPECT_EQ(RunToEnd(ProbePath(), {u"try-lock", name + u"-other"}), 0);

    // Killed, not released: the system drops the mutex with the process.
    holder.Kill();
    holder.Wait();
    EXPECT_EQ(RunToEnd(ProbePath(), {u"try-lock", name}), 0);
}

TEST(InstanceLock, ASecondCallInTheSameProcessFindsItHeld) {
    const std::u16string name = Name(u"twice");
    EXPECT_TRUE(tavik::AcquireSingleInstanceLock(name));
    EXPECT_FALSE(tavik::AcquireSingleInstanceLock(name));
    EXPECT_EQ(RunToEnd(ProbePath(), {u"try-lock", name}), kHeld);
}

// The restarted copy retries while the copy that asked for the restart is ending: a failed
// try must not itself keep the mutex alive.
TEST(InstanceLock, AFailedTryDoesNotKeepTheMutexAlive) {
    const std::u16string name = Name(u"retry");
    Child holder(ProbePath(), {u"hold-lock", name});
    ASSERT_EQ(holder.ReadLine(), "held");
    Child waiter(ProbePath(), {u"hold-lock", name});
    EXPECT_EQ(waiter.Wait(), kHeld);
    holder.Kill();
    holder.Wait();
    EXPECT_EQ(RunToEnd(ProbePath(), {u"try-lock", name}), 0);
}

}  // namespace
