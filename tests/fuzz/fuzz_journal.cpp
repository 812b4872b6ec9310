// The journal of a change in progress, as the start-up reads it. Only its
// decoding is fuzzed: applying a made-up journal would write wherever its
// paths point.
#include "fuzz_support.h"
#include "platform/journal.h"

namespace {
std::vector<std::uint8_t> seed() {
    plat::JournalEntry in_place;
    in_place.path = "2026\\10\\mz102026.dat";
    in_place.offset = 18;
    in_place.data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    in_place.new_length = 27;
    in_place.undo_data = {9, 8, 7};
    in_place.undo_length = 18;
    in_place.base_length = 18;
    in_place.keeps_growth = true;
    plat::JournalEntry whole;
    whole.path = "2026\\11\\mz112026.dat";
    whole.whole = true;
    whole.data = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    whole.base_length = -1;
    return plat::encode_journal({in_place, whole});
}
}  // namespace

FUZZ_LOADER(nullptr, &seed) {
    std::vector<plat::JournalEntry> entries;
    (void)plat::decode_journal(fuzz::input(), entries);
}
