// The attendance-code listing "kodydv.txt".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "reports/code_list.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

// The fixture fills its own table, not the global code_table. A test that goes through
// tlac_kody_doch() has to copy it there first, while code_list_text() takes it as an argument.
class CodeList : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Each entry gets the same plain values, numbered from 1, so only the fields set below
        // differ from row to row. Entries from index 2 on keep an empty name and full name.
        for (int i = 0; i < kCodeCount; ++i) {
            code_entry& e = table[i];
            e = code_entry{};
            e.number = static_cast<std::int16_t>(i + 1);
            e.kind = 'O';
            e.repeat = '-';
            e.excuse_class = 'Z';
        }
        std::strcpy(table[0].name, "Prichod");
        std::strcpy(table[0].full_name, "Prichod do prace");
        table[0].kind = 'P';
        std::strcpy(table[1].name, "Dovolena12");       // 10 characters
        std::strcpy(table[1].full_name, "Dovolena na zotavenou 123");  // 25 characters
        table[1].repeat = 'R';
    }
    // Turned into a string so that substr, back and the comparisons below work on the listing's
    // bytes.
    std::string text() {
        std::vector<std::uint8_t> b = code_list_text(table);
        return std::string(b.begin(), b.end());
    }
    code_entry table[kCodeCount];
};

// The size adds up from fixed parts: a 273-byte head, 24 lines of 75 bytes, a second head 5 bytes
// longer (278) for " - PC", 24 more lines, and one form feed: 273 + 1800 + 278 + 1800 + 1 = 4152.
// A change of any column width moves every offset used here.
TEST_F(CodeList, BlocksAndLinesAsListed) {
    const std::string t = text();
    EXPECT_EQ(t.size(), 4152u);
    const std::string head = "\r\nSEZNAM KODU DOCHAZKY\r\n" + std::string(81, '=') + "\r\n" +
                             "Kod.    Nazev           Plny nazev                       TYP  REPETE  OMLUVENO   \r\n" +
                             std::string(81, '-') + "\r\n";
    EXPECT_EQ(head.size(), 273u);
    EXPECT_EQ(t.substr(0, 273), head);
    struct Line {
        std::size_t at;
        std::string want;
    } lines[] = {
        {273, "   1 .  Prichod      Prichod do prace          " + std::string(11, ' ') + "P      -      Z\r\n"},
        // A name that fills its column gets no filling blanks.
        {273 + 75, "   2 .  Dovolena12   Dovolena na zotavenou 123 " + std::string(11, ' ') + "O      R      Z\r\n"},
        // An empty name and full name: blanks in their columns.
        {273 + 150, "   3 .  " + std::string(11, ' ') + "  " + std::string(26, ' ') + std::string(11, ' ') +
                        "O      -      Z\r\n"},
    };
    for (const Line& l : lines) EXPECT_EQ(t.substr(l.at, l.want.size()), l.want);
    // The second block starts right after the first 24 lines, at 273 + 1800 = 2073, and its own
    // first line is code 25.
    const std::size_t pc = 273 + 24 * 75;
    EXPECT_EQ(t.substr(pc, 29), "\r\nSEZNAM KODU DOCHAZKY - PC\r\n");
    EXPECT_EQ(t.substr(pc + 278, 8), "  25 .  ");
    EXPECT_EQ(t.back(), '\f');
    EXPECT_EQ(t.substr(t.size() - 3), "\r\n\f");
}

TEST_F(CodeList, WrittenFromTheCodeTableWithItsNotices) {
    // tlac_kody_doch() takes no table and lists the global one.
    std::memcpy(code_table, table, sizeof table);
    tlac_kody_doch();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(testing_support::read_bytes(path("kodydv.txt")), code_list_text(table));
    EXPECT_EQ(note_text1, "Tisk do souboru je ukoncena !");
    EXPECT_EQ(note_text3, "  Za 2 vteriny pokracuji !!!");
    EXPECT_EQ(note_title, "tlac_kody_doch()");
}

TEST_F(CodeList, AFullDiskKeepsThePreviousListingAndSaysSoForTwoSeconds) {
    std::memcpy(code_table, table, sizeof table);
    // An earlier listing with content unlike the new one shows whether a failed run touched it.
    testing_support::write_bytes(path("kodydv.txt"), {'o', 'l', 'd'});
    struct Case {
        const char* name;
        // The limit of 1000 bytes ends the write inside the 4152-byte listing; the second fault
        // refuses the rename that puts the new file in place.
        void (*fault)();
    } cases[] = {{"cut short", [] { plat::fault_limit_bytes(1000); }},
                 {"not put in place", [] { plat::fault_fail_renames(true); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        plat::fault_reset();
        c.fault();
        tlac_kody_doch();
        // Reset before the ASSERT, which leaves the test at once when it fails and would otherwise
        // carry the fault into later tests.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "Chyba zapisu do souboru.");
        EXPECT_EQ(boxes[0].text2, "MALO MISTA NA DISKU ");
        EXPECT_EQ(boxes[0].text3, "  Rusim funkci tisku !!!");
        EXPECT_EQ(boxes[0].func, "TLACZ173");
        EXPECT_EQ(boxes[0].seconds, 2);
        EXPECT_EQ(testing_support::read_bytes(path("kodydv.txt")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    }
}

}  // namespace
