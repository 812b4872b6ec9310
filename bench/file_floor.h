// The floor the benches hold the program's file work against: a file read
// whole and as many bytes written into a new one with the platform's calls.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfs.h"

namespace bench_floor {

// Reads `in` whole into buf.
inline void read_whole(const std::string& in, std::vector<std::uint8_t>& buf) {
    int h = plat::file_open(in, plat::OpenMode::read);
    long n = plat::file_length(h);
    buf.resize(static_cast<std::size_t>(std::max(n, 0L)));
    if (n > 0) plat::file_read(h, buf.data(), static_cast<int>(n));
    plat::file_close(h);
}

// Reads `in` whole into buf and writes `out_bytes` bytes of it into the new
// file `out` in pieces of 64 KiB, flushed (when flush) like every durable
// write, and closes it. The caller deletes `out`.
inline void read_and_write(const std::string& in, long out_bytes, const std::string& out, bool flush,
                           std::vector<std::uint8_t>& buf) {
    int h = plat::file_open(in, plat::OpenMode::read);
    long n = plat::file_length(h);
    buf.resize(static_cast<std::size_t>(std::max(n, out_bytes)));
    plat::file_read(h, buf.data(), static_cast<int>(n));
    plat::file_close(h);
    int o = plat::file_create(out, plat::ATTR_NORMAL);
    for (long done = 0; done < out_bytes;) {
        int piece = static_cast<int>(std::min<long>(64 * 1024, out_bytes - done));
        plat::file_write(o, buf.data() + done, piece);
        done += piece;
    }
    if (flush) plat::file_flush(o);
    plat::file_close(o);
}

}  // namespace bench_floor
