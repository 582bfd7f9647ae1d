#include "system/TimeConversion.h"

#include <ctime>

namespace tavik {
namespace {

CalendarTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

static_assert(sizeof(std::time_t) >= sizeof(UnixTime), "time_t ends in 2038 here");

}  // namespace

UnixTime CurrentTime() {
    return std::time(nullptr);
}

CalendarTime LocalCalendar(UnixTime time) {
    tzset();
    const std::time_t t = time;
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

}  // namespace tavik
