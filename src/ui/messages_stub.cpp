// Placeholder boxes (no drawing yet); replaced by the box widgets.
#include "ui/messages.h"

#include "ui/state.h"

static std::function<void(const ErrorBoxShown&)> g_observer;

// Passing an empty function switches observing off again, since the error box tests it before each
// call.
void set_error_box_observer(std::function<void(const ErrorBoxShown&)> observer) { g_observer = std::move(observer); }

void show_error_box(const std::string& icon_path, std::int16_t seconds) {
    // With no observer set the error is dropped without any wait, even when seconds is 0.
    if (g_observer) g_observer({err_text1, err_text2, err_text3, err_func, icon_path, seconds});
}
void show_notice_box(const std::string&) {}
void close_notice_box() {}
// Answers "no" at once, without waiting for input.
std::int16_t ask_yes_no(const std::string&) { return 0; }

void report_error(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& func,
                  std::int16_t seconds) {
    // show_error_box reads its texts from these shared variables, so all four must be set before
    // the call.
    err_text1 = t1;
    err_text2 = t2;
    err_text3 = t3;
    err_func = func;
    show_error_box(kHourglassIcon, seconds);
}
