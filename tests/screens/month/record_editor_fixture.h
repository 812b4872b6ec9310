// A month of one centre ready for the record editor: the selected period,
// two workers, their settings, the codes, the centre record file with the
// first worker's block, the sums and worked-days files, and the editor's
// icons; graphics and the headless input from the widget tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "evaluation/evaluation.h"
#include "month/centre_records.h"
#include "month/passages_fixture.h"
#include "screens/month/record_editor.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/widget_test_support.h"
#include "screens/ui/screen_state.h"

// (month/closing_state.h cannot stand beside settings/idsety.h: both name
// the count of centres.)
extern char closing_states[32];

namespace editor_test {

constexpr int kOrd = 42;

inline sx_rec R(int station, int code, int day, int hour, int minute) {
    sx_rec r = empty_sx_rec();
    r.station = static_cast<std::uint8_t>(station);
    r.ordinal_raw = kOrd;
    r.code = static_cast<std::uint8_t>(code);
    r.day = static_cast<std::uint8_t>(day);
    r.hour = static_cast<std::uint8_t>(hour);
    r.minute = static_cast<std::uint8_t>(minute);
    r.month = 5;
    r.year = 26;
    return r;
}

inline void set_code(int c, char kind, const char* name, char repeat = '-') {
    code_entry& e = code_table_copy[c - 1];
    e = code_entry{};
    e.number = static_cast<std::int16_t>(c);
    e.kind = kind;
    std::strncpy(e.full_name, name, 25);
    e.repeat = repeat;
    e.excuse_class = '-';
}

class EditorTest : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* name : {"stop", "tlach", "tlacd", "vlavoh", "vlavod", "vpravoh", "vpravod", "vlavo1h", "vlavo1d",
                                 "vpravo1h", "vpravo1d", "hesloh", "heslod", "heslohok", "mesacuzh", "mesacuzd"})
            widget_test::write_icon(std::string("ico\\") + name + ".ico", 18, 15, 10);
        select(2026, 5);  // the clock stands in December 2026: not the running month
        current_centre = 1;
        for (char& c : closing_states) c = 'N';
        for (code_entry& c : code_table_copy) c = code_entry{};
        set_code(1, 'P', "Prichod terminal");
        set_code(2, 'O', "Odchod terminal");
        set_code(15, 'P', "Prichod PC");
        set_code(16, 'O', "Odchod PC");
        for (int i = 0; i < kWorkerSlots; ++i) worker_table[i] = empty_worker_entry(0);
        worker_table[0].ordinal_number = kOrd;
        worker_table[0].personal_number = 1234;
        std::strcpy(worker_table[0].first_name, "Jan");
        std::strcpy(worker_table[0].surname, "Novak");
        worker_table[1].ordinal_number = 9;
        worker_count = 2;
        for (settings_entry& s : worker_settings) s = default_worker_settings();
        worker_settings[0].close_flag = 'N';
        worker_settings[0].start_fixed1 = 360;
        worker_settings[0].shift_len1 = 480;
        worker_settings[0].shift_len2 = 0;
        worker_settings[0].shift_len3 = 0;
        clear_month_sums();
        screen_ctx.records_unlocked = 0;
        password_unlocked = 0;
        data_source = kSourceClosing;
        month_scope = 'U';
        write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2), R(3, 1, 5, 6, 0), R(3, 2, 5, 14, 0)});
    }
    void TearDown() override {
        screen_ctx.records_unlocked = 0;
        WidgetTest::TearDown();
    }
    void select(int year, int month) {
        passages_test::select_period(year, month);
        plat::make_directory(std::to_string(year));
        plat::make_directory(month_directory());
        year_ = year;
        month_ = month;
    }
    // The centre record file (worker 42's block, then worker 9's empty
    // block), zero sums and worked days and the month's individual settings.
    void write_month(std::vector<sx_rec> recs) {
        std::vector<std::uint8_t> bytes;
        codec::Writer w(bytes);
        while (recs.size() < static_cast<std::size_t>(2 * kMonthRecords)) recs.push_back(empty_sx_rec());
        for (const sx_rec& r : recs) encode_sx_rec(r, w);
        testing_support::write_bytes(path(host(centre_file())), bytes);
        testing_support::write_bytes(path(host(month_sums_path())), std::vector<std::uint8_t>(kSumsFileSize, 0));
        testing_support::write_bytes(path(host(worked_days_path())), std::vector<std::uint8_t>(kWorkedDaysFileSize, 0));
        block_before = bytes;
    }
    std::string centre_file() const { return centre_record_path(year_, month_, 1); }
    static std::string host(std::string p) {
        for (char& c : p)
            if (c == '\\') c = '/';
        return p;
    }
    std::vector<std::uint8_t> centre_bytes() { return testing_support::read_bytes(path(host(centre_file()))); }
    // Record k of worker 42's block in the file.
    sx_rec file_record(int k) {
        std::vector<std::uint8_t> b = centre_bytes();
        codec::Reader in(b.data() + k * kSxRecordSize, kSxRecordSize);
        sx_rec r;
        decode_sx_rec(in, r);
        return r;
    }
    // Runs the editor on worker 42 with the input script; the script ends
    // by leaving it (Esc) unless told otherwise.
    // Every line waits 100 ms first: the questions and fields poll once
    // before they are drawn, and a key typed before that would be dropped.
    void run(const std::string& input) {
        std::string paced;
        std::size_t pos = 0;
        while (pos < input.size()) {
            std::size_t nl = input.find('\n', pos);
            if (nl == std::string::npos) nl = input.size();
            paced += "wait 100\n" + input.substr(pos, nl - pos) + "\n";
            pos = nl + 1;
        }
        script(paced);
        edit_centre_records(1);
    }
    std::vector<std::string> questions() const {
        std::vector<std::string> q;
        for (const ErrorBoxShown& b : boxes) q.push_back(b.func);
        return q;
    }

    std::vector<std::uint8_t> block_before;
    int year_ = 0, month_ = 0;
};

}  // namespace editor_test
