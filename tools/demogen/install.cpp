// The install step of a user's own program directory: the icons and logos
// and the lock settings, added where missing, through the program's own file
// layer (the same case-blind names and the same durable replace).
#include "demogen/install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "demogen/demo_values.h"
#include "demogen/icons.h"
#include "platform/dosfs.h"
#include "ui/password.h"

namespace demogen {

namespace {

// Works inside the program directory, as the program itself does, and goes
// back where it was whatever happens.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir) {
        char buf[PATH_MAX];
        if (::getcwd(buf, sizeof buf)) old_ = buf;
        entered_ = !old_.empty() && ::chdir(dir.c_str()) == 0;
    }
    ~InDirectory() {
        if (entered_) (void)::chdir(old_.c_str());
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    bool entered() const { return entered_; }

private:
    std::string old_;
    bool entered_ = false;
};

struct PendingFile {
    std::string path;  // DOS form, from the program directory
    std::vector<std::uint8_t> bytes;
    int attr;
    std::string said;  // what the operator is told once it is written
};

std::vector<std::uint8_t> zamek_bytes(float master_code, float default_password) {
    const auto a = encode_zamek_file({master_code, default_password});
    return {a.begin(), a.end()};
}

}  // namespace

bool valid_master_code(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return text != "000000";
}

int install_program_directory(const std::string& dir, const std::string& master_code, std::FILE* out,
                              std::FILE* err) {
    const bool code_given = !master_code.empty();
    if (code_given && !valid_master_code(master_code)) {
        std::fprintf(err, "dochazka_demo: the master code must be six digits (not 000000): %s\n", master_code.c_str());
        return kInstallBadRequest;
    }
    struct stat st;
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0) {
        std::fprintf(err, "dochazka_demo: no program directory %s\n", dir.c_str());
        return kInstallBadRequest;
    }
    if (!S_ISDIR(st.st_mode)) {
        std::fprintf(err, "dochazka_demo: %s is not a directory\n", dir.c_str());
        return kInstallBadRequest;
    }
    std::vector<IconSource> icons;
    try {
        icons = load_icon_sources();
    } catch (const std::exception& e) {
        std::fprintf(err, "dochazka_demo: %s\n", e.what());
        return kInstallFailed;
    }
    InDirectory in(dir);
    if (!in.entered()) {
        std::fprintf(err, "dochazka_demo: cannot enter %s\n", dir.c_str());
        return kInstallBadRequest;
    }

    // Everything is worked out first, so that a directory the step cannot
    // use gets nothing at all.
    const bool make_ico = !plat::directory_exists("ico");
    if (make_ico && plat::file_exists("ico")) {
        std::fprintf(err, "dochazka_demo: %s/%s is a file, where the icons' folder belongs\n", dir.c_str(),
                     plat::host_path("ico").c_str());
        return kInstallBadRequest;
    }
    std::vector<PendingFile> pending;
    for (const IconSource& src : icons) {
        std::vector<std::string> names{src.name};
        if (!src.pressed.empty()) names.push_back(src.pressed);
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string path = "ico\\" + icon_file_name(names[k]);
            // An icon that is there already, in whatever spelling, is the
            // user's and stays.
            if (plat::file_exists(path)) continue;
            pending.push_back({path, icon_file_bytes(src, k == 1), plat::ATTR_NORMAL, "added"});
        }
    }

    int status = kInstallDone;
    const float code = static_cast<float>(code_given ? std::stol(master_code) : kDefaultMasterCode);
    if (!plat::file_exists(kLockSettingsFile)) {
        // A fresh lock: the master code stands for the stored password too
        // until the operator sets one ("Heslo"), so no other code opens it.
        pending.push_back({kLockSettingsFile, zamek_bytes(code, code), plat::ATTR_HIDDEN,
                           code_given ? "added (the lock settings, with the master code given)"
                                      : "added (the lock settings, with the default master code)"});
    } else {
        std::vector<std::uint8_t> old;
        if (!plat::read_whole_file(kLockSettingsFile, old)) {
            std::fprintf(err, "dochazka_demo: cannot read %s/%s\n", dir.c_str(), plat::host_path(kLockSettingsFile).c_str());
            return kInstallFailed;
        }
        lock_settings held;
        if (!decode_zamek_file(old, held)) {
            if (code_given) {
                pending.push_back({kLockSettingsFile, zamek_bytes(code, code), plat::ATTR_HIDDEN,
                                   "written anew (it was cut short; the master code given)"});
            } else {
                // The lock cannot read it, and nothing in it is worth keeping
                // over the operator's head: the operator decides.
                std::fprintf(err,
                             "dochazka_demo: %s/%s is cut short (%zu of %d bytes): the lock cannot read it; "
                             "give a master code to write it anew\n",
                             dir.c_str(), plat::host_path(kLockSettingsFile).c_str(), old.size(), kLockSettingsFileSize);
                status = kInstallFailed;
            }
        } else if (code_given) {
            // The master code changes; whatever follows the two codes stays.
            // A default password of its own stays too, but one that is the
            // old master code (as a fresh lock has it) follows the new code:
            // else the old code would still open the lock until a password
            // is set.
            std::vector<std::uint8_t> now = old;
            const float password = held.default_password == held.master_code ? code : held.default_password;
            const auto fresh = zamek_bytes(code, password);
            std::memcpy(now.data(), fresh.data(), fresh.size());
            if (now != old) pending.push_back({kLockSettingsFile, now, plat::ATTR_HIDDEN, "master code set"});
        }
    }

    // A password file that still holds the published code (the demo's, or a
    // password set back to it) would keep that code opening the lock on a
    // directory given a master code of its own: it takes the new code.
    if (code_given && code != static_cast<float>(kDefaultMasterCode) && plat::file_exists(kPasswordFile)) {
        std::vector<std::uint8_t> old;
        if (!plat::read_whole_file(kPasswordFile, old)) {
            std::fprintf(err, "dochazka_demo: cannot read %s/%s\n", dir.c_str(), plat::host_path(kPasswordFile).c_str());
            return kInstallFailed;
        }
        const auto published = encode_confgv_file(static_cast<float>(kDefaultMasterCode));
        if (old.size() >= published.size() && std::equal(published.begin(), published.end(), old.begin())) {
            const auto fresh = encode_confgv_file(code);
            std::vector<std::uint8_t> now = old;
            std::memcpy(now.data(), fresh.data(), fresh.size());
            pending.push_back({kPasswordFile, now, plat::ATTR_HIDDEN,
                               "the published password replaced by the master code given"});
        }
    }

    if (make_ico) {
        if (plat::make_directory("ico") != 0) {
            std::fprintf(err, "dochazka_demo: cannot make %s/ico\n", dir.c_str());
            return kInstallFailed;
        }
        std::fprintf(out, "%s: added\n", plat::host_path("ico").c_str());
    }
    for (const PendingFile& f : pending) {
        if (plat::replace_file(f.path, f.bytes, f.attr) != 1) {
            std::fprintf(err, "dochazka_demo: cannot write %s/%s\n", dir.c_str(), plat::host_path(f.path).c_str());
            return kInstallFailed;
        }
        std::fprintf(out, "%s: %s\n", plat::host_path(f.path).c_str(), f.said.c_str());
    }
    if (!make_ico && pending.empty()) std::fprintf(out, "nothing to add\n");
    return status;
}

}  // namespace demogen
