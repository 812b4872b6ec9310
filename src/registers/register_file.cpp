/*
 * Loads a register through the caller's path, rules and decoder. A missing file silently gets the
 * defaults; an unreadable or rejected one shows an error box, with defaults only if the rules ask.
 * The decoder fills the table itself, so its partial results otherwise stay.
 */
#include "registers/register_file.h"

#include "platform/dosfs.h"
#include "ui/messages.h"

namespace {

bool read_register_bytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    if (limit == 0) return plat::read_whole_file(path, bytes);
    const int h = plat::file_open(path, plat::OpenMode::read);
    if (h < 0) return false;
    bytes.assign(limit, 0);
    const int got = plat::file_read(h, bytes.data(), static_cast<int>(limit));
    plat::file_close(h);
    // Shrinks the buffer to the bytes actually read, so the decoder can notice a short file.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return true;
}

}  // namespace

std::int16_t load_register_file(const std::string& path, const register_file_rules& rules,
                                const register_decoder& decode) {
    if (path.empty() || !plat::file_exists(path)) {
        rules.defaults();
        return -1;
    }
    std::vector<std::uint8_t> bytes;
    if (!read_register_bytes(path, rules.read_limit, bytes)) {
        report_error(rules.title, rules.unreadable.text2, rules.unreadable.text3, rules.unreadable.func);
        if (rules.defaults_after_box) rules.defaults();
        return -1;
    }
    // The decoder may replace this code to report a more exact place of damage.
    const char* func = rules.damaged.func;
    if (!decode(bytes, func)) {
        report_error(rules.title, rules.damaged.text2, rules.damaged.text3, func);
        if (rules.defaults_after_box) rules.defaults();
        return -1;
    }
    return 1;
}
