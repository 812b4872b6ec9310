// The demo's month before the running one through the built program,
// headless: every worker of every centre opened, evaluated and closed, the
// centres closed and exported; then each worker's evaluated month held
// against what the generator meant it to be (its plan): the days at work,
// on leave, sick and at the doctor, the code sums, the DBF record, the VEMA
// file, the marks and the month balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "demogen/demo_plan.h"
#include "demogen/gen_workers.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/codec.h"
#include "registers/workers.h"
#include "support/test_support.h"

namespace {

using demogen::OperatorCase;
using demogen::WorkerKind;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::sums_record;

constexpr int kYear = 2026, kMonth = 11;  // the month before the demo's today, 27 December 2026

// What each kind of worker's day gives, as the settings and the passages of
// the demo make it: the shift length credited for a day of sickness or
// leave, the lunch (code 4) of a day at work, and the minutes by which a
// day's work may differ from the shift (the office's passages count as they
// come, a couple of minutes either way; the others are evaluated to the
// fixed times).
struct KindFigures {
    WorkerKind kind;
    int shift_length, lunch_per_day, slack_per_day;
};
const KindFigures kKinds[] = {
    {WorkerKind::office, 480, 30, 2},   {WorkerKind::part_time, 240, 0, 2}, {WorkerKind::workshop, 480, 30, 0},
    {WorkerKind::foreman, 480, 30, 0},  {WorkerKind::plant, 480, 0, 0},     {WorkerKind::plant_zero, 480, 0, 0},
};
const KindFigures& figures_of(WorkerKind k) {
    for (const KindFigures& f : kKinds)
        if (f.kind == k) return f;
    return kKinds[0];
}

std::vector<worker_entry> centre_workers(int centre) {
    std::vector<worker_entry> out;
    const std::vector<worker_entry> all = demogen::demo_workers(12345);
    for (int r = 0; r < kRdpracRecords; ++r)
        if (demogen::demo_worker_centre(r) == centre) out.push_back(all[r]);
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}

// The records of a DBF file as field name -> text, in file order.
std::vector<std::map<std::string, std::string>> dbf_records(const std::vector<std::uint8_t>& dbf) {
    std::vector<std::map<std::string, std::string>> out;
    if (dbf.size() < 34) return out;
    const std::uint32_t n = dbf[4] | dbf[5] << 8 | dbf[6] << 16 | static_cast<std::uint32_t>(dbf[7]) << 24;
    const int header_len = dbf[8] | dbf[9] << 8, record_len = dbf[10] | dbf[11] << 8;
    std::vector<std::pair<std::string, int>> fields;
    for (int off = 32; off + 32 <= header_len - 2; off += 32) {
        std::string name(reinterpret_cast<const char*>(&dbf[off]), 11);
        name = trimmed(name.substr(0, name.find('\0')));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fields.emplace_back(name, dbf[off + 16]);
    }
    for (std::uint32_t r = 0; r < n; ++r) {
        std::size_t at = static_cast<std::size_t>(header_len) + r * record_len + 1;
        std::map<std::string, std::string> rec;
        for (const auto& [name, len] : fields) {
            if (at + len > dbf.size()) break;
            rec[name] = trimmed(std::string(dbf.begin() + at, dbf.begin() + at + len));
            at += len;
        }
        out.push_back(rec);
    }
    return out;
}

// The runs of days of one code as the VEMA file writes them ("DDMM"), from
// the plan: the booked days of that kind, a run broken by any other booked
// day.
std::set<std::pair<std::string, std::string>> planned_runs(const std::string& days, char kind) {
    std::set<std::pair<std::string, std::string>> runs;
    auto ddmm = [](int d) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d%02d", d, kMonth);
        return std::string(b);
    };
    int first = 0, last = 0;
    for (int d = 1; d <= static_cast<int>(days.size()); ++d) {
        const char c = days[static_cast<std::size_t>(d - 1)];
        if (c == '-') continue;
        if (c == kind) {
            if (!first) first = d;
            last = d;
        } else if (first) {
            runs.insert({ddmm(first), ddmm(last)});
            first = 0;
        }
    }
    if (first) runs.insert({ddmm(first), ddmm(last)});
    return runs;
}

