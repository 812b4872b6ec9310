// The one clock of the program: date, time of day and waits.
//
// The clock is real (the host's local time) unless it was made virtual, by
// the headless backend, by DOCHAZKA_CLOCK or by a test. A virtual clock moves
// only when the program waits, so a wait costs no real time. With the window
// backend DOCHAZKA_CLOCK sets today's date and the clock then runs on from it
// in real time.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct DateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    int weekday = 6;  // 0 = Sunday
};

DateTime now();

// Makes the clock virtual and sets it; the weekday is computed.
void set_virtual_clock(const DateTime& t);
// Starts the clock at t and lets it run in real time from there.
void set_clock_offset(const DateTime& t);
// Back to the host's clock.
void set_real_clock();
bool clock_is_virtual();

// Milliseconds since an arbitrary start, on the program's clock (virtual or not).
std::int64_t clock_ms();

// Waits on the program's clock. A virtual clock is advanced at once; the real
// clock sleeps (letting the active backend keep its window alive).
void delay_ms(long ms);
void delay_seconds(int seconds);

// "YYYY-MM-DD HH:MM:SS" (seconds optional); false when malformed.
bool parse_date_time(const std::string& text, DateTime& out);

// Day of the week of a date, 0 = Sunday (proleptic Gregorian calendar).
int weekday_of(int year, int month, int day);

// Hook through which a backend takes over real waits (it must wait ms
// milliseconds); the default sleeps.
using DelayHook = void (*)(long ms);
void set_delay_hook(DelayHook hook);

}  // namespace plat
