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
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The journal file, in the program directory.
extern const char* const kJournalFile;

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
};

// The journal's bytes and back (false for a journal that is short, damaged
// or of another kind).
std::vector<std::uint8_t> encode_journal(const std::vector<JournalEntry>& entries);
bool decode_journal(const std::vector<std::uint8_t>& bytes, std::vector<JournalEntry>& entries);

// Writes each place (created when missing), then flushes each file once;
// true when every place was written whole.
bool apply_entries(const std::vector<JournalEntry>& entries);

// The whole change: a journal left by an earlier run is finished first; then
// the journal is written and flushed, the places are written and the journal
// is removed. When the journal itself cannot be written nothing has changed
// and false is returned. When a place cannot be written the places are put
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
// which no change has followed yet, is removed.
int recover_journal();

}  // namespace plat
