// The password lock: the keypads "ODEMKNUTI" (unlock) and "NOVE HESLO" (set
// a new password), and the password file "CONFGV.CFG".
//
// Changes to registers, settings and records need the lock opened; each
// screen keeps its own unlocked flag and sets it to 'U' when
// unlock_with_password returns 1.
#pragma once

#include <array>
#include <cstdint>

// The password file of the program directory (hidden): the six digits read
// as a decimal number, stored as a little-endian IEEE 754 single.
inline constexpr const char* kPasswordFile = "CONFGV.CFG";
constexpr int kPasswordFileSize = 4;

// The lock's two settings, kept here and nowhere else: the service code that
// always opens the lock, and the password that stands for the stored one
// while "CONFGV.CFG" does not exist (or is shorter than its 4 bytes). The
// demo generator writes the default password into its "CONFGV.CFG". Neither
// is ever shown or written anywhere else.
constexpr std::int32_t kMasterPassword = 746193;
constexpr std::int32_t kDefaultPassword = 746193;

// Seconds the keypads stay open.
constexpr int kUnlockSeconds = 10;
constexpr int kNewPasswordSeconds = 20;

// 1 when six clicked digits equal the master code or the stored password
// (never for 000000); -1 otherwise, on the time-out or with no memory for
// the keypad. A wrong code sets password_unlocked and mouse_buttons to 0 and
// waits 300 ms.
std::int16_t unlock_with_password();
// Six clicked digits within 20 seconds become the new password in
// "CONFGV.CFG" (written durably; the old password stays when it cannot be
// written). Ends with password_unlocked := 0 once six digits were clicked.
void set_new_password();
// The ten digit keys relative to (x, y) (the keypad box's corner).
void draw_keypad(std::int16_t x, std::int16_t y);

// ---- the file (the lock, the demo generator and the tests) ----
std::array<std::uint8_t, kPasswordFileSize> encode_confgv_file(float password);
// The stored password, or kDefaultPassword when the file is missing, cannot
// be read or is shorter than 4 bytes.
float read_stored_password();
