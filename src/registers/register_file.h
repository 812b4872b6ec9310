// How the program reads a register file: one shape for every register.
//
// A file that is not there (or no path: no month is selected) gives the
// defaults without a word; a file that cannot be read shows one box, a file
// whose records fall short another. Each register names its boxes' lines and
// decides whether the defaults replace the table after a box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The lines of an error box under its title, and the place it names.
struct register_box {
    const char* text2;
    const char* text3;
    const char* func;
};

struct register_file_rules {
    const char* title;           // the first line of both boxes
    register_box unreadable;     // the file is there but cannot be read
    register_box damaged;        // decode found the records short
    std::function<void()> defaults;
    bool defaults_after_box = true;  // false: the table keeps what it held
    // 0: the whole file is read, and a read that comes back short is a file
    // that cannot be read. Otherwise at most this many bytes: only an open
    // that fails is, and a short read is left to decode.
    std::size_t read_limit = 0;
};

// decode takes the bytes read and answers whether they held every record;
// it may name another place for the damaged box. 1 when the file was read
// whole, -1 otherwise.
using register_decoder = std::function<bool(const std::vector<std::uint8_t>& bytes, const char*& damaged_func)>;
std::int16_t load_register_file(const std::string& path, const register_file_rules& rules,
                                const register_decoder& decode);