// The "*f64" lines of a VEMA worker file by kind ("100" leave, "108"
// sickness) as (first day, last day), and every line of the other sections.
struct VemaLines {
    std::map<std::string, std::set<std::pair<std::string, std::string>>> runs;
    std::vector<std::string> other;
};
VemaLines vema_lines(const std::string& text) {
    VemaLines v;
    std::string section;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.empty()) continue;
        if (line[0] == '*') {
            section = line;
            continue;
        }
        std::vector<std::string> f;
        for (std::size_t p = 0, q; p <= line.size(); p = q + 1) {
            q = line.find(',', p);
            if (q == std::string::npos) q = line.size();
            f.push_back(line.substr(p, q - p));
        }
        if (section == "*f64" && f.size() > 4) v.runs[f[4]].insert({f[2], f[3]});
        else v.other.push_back(section + " " + line);
    }
    return v;
}

class DemoMonthTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
};

// The centre pop-up of the period bar, centre c picked.
std::string pick_centre(int c) { return "key s\nwait 300\nclick 450 " + std::to_string(215 + 15 * (c - 1)) + "\nwait 300\n"; }

TEST_F(DemoMonthTest, EveryWorkerOfLastMonthEvaluatesAsTheDemoMeantIt) {
    // Office and workshop are closed in the demo (each worker too): reopened
    // for the evaluation; the plant is open.
    std::string script = "wait 300\n" + testing_support::pick_month(kMonth);
    for (int centre = 1; centre <= 3; ++centre) {
        const bool closed = centre != 3;
        script += pick_centre(centre) + "key u\nwait 500\n";
        if (closed) script += "key z\nwait 200\nkey a\nwait 300\n";
        script += "key enter\nwait 500\n" + testing_support::demo_unlock();
        const std::size_t n = centre_workers(centre).size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) script += "key down\nwait 100\nkey enter\nwait 500\n";
            // V; a closed worker first "CHCETE ZRUSIT UZAVERKU ?"; then
            // "CHCETE VYKONAT UZAVERKU ?"
            script += "key v\nwait 300\n";
            if (closed) script += "key a\nwait 300\n";
            script += "key z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n";
        }
        // "CHCETE UZAVRIT STREDISKO ?", the centre's DBF export, and back.
        script += "key z\nwait 200\nkey a\nwait 300\n";
        script += "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\n";
        script += "key esc\nwait 500\n";
    }
    script += "key alt-x\nwait 500\n";
    const testing_support::RunResult r = run_headless(dir_.path(), script);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const std::vector<demogen::WorkerMonthPlan> plan = demogen::demo_month_plan(demogen::Options{}, kYear, kMonth);
    std::map<int, demogen::WorkerMonthPlan> by_ordinal;
    for (const demogen::WorkerMonthPlan& p : plan) by_ordinal[p.ordinal] = p;

    struct KindSeen {
        int workers = 0, work_days = 0, max_balance = 0;
    };
    std::map<WorkerKind, KindSeen> seen;
    int overtime_workers = 0, workers = 0, marked = 0, operator_cases = 0, leave_days = 0, sick_days = 0, dbf_leave_days = 0;
    std::map<std::string, int> marks_outside;
    for (int centre = 1; centre <= 3; ++centre) {
        SCOPED_TRACE("centre " + std::to_string(centre));
        const std::vector<worker_entry> list = centre_workers(centre);
        char name[64];
        std::snprintf(name, sizeof name, "%04d/%02d/s%02d.DAT", kYear, kMonth, centre);
        const std::vector<std::uint8_t> sx = read_bytes(path(name));
        std::snprintf(name, sizeof name, "%04d/%02d/suma%02d.DAT", kYear, kMonth, centre);
        const std::vector<std::uint8_t> sums = read_bytes(path(name));
        std::snprintf(name, sizeof name, "%04d/%02d/od%02d.DAT", kYear, kMonth, centre);
        const std::vector<std::uint8_t> od = read_bytes(path(name));
        std::snprintf(name, sizeof name, "%04d/%02d/dbf%d.dbf", kYear, kMonth, centre);
        const auto dbf = dbf_records(read_bytes(path(name)));
        ASSERT_EQ(sx.size(), list.size() * static_cast<std::size_t>(kSxBlockSize));
        ASSERT_EQ(od.size(), static_cast<std::size_t>(kWorkedDaysFileSize));
        ASSERT_EQ(dbf.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const demogen::WorkerMonthPlan& p = by_ordinal.at(list[i].ordinal_number);
            SCOPED_TRACE("ordinal " + std::to_string(p.ordinal));
            ++workers;
            // The marks of the records in use.
            int marks = 0;
            for (int k = 0; k < kMonthRecords; ++k) {
                sx_rec rec;
                codec::Reader rd(sx.data() + i * kSxBlockSize + k * kSxRecordSize, kSxRecordSize);
                decode_sx_rec(rd, rec);
                if (rec.day == 0) break;
                EXPECT_EQ(rec.ordinal_raw & 0x7FFF, p.ordinal);
                if (rec.error_mark != ' ') ++marks;
            }
            marked += marks > 0;
            if (p.operator_case != OperatorCase::none) {
                ++operator_cases;
                continue;
            }
            EXPECT_EQ(marks, 0);
            const KindFigures& k = figures_of(p.kind);
            const suma_rec s = sums_record(sums, static_cast<int>(i));
            const int days = od[2 * i] | od[2 * i + 1] << 8;
            EXPECT_EQ(days, p.work_days);
            EXPECT_EQ(s.code_sums[1], p.leave_days);
            EXPECT_EQ(s.code_sums[2], p.sick_days * k.shift_length);
            EXPECT_EQ(s.code_sums[0], p.doctor_minutes);
            EXPECT_EQ(s.code_sums[3], p.work_days * k.lunch_per_day);
            EXPECT_EQ(s.excused, (p.leave_days + p.sick_days) * k.shift_length + p.doctor_minutes);
            const int own_balance = s.balance - s.carried_balance;
            const int slack = k.slack_per_day * p.work_days;
            EXPECT_LE(std::abs(s.worked - (p.work_days * k.shift_length - p.doctor_minutes + p.overtime_minutes)), slack);
            // Within an hour of 0 for a worker without overtime.
            EXPECT_LE(std::abs(own_balance - p.overtime_minutes), p.overtime_minutes ? slack : std::min(60, slack));
            overtime_workers += p.overtime_minutes > 0;
            KindSeen& ks = seen[p.kind];
            ++ks.workers;
            ks.work_days += days;
            if (!p.overtime_minutes) ks.max_balance = std::max(ks.max_balance, std::abs(own_balance));
            leave_days += p.leave_days;
            sick_days += p.sick_days;

            // The DBF record of the worker: days of leave, hours of sickness.
            const std::map<std::string, std::string>& d = dbf[i];
            EXPECT_EQ(d.at("EV_C."), std::to_string(list[i].personal_number));
            EXPECT_EQ(d.at("DOV_H"), std::to_string(p.leave_days));
            EXPECT_EQ(std::stoi(d.at("NEM_H")) * 60 + std::stoi(d.at("NEM_M")), p.sick_days * k.shift_length);
            dbf_leave_days += std::stoi(d.at("DOV_H"));

            // The VEMA file: the runs of leave and sickness, nothing else
            // but a positive balance.
            std::snprintf(name, sizeof name, "%04d/%02d/vema/vm%02d%zu.dat", kYear, kMonth, centre, i + 1);
            const std::vector<std::uint8_t> vb = read_bytes(path(name));
            const VemaLines v = vema_lines(std::string(vb.begin(), vb.end()));
            auto runs_of = [&v](const char* kind) {
                const auto it = v.runs.find(kind);
                return it == v.runs.end() ? std::set<std::pair<std::string, std::string>>{} : it->second;
            };
            EXPECT_EQ(runs_of("100"), planned_runs(p.days, 'L'));
            EXPECT_EQ(runs_of("108"), planned_runs(p.days, 'S'));
            for (const std::string& line : v.other) EXPECT_EQ(line.rfind("*f50 ", 0), 0u) << line;
        }
    }
    // The demo is a month worth looking at: absences enough to see, the
    // operator's cases few.
    EXPECT_EQ(workers, static_cast<int>(plan.size()));
    EXPECT_GE(leave_days, workers / 2);
    EXPECT_GE(sick_days, workers / 10);
    EXPECT_EQ(dbf_leave_days, leave_days);
    EXPECT_GT(overtime_workers, 0);
    for (const KindFigures& k : kKinds) {
        const KindSeen& ks = seen[k.kind];
        EXPECT_GT(ks.workers, 0) << "a kind of the table without workers: " << static_cast<int>(k.kind);
        std::printf("kind %d: %d workers, %.1f worked days each, largest month balance without overtime %d min\n",
                    static_cast<int>(k.kind), ks.workers, ks.workers ? 1.0 * ks.work_days / ks.workers : 0.0,
                    ks.max_balance);
    }
    EXPECT_LE(operator_cases, 4);
    EXPECT_LE(marked, operator_cases);
    std::printf("demo %04d-%02d: %d workers, %d leave days, %d sick days, %d workers marked, %d operator cases\n", kYear,
                kMonth, workers, leave_days, sick_days, marked, operator_cases);
}

}  // namespace
