// The ERROR box, the OZNAM notice box and the yes/no question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Hourglass and file symbol pictures of the boxes.
inline constexpr const char* kHourglassIcon = "ico\\piesok.ico";
inline constexpr const char* kFileIcon = "ico\\subor.ico";

// Shows err_text1..3 and err_func; seconds 0 waits for a key (taken from the
// keyboard, never reaching last_key; mouse buttons do not close it),
// otherwise waits that many seconds. Restores the screen under it.
void show_error_box(const std::string& icon_path, std::int16_t seconds);
// Closes an open notice box, then shows note_title and note_text1..3; returns at once.
void show_notice_box(const std::string& icon_path);
void close_notice_box();
// 1 yes, 0 no, 2 cancelled.
std::int16_t ask_yes_no(const std::string& question);

// Fills the error message variables and shows the error box with the
// hourglass, the usual form of every file error.
void report_error(const std::string& text1, const std::string& text2, const std::string& text3,
                  const std::string& func, std::int16_t seconds = 0);

// The last line of a box about a write that failed, by what the file layer
// met: "ASI MALO MISTA NA DISKU." for a full disk, "ZAPIS DO SOUBORU
// ODMITNUT." when the file may not be written, else "STLACTE LIB. KLAVESU".
std::string write_failure_hint();
// The box of a write that failed, in the form of the file errors: text1,
// then text2 (which names the file), then write_failure_hint().
void report_write_failure(const std::string& text1, const std::string& text2, const std::string& func);
// One box for each thing the journal of unfinished changes could not do
// (at start, or for the change just refused): a journal set aside, a file
// changed since its change began, a change that cannot be completed (naming
// the file and what to do) or one that holds up the change just made. The
// journal's list is emptied.
void report_journal_problems();

// Tests watch the error boxes: while an observer is set, show_error_box hands
// it what the box would show and returns without drawing or waiting.
struct ErrorBoxShown {
    std::string text1, text2, text3, func, icon;
    int seconds;
};
void set_error_box_observer(std::function<void(const ErrorBoxShown&)> observer);
// The observer set now (empty when none), for a caller that sets its own for
// a while and then gives the old one back.
std::function<void(const ErrorBoxShown&)> error_box_observer();
