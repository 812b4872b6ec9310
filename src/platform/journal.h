// Changes that must reach several places of the disk together, or a place
// that may not be left half written.
//
// The intended change goes first, whole and flushed, into the journal file of
// the program directory ("zurnal.dat", through the durable replace, so it is
// either there whole or not at all); only then are the places written. When
// the program is stopped at any instant in between (a kill, a power cut), the
// next start finds the journal and writes every place again from it: writing
// the same bytes again is harmless, so a start stopped during that is simply
// followed by another. Without the journal on the disk nothing of the change
// was written yet. So each place always ends with its whole old content or
// its whole new content, and related places end alike.
//
// Each place also records what it held when the change began (its length and
// the checksum of the bytes the change rewrites), and the start after an
// interruption writes only a place that still holds that, or the change's
// first part where a write was cut: a place changed since is reported and
// left as it is. A place that others append to (the passage file, which the
// terminals' side fills while the program is down) keeps whatever arrived
// behind what the change began from or made.
//
// Only places of the program's own month files are journaled; a journal that
// names any other place (a path outside the program directory, one that
// climbs with "..", a name of no such file, a place beyond its file's end) is
// not one this program wrote: it is set aside unapplied and reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace plat {

// The journal file, in the program directory.
extern const char* const kJournalFile;
// Where a journal that is not applied is set aside, for the one who looks
// into what happened.
extern const char* const kSetAsideJournalFile;

// base_length of a place that apply_journaled is to measure itself.
inline constexpr std::int32_t kUnmeasured = -2;

// One place. In place (whole false): data is written at offset of the file
// (a program path), and when new_length is not negative the file is then cut
// to that length; when undo_length is not negative the place can also be put
// back (undo_data at offset, then the length undo_length). Whole: data is the
// file's whole new content and goes in through the durable replace with the
// attribute attr, so the file never holds a mix even while it is written.
struct JournalEntry {
    std::string path;
    bool whole = false;
    int attr = 0;
    std::int32_t offset = 0;
    std::vector<std::uint8_t> data;
    std::int32_t new_length = -1;
    std::vector<std::uint8_t> undo_data;
    std::int32_t undo_length = -1;
    // What the place held when the change began: the file's length (-1 for a
    // missing file) and the checksum of the bytes the change rewrites (whole:
    // the whole file; in place: from offset to the old end, no further than
    // data reaches unless the file is cut). kUnmeasured: apply_journaled
    // measures the place as it finds it; a caller that read the place earlier
    // gives what it read, so that what arrived since is kept or noticed.
    std::int32_t base_length = kUnmeasured;
    std::uint32_t base_crc = 0;
    // The file grows at its end by others: what is found behind what the
    // change began from (or behind what it wrote) is kept behind its content.
    bool keeps_growth = false;
};

// The checksum of base_crc.
std::uint32_t place_checksum(const std::uint8_t* data, std::size_t n);

// What the last recover_journal or apply_journaled could not do, for the
// operator's box: a journal set aside (not the program's), a place that
// changed since its change began (left as it is), a place that cannot be
// written (the journal stays and is tried again), and a change held up by
// such a journal because it touches the same place. place is the place's
// program path ("" for a journal set aside), why what its write met.
enum class JournalProblemKind { set_aside, changed_since, cannot_complete, held_up };
struct JournalProblem {
    JournalProblemKind kind;
    std::string place;
    FileError why = FileError::none;
};
const std::vector<JournalProblem>& journal_problems();
void clear_journal_problems();

// The journal's bytes of one change and back (false for a journal that is
// short, damaged, of another kind or naming a place that is not the
// program's; the entries of every change it holds, in order).
std::vector<std::uint8_t> encode_journal(const std::vector<JournalEntry>& entries);
bool decode_journal(const std::vector<std::uint8_t>& bytes, std::vector<JournalEntry>& entries);

// Writes each place (created when missing), then flushes each file once;
// true when every place was written whole.
bool apply_entries(const std::vector<JournalEntry>& entries);

// The whole change: a journal left by an earlier run is finished first; then
// the journal is written and flushed, the places are written and the journal
// is removed. When the journal itself cannot be written nothing has changed
// and false is returned. An earlier change that still cannot be completed
// stays in the journal beside this one; it holds this one up (false, nothing
// written, a held_up problem naming its place) only when both touch the same
// place. When a place cannot be written the places are put
// back by their undo data (in reverse order) and the journal removed, so the
// files are as before and false is returned; a place without undo data, or
// an undo that fails too, leaves the journal for the next start, which
// completes the change.
bool apply_journaled(const std::vector<JournalEntry>& entries);
// The same; failed is then the index of the place that could not be written
// (0 when the journal itself could not be).
bool apply_journaled(const std::vector<JournalEntry>& entries, std::size_t& failed);

// At start (and before each new change): a journal left on the disk is
// applied and removed. 1 when there was none, 2 when it was applied, -1 when
// it could not be applied (it stays for the next try). A damaged journal,
// which no change has followed yet, is removed. A journal that is not the
// program's and a change whose place changed since are set aside unapplied
// (1; journal_problems tells them).
int recover_journal();

}  // namespace plat
