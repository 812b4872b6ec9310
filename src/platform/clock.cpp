/*
 * Answers time questions and waits from one shared state, g_clock, whose mode picks the source of
 * the time. Inside, a time is a count of milliseconds since 1970 in local wall time, not UTC, and
 * DateTime values are turned into that count and back through day numbers. The setters choose the
 * mode, current_ms reads the clock for it, and delay_ms either moves the virtual count or waits in
 * real time.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace plat {

namespace {

enum class Mode { real, offset, virtual_ };

struct ClockState {
    Mode mode = Mode::real;
    std::int64_t virtual_epoch_ms = 0;  // ms since 1970 (as local wall time) of the virtual clock
    std::int64_t offset_ms = 0;         // added to the real clock in offset mode
    DelayHook delay_hook = nullptr;
} g_clock;

// Counts years from March, so a leap day falls at the end of its year and month lengths follow one
// formula. 1970-01-01 becomes year 1969, day 306, and the sum 719468 cancels to 0.
std::int64_t days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe in
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of days_from_civil; mp counts months from March = 0, so January and February (10 and 11)
// go back to the next civil year.
void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::int64_t to_local_ms(const DateTime& t) {
    return ((days_from_civil(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute) * 60000LL +
           t.second * 1000LL + t.hundredths * 10LL;
}

DateTime from_local_ms(std::int64_t ms) {
    DateTime t;
    // Rounds down before 1970 too: -1 ms gives day -1 and rest 86399999, which is 23:59:59.99 of
    // the day before.
    std::int64_t days = ms >= 0 ? ms / 86400000LL : -((-ms + 86399999LL) / 86400000LL);
    std::int64_t rest = ms - days * 86400000LL;
    civil_from_days(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.hundredths = static_cast<int>(rest / 10 % 100);
    t.weekday = weekday_of(t.year, t.month, t.day);
    return t;
}

std::int64_t real_local_ms() {
    using namespace std::chrono;
    auto now_tp = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now_tp);
    std::tm lt{};
    localtime_r(&secs, &lt);
    // The broken-down local time stops at whole seconds, so the milliseconds are taken from the
    // same instant and added at the end.
    auto ms = duration_cast<milliseconds>(now_tp.time_since_epoch()).count() % 1000;
    DateTime t;
    t.year = lt.tm_year + 1900;
    t.month = lt.tm_mon + 1;
    t.day = lt.tm_mday;
    t.hour = lt.tm_hour;
    t.minute = lt.tm_min;
    t.second = lt.tm_sec;
    return to_local_ms(t) + ms;
}

std::int64_t current_ms() {
    switch (g_clock.mode) {
        case Mode::virtual_: return g_clock.virtual_epoch_ms;
        case Mode::offset: return real_local_ms() + g_clock.offset_ms;
        case Mode::real: break;
    }
    return real_local_ms();
}

}  // namespace

int weekday_of(int year, int month, int day) {
    std::int64_t d = days_from_civil(year, month, day);  // 1970-01-01 was a Thursday
    // The remainder may be negative, hence the +7; +4 puts Thursday at day 0. Day -1 gives (-1 +
    // 11) % 7 = 3, Wednesday.
    int w = static_cast<int>((d % 7 + 7 + 4) % 7);
    return w;
}

DateTime now() { return from_local_ms(current_ms()); }

void set_virtual_clock(const DateTime& t) {
    g_clock.mode = Mode::virtual_;
    g_clock.virtual_epoch_ms = to_local_ms(t);
}

void set_clock_offset(const DateTime& t) {
    g_clock.mode = Mode::offset;
    // The distance is measured once, here; set to 12:00 when the host says 10:00, it stays at
    // 7200000.
    g_clock.offset_ms = to_local_ms(t) - real_local_ms();
}

void set_real_clock() { g_clock.mode = Mode::real; }

bool clock_is_virtual() { return g_clock.mode == Mode::virtual_; }

std::int64_t clock_ms() { return current_ms(); }

void set_delay_hook(DelayHook hook) { g_clock.delay_hook = hook; }

void delay_ms(long ms) {
    if (ms <= 0) return;
    // Tested before the hook, so a virtual wait returns at once and the hook isn't called.
    if (g_clock.mode == Mode::virtual_) {
        g_clock.virtual_epoch_ms += ms;
        return;
    }
    if (g_clock.delay_hook) {
        g_clock.delay_hook(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void delay_seconds(int seconds) { delay_ms(1000L * seconds); }

bool parse_date_time(const std::string& text, DateTime& out) {
    DateTime t;
    int n = 0;
    char tail = 0;
    // %n adds nothing to the result, so 6 is a full match and 7 means text follows the seconds.
    int got = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n%c", &t.year, &t.month, &t.day, &t.hour,
                          &t.minute, &t.second, &n, &tail);
    if (got < 6) {
        t.second = 0;
        got = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                          &tail);
        if (got != 5) return false;
    } else if (got > 6) {
        return false;
    }
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1900 || t.year > 2999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > mdays[t.month - 1] || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
        t.second < 0 || t.second > 59)
        return false;
    // The table lets 29 February through for every year; this rejects it for 1900 and keeps it for
    // 2000.
    if (t.month == 2 && t.day == 29 && !((t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0))
        return false;
    t.weekday = weekday_of(t.year, t.month, t.day);
    out = t;
    return true;
}

}  // namespace plat
