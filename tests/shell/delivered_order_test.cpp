// One month's passage file delivered in different orders, through the built
// program, headless: whatever the order (a worker's passages of the same
// minute staying in the order they were entered), the month comes out as the
// same month sorted by time. The first worker of the office is evaluated and
// closed (his sums record and block saved), then the whole centre's
// worksheets, its DBF file and its VEMA files are made; each of them is byte
// for byte the sorted month's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "demogen/gen_workers.h"
#include "month/passages.h"
#include "registers/workers.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::run_headless;
using testing_support::write_bytes;

using Tree = std::map<std::string, std::vector<std::uint8_t>>;

Tree tree_of(const std::string& dir) {
    Tree t;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) t[fs::relative(e.path(), dir).string()] = read_bytes(e.path().string());
    return t;
}

// The directory exactly as the tree holds it.
void restore(const std::string& dir, const Tree& t) {
    std::vector<fs::path> extra;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && !t.count(fs::relative(e.path(), dir).string())) extra.push_back(e.path());
    for (const fs::path& p : extra) fs::remove(p);
    for (const auto& [rel, bytes] : t) write_bytes(dir + "/" + rel, bytes);
}

std::vector<mz_entry> by_time(std::vector<mz_entry> v) {
    std::stable_sort(v.begin(), v.end(), [](const mz_entry& a, const mz_entry& b) {
        return std::make_tuple(a.year, a.month, a.day, a.hour, a.minute) <
               std::make_tuple(b.year, b.month, b.day, b.hour, b.minute);
    });
    return v;
}

// A worker's passages of the same minute in a file of another order put back
// in the order the sorted month has them, which is the order they were
// entered in (a sick day entered on the PC: the arrival, then the departure
// at its minute). A station's download keeps that order; the builder, like
// the sort of the passage file, keeps the file order of passages of the same
// time.
std::vector<mz_entry> ties_as_entered(std::vector<mz_entry> file, const std::vector<mz_entry>& sorted) {
    auto key = [](const mz_entry& e) {
        return std::make_tuple(e.ordinal_number, e.year, e.month, e.day, e.hour, e.minute);
    };
    std::map<decltype(key(sorted[0])), std::vector<mz_entry>> entered;
    for (const mz_entry& e : sorted) entered[key(e)].push_back(e);
    std::map<decltype(key(sorted[0])), std::size_t> next;
    for (mz_entry& e : file) {
        const auto k = key(e);
        e = entered.at(k)[next[k]++];
    }
    return file;
}

// The lines of a text, sorted (the VEMA centre file joins the workers' files
// in the order the directory search gives them).
std::vector<std::string> sorted_lines(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> out;
    std::string line;
    for (std::uint8_t b : bytes) {
        line += static_cast<char>(b);
        if (b == '\n') out.push_back(std::move(line)), line.clear();
    }
    if (!line.empty()) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

class DeliveredOrder : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
};

TEST_F(DeliveredOrder, EveryOrderOfTheMonthGivesTheSortedMonthsOutputs) {
    const std::string unlock = testing_support::demo_unlock();
    const std::string script = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n" + unlock +
                               // the first worker evaluated and closed
                               "key v\nwait 300\nkey z\nwait 200\nkey a\nwait 300\nkey esc\nwait 500\n"
                               // the centre's worksheets into ts1.txt
                               "key t\nwait 300\nclick 372 277\nwait 300\nkey s\nwait 1000\n"
                               // the DBF file, its end box closed, then the VEMA files
                               "key d\nwait 300\nkey d\nwait 300\nkey s\nwait 1000\nkey space\nwait 300\n"
                               "key d\nwait 300\nkey v\nwait 1000\n";

    // December as the demo delivers it (one station after another), with the
    // office's passages of the last days of November among them.
    const std::vector<mz_entry> december = decode_mz_records(read_bytes(path("2026/12/mz122026.dat")));
    std::vector<int> office;
    for (const worker_entry& e : demogen::demo_workers(12345))
        if (e.ordinal_number != 0 && e.centre == 1) office.push_back(e.ordinal_number);
    std::vector<mz_entry> november;
    for (const mz_entry& e : decode_mz_records(read_bytes(path("2026/11/mz112026.dat"))))
        if (e.day >= 29 && std::count(office.begin(), office.end(), e.ordinal_number)) november.push_back(e);
    ASSERT_FALSE(november.empty());
    std::vector<mz_entry> delivered = december;
    for (std::size_t k = 0; k < november.size(); ++k)
        delivered.insert(delivered.begin() + static_cast<long>((k * 7919) % delivered.size()), november[k]);
    const std::vector<mz_entry> sorted = by_time(delivered);
    ASSERT_NE(encode_mz_records(sorted), encode_mz_records(delivered));

    std::vector<mz_entry> by_station = sorted;
    std::stable_sort(by_station.begin(), by_station.end(),
                     [](const mz_entry& a, const mz_entry& b) { return a.station < b.station; });
    std::vector<mz_entry> shuffled = sorted;
    std::mt19937 rng(1226);
    for (std::size_t i = shuffled.size() - 1; i > 0; --i)
        std::swap(shuffled[i], shuffled[std::uniform_int_distribution<std::size_t>(0, i)(rng)]);
    std::vector<mz_entry> november_behind = december;  // as a sort leaves them without November's file
    november_behind.insert(november_behind.end(), november.begin(), november.end());
    const struct {
        const char* order;
        std::vector<mz_entry> file;
    } orders[] = {
        {"as delivered", delivered},
        {"by station download", by_station},
        {"reversed", ties_as_entered(std::vector<mz_entry>(sorted.rbegin(), sorted.rend()), sorted)},
        {"shuffled", ties_as_entered(shuffled, sorted)},
        {"November at the end", november_behind},
    };

    const Tree demo = tree_of(dir_.path());
    // What a run leaves of the month: the saved sums and block, the sheets,
    // the DBF file and the VEMA files.
    auto outputs = [&](const std::vector<mz_entry>& file) {
        restore(dir_.path(), demo);
        write_bytes(path("2026/12/mz122026.dat"), encode_mz_records(file));
        const testing_support::RunResult r = run_headless(dir_.path(), script);
        EXPECT_EQ(r.exit_code, 3) << r.err;
        Tree out;
        for (const char* name : {"suma01.DAT", "od01.DAT", "s01.DAT", "ts1.txt", "dbf1.dbf"})
            out[name] = read_bytes(path(std::string("2026/12/") + name));
        for (const auto& e : fs::directory_iterator(path("2026/12/vema")))
            out["vema/" + e.path().filename().string()] = read_bytes(e.path().string());
        std::vector<std::uint8_t> joined;
        for (const std::string& line : sorted_lines(read_bytes(path("2026/12/vema01.csv"))))
            joined.insert(joined.end(), line.begin(), line.end());
        out["vema01.csv, its lines"] = joined;
        return out;
    };
    const Tree want = outputs(sorted);
    for (const char* name : {"suma01.DAT", "ts1.txt", "dbf1.dbf", "vema/vm011.dat", "vema01.csv, its lines"})
        ASSERT_FALSE(want.at(name).empty()) << name;
    ASSERT_EQ(want.size(), 6u + office.size());  // a VEMA file for every worker of the office
    for (const auto& c : orders) {
        SCOPED_TRACE(c.order);
        const Tree got = outputs(c.file);
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [name, bytes] : want) EXPECT_TRUE(got.at(name) == bytes) << name << " differs";
        // The passage file stays as delivered.
        EXPECT_EQ(read_bytes(path("2026/12/mz122026.dat")), encode_mz_records(c.file));
    }
}

}  // namespace
