#include "platform/dosfs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/codec.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"

using namespace plat;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

// Adds nothing to the base fixture; it gives the suite its name, and path() from the base turns a
// file name into one the raw byte helpers can read.
class DosFs : public ProgramDirTest {};

TEST_F(DosFs, BackslashAndCaseResolveToOneFile) {
    ASSERT_EQ(make_directory("2026"), 0);
    ASSERT_EQ(make_directory("2026\\12"), 0);
    // Created in capitals and looked up in small letters below, so the test depends on the lookup
    // ignoring case even where the host's file system does not.
    int h = file_create("2026\\12\\MZ122026.DAT", ATTR_NORMAL);
    ASSERT_GE(h, 0);
    ASSERT_EQ(file_write(h, "abc", 3), 3);
    file_close(h);
    EXPECT_TRUE(file_exists("2026\\12\\mz122026.dat"));
    // The host form has forward slashes and the spelling found on the disk, not the spelling asked
    // for.
    EXPECT_EQ(host_path("2026\\12\\mz122026.dat"), "2026/12/MZ122026.DAT");
    // Rewriting under another spelling keeps the name on disk.
    h = file_create("2026/12/mz122026.dat", ATTR_NORMAL);
    file_close(h);
    auto list = find_files("2026\\12\\*.*", ATTR_HIDDEN);
    // A second entry here would mean that the other spelling had made a file of its own.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "MZ122026.DAT");
}

// A directory found once is not looked for again, yet every path still
// reaches what the disk holds now: after the directory is renamed (by the
// program or behind its back), in another program directory, and for a
// file that is only there in another spelling.
TEST_F(DosFs, DirectoriesFoundOnceStillFollowTheDisk) {
    ASSERT_EQ(make_directory("Data"), 0);
    ASSERT_EQ(make_directory("Data\\Sub"), 0);
    testing_support::write_bytes(path("Data/Sub/f.txt"), {1});
    testing_support::write_bytes(path("Data/Sub/G.TXT"), {2});
    EXPECT_EQ(host_path("data\\sub\\f.txt"), "Data/Sub/f.txt");
    EXPECT_EQ(host_path("data\\sub\\g.txt"), "Data/Sub/G.TXT");
    ASSERT_EQ(::rename(path("Data").c_str(), path("DATA").c_str()), 0);
    EXPECT_EQ(host_path("data\\sub\\f.txt"), "DATA/Sub/f.txt");
    ASSERT_EQ(::rename(path("DATA/Sub").c_str(), path("DATA/sub2").c_str()), 0);
    ASSERT_EQ(::mkdir(path("DATA/SUB").c_str(), 0755), 0);
    testing_support::write_bytes(path("DATA/SUB/f.txt"), {3});
    EXPECT_EQ(host_path("data\\sub\\f.txt"), "DATA/SUB/f.txt");
    EXPECT_EQ(host_path("data\\sub\\new.txt"), "DATA/SUB/new.txt");
    // The same program path in another program directory.
    const std::string other = path("other");
    ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((other + "/data").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((other + "/data/sub").c_str(), 0755), 0);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(other.c_str()), 0);
    testing_support::write_bytes("data/sub/f.txt", {4});
    EXPECT_EQ(host_path("data\\sub\\f.txt"), "data/sub/f.txt");
    ASSERT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(host_path("data\\sub\\f.txt"), "DATA/SUB/f.txt");
}

TEST_F(DosFs, HiddenFilesListedOnlyWhenAsked) {
    file_close(file_create("GLOBAL.DAT", ATTR_HIDDEN));
    file_close(file_create("PRACOV.DAT", ATTR_NORMAL));
    make_directory("2026");
    auto normal = find_files("*.*", ATTR_NORMAL);
    auto all = find_files("*.*", ATTR_HIDDEN | ATTR_DIRECTORY);
    // Where the host cannot store the hidden attribute, GLOBAL.DAT counts as a normal file. The
    // plain listing then holds both files instead of PRACOV.DAT alone; the directory is in neither
    // count.
    bool xattrs = file_attributes("GLOBAL.DAT") & ATTR_HIDDEN;
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(normal.size(), xattrs ? 1u : 2u);
    // Existence ignores the hidden attribute, but a directory does not count as a file.
    EXPECT_TRUE(file_exists("global.dat"));
    EXPECT_FALSE(file_exists("2026"));
    EXPECT_TRUE(directory_exists("2026"));
}

TEST_F(DosFs, ReplaceKeepsOldFileWhenAWriteFails) {
    // Without extended attributes no file is ever hidden.
    file_close(file_create("PROBE.DAT", ATTR_HIDDEN));
    const bool xattrs = file_attributes("PROBE.DAT") & ATTR_HIDDEN;
    file_delete("PROBE.DAT");
    auto hidden = [&](const char* name) { return xattrs && (file_attributes(name) & ATTR_HIDDEN) != 0; };

    ASSERT_EQ(replace_file("DATA.DAT", {1, 2, 3, 4}, ATTR_HIDDEN), 1);
    EXPECT_EQ(hidden("DATA.DAT"), xattrs);
    fault_fail_nth_write(1);
    EXPECT_EQ(replace_file("data.dat", {9, 9, 9, 9, 9, 9}, ATTR_HIDDEN), -1);
    EXPECT_EQ(testing_support::read_bytes(path("DATA.DAT")), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(find_files("*.*", ATTR_HIDDEN).size(), 1u) << "no temporary left behind";
    fault_reset();
    fault_fail_renames(true);
    EXPECT_EQ(replace_file("DATA.DAT", {7}, ATTR_NORMAL), -1);
    EXPECT_EQ(testing_support::read_bytes(path("DATA.DAT")).size(), 4u);
    EXPECT_EQ(hidden("DATA.DAT"), xattrs) << "the failed replace kept the old file as it was";
    fault_reset();
    // A flush that fails: the new bytes may never reach the disk, so the
    // temporary does not take the file's place and the failure is reported.
    fault_fail_nth_flush(1);
    EXPECT_EQ(replace_file("DATA.DAT", {8, 8}, ATTR_HIDDEN), -1);
    EXPECT_EQ(last_file_error(), FileError::other);
    EXPECT_EQ(testing_support::read_bytes(path("DATA.DAT")), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(find_files("*.*", ATTR_HIDDEN).size(), 1u) << "no temporary left behind";
    fault_reset();

    // The new file carries the attribute it is written with, whatever the
    // old one had: the program's own files stay hidden across every rewrite.
    ASSERT_EQ(replace_file("DATA.DAT", {5}, ATTR_NORMAL), 1);
    EXPECT_FALSE(hidden("DATA.DAT"));
    ASSERT_EQ(replace_file("DATA.DAT", {6}, ATTR_HIDDEN), 1);
    EXPECT_EQ(hidden("DATA.DAT"), xattrs);
    EXPECT_EQ(testing_support::read_bytes(path("DATA.DAT")), (std::vector<std::uint8_t>{6}));
}

// A file rebuilt on every use is not forced to the disk, but still replaces
// the old one only when it was written whole.
TEST_F(DosFs, RebuiltFileReplacesOnlyWhenWhole) {
    ASSERT_EQ(replace_file("S01.DAT", {1, 2, 3, 4}, ATTR_HIDDEN), 1);
    {
        // The inner block ends the writer's life before the directory is listed, so its destructor
        // has run by then.
        ReplaceWriter w;
        ASSERT_TRUE(w.open("s01.dat", ATTR_HIDDEN));
        fault_fail_nth_write(1);
        EXPECT_FALSE(w.write(std::vector<std::uint8_t>{9, 9, 9, 9}));
        // The writer remembers the failed write: a commit after it is refused, so callers that
        // miss one result still cannot install a partial file.
        EXPECT_FALSE(w.commit_rebuilt());
    }
    fault_reset();
    EXPECT_EQ(testing_support::read_bytes(path("S01.DAT")), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(find_files("*.*", ATTR_HIDDEN).size(), 1u) << "no temporary left behind";
    {
        ReplaceWriter w;
        ASSERT_TRUE(w.open("s01.dat", ATTR_HIDDEN));
        EXPECT_TRUE(w.write(std::vector<std::uint8_t>{5, 6}));
        // Armed after the write has succeeded, so the commit itself is what fails.
        fault_fail_renames(true);
        EXPECT_FALSE(w.commit_rebuilt());
        fault_reset();
    }
    // Four bytes means the old content; the refused file had two.
    EXPECT_EQ(testing_support::read_bytes(path("S01.DAT")).size(), 4u);
    {
        ReplaceWriter w;
        ASSERT_TRUE(w.open("s01.dat", ATTR_HIDDEN));
        EXPECT_TRUE(w.write(std::vector<std::uint8_t>{5, 6}));
        EXPECT_TRUE(w.commit_rebuilt());
    }
    EXPECT_EQ(testing_support::read_bytes(path("S01.DAT")), (std::vector<std::uint8_t>{5, 6}));
    const auto list = find_files("*.*", ATTR_HIDDEN);
    ASSERT_EQ(list.size(), 1u);
    // Opened as s01.dat three times, the file still has the name it was first created with.
    EXPECT_EQ(list[0].name, "S01.DAT");
}

TEST_F(DosFs, ByteLimitCutsWritesLikeAFullDisk) {
    int h = file_create("A.DAT", ATTR_NORMAL);
    fault_limit_bytes(5);
    EXPECT_EQ(file_write(h, "123", 3), 3);
    EXPECT_EQ(file_write(h, "456", 3), 2);
    EXPECT_EQ(file_write(h, "789", 3), 0);
    EXPECT_EQ(last_file_error(), FileError::no_space);
    file_close(h);
    EXPECT_EQ(file_size("A.DAT"), 5);
    fault_reset();

    // A disk that is really full (the host's always full device) gives the
    // same reason.
    h = file_open("/dev/full", OpenMode::write);
    if (h < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(file_write(h, "123", 3), -1);
    EXPECT_EQ(last_file_error(), FileError::no_space);
    file_close(h);
}

TEST(Codec, LittleEndianFieldsAndShortReads) {
    std::vector<std::uint8_t> buf;
    codec::Writer w(buf);
    w.i16(-2);
    w.u32(0x01020304);
    // The field is 4 bytes wide and the source array holds 3, the terminator included; the two
    // bytes left over are filled with zeros.
    w.text("AB", 4, 3);
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{0xFE, 0xFF, 4, 3, 2, 1, 'A', 'B', 0, 0}));
    codec::Reader r(buf);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 0x01020304u);
    char t[6];
    r.text(t, 4, 6);
    EXPECT_STREQ(t, "AB");
    EXPECT_TRUE(r.ok());
    // Reading past the end gives 0, which is also a valid value, so only ok() tells the two apart.
    EXPECT_EQ(r.u16(), 0);
    EXPECT_FALSE(r.ok());
}

// One field list serves both ways: the width of each field is the call's,
// not the member's type (a 16-bit member stored in one byte keeps its low byte).
struct CodecSample {
    std::int16_t wide = 0;
    std::int16_t low_byte = 0;
    char flag = 0;
    // Two bytes longer than the field in the file, which leaves room for a terminator after four
    // full characters.
    char name[6] = {};
};
// The order of these calls is the layout of the record. Codec is a Writer or a Reader, and Entry
// is const when writing, so a field added here changes both directions together.
template <class Codec, class Entry>
void sample_fields(Codec& c, Entry& e) {
    c.i16(e.wide);
    c.u8(e.low_byte);
    c.ch(e.flag);
    c.text(e.name, 4, sizeof e.name);
}

TEST(Codec, OneFieldListEncodesAndDecodes) {
    CodecSample in;
    in.wide = -300;
    in.low_byte = 0x1234;
    in.flag = 'Z';
    std::strcpy(in.name, "ABCDE");
    std::vector<std::uint8_t> buf;
    codec::Writer w(buf);
    sample_fields(w, static_cast<const CodecSample&>(in));
    // -300 is 0xFED4, stored low byte first as D4 FE; 0x1234 keeps 0x34; the five-letter name is
    // cut to its four-byte field.
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{0xD4, 0xFE, 0x34, 'Z', 'A', 'B', 'C', 'D'}));

    CodecSample out;
    codec::Reader r(buf);
    sample_fields(r, out);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(out.wide, -300);
    EXPECT_EQ(out.low_byte, 0x34);
    EXPECT_EQ(out.flag, 'Z');
    EXPECT_STREQ(out.name, "ABCD");

    // Cut inside the text: the fields read so far stay, the rest is zeros.
    CodecSample cut;
    // The first three fields take 2 + 1 + 1 bytes, so one byte of the text is left. The name comes
    // back empty, not as "A".
    codec::Reader short_read(buf.data(), 5);
    sample_fields(short_read, cut);
    EXPECT_FALSE(short_read.ok());
    EXPECT_EQ(cut.wide, -300);
    EXPECT_EQ(cut.flag, 'Z');
    EXPECT_STREQ(cut.name, "");
}

TEST(Codec, AnEmptyFieldNeedsNoBuffer) {
    // An empty vector's data() may be null: reading no bytes into it is no fault.
    const std::vector<std::uint8_t> bytes = {7};
    codec::Reader r(bytes);
    std::vector<std::uint8_t> none;
    r.bytes(none.data(), 0);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 7);
    // The reader now stands at its end, where asking for no bytes still succeeds.
    r.bytes(none.data(), 0);
    EXPECT_TRUE(r.ok());
}

TEST_F(DosFs, WildcardsMatchAsDosDoes) {
    for (const char* n : {"vm031.dat", "VM0312.DAT", "vm03123.dat", "vm0412.dat", "vm031.dat.$$$", "notes", "a.b.txt"})
        file_close(file_create(n, ATTR_NORMAL));
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"vm03????.dat", {"VM0312.DAT", "vm031.dat", "vm03123.dat"}},
        {"VM03*.DAT", {"VM0312.DAT", "vm031.dat", "vm03123.dat"}},
        {"vm03?.dat", {"vm031.dat"}},
        {"*.txt", {"a.b.txt"}},
        {"notes", {"notes"}},
        {"note?", {"notes"}},
        {"*.", {"notes"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const DirEntry& e : find_files(c.pattern, ATTR_NORMAL)) got.push_back(e.name);
        EXPECT_EQ(got, c.names) << c.pattern;
    }
}

TEST_F(DosFs, OpenFaultHitsEverySpellingOfOneFile) {
    file_close(file_create("KODYD.DAT", ATTR_NORMAL));
    file_close(file_create("STANOV.DAT", ATTR_NORMAL));
    // Armed in small letters against a file in capitals; STANOV.DAT shows that other files still
    // open.
    fault_fail_open("kodyd.dat");
    EXPECT_EQ(file_open("KODYD.DAT", OpenMode::read), -1);
    EXPECT_TRUE(file_exists("KODYD.DAT")) << "the directory search still finds it";
    int h = file_open("STANOV.DAT", OpenMode::read);
    EXPECT_GE(h, 0);
    file_close(h);
    fault_reset();
    h = file_open("Kodyd.Dat", OpenMode::read);
    EXPECT_GE(h, 0);
    file_close(h);
}

TEST_F(DosFs, EveryReplaceWritesATemporaryOfItsOwn) {
    ASSERT_EQ(replace_file("SPRAC.DAT", {1}, ATTR_NORMAL), 1);
    // Two writes of one file at once (in one instance, or in one that was
    // killed and one that runs now) never share a temporary.
    ReplaceWriter a, b;
    ASSERT_TRUE(a.open("SPRAC.DAT", ATTR_NORMAL));
    ASSERT_TRUE(b.open("sprac.dat", ATTR_NORMAL));
    auto temps = find_files("*.$$$", ATTR_HIDDEN);
    ASSERT_EQ(temps.size(), 2u);
    EXPECT_NE(temps[0].name, temps[1].name);
    for (const DirEntry& e : temps) {
        EXPECT_TRUE(is_replace_temporary(e.name)) << e.name;
        // Although b was opened in small letters, its temporary starts with the spelling on the
        // disk.
        EXPECT_EQ(e.name.rfind("SPRAC.DAT.", 0), 0u) << "beside its file, under its name: " << e.name;
    }
    // Different lengths and letters would expose any mixing of the two; the later commit wins.
    ASSERT_TRUE(a.write("AA", 2));
    ASSERT_TRUE(b.write("B", 1));
    EXPECT_TRUE(a.commit());
    EXPECT_EQ(testing_support::read_bytes(path("SPRAC.DAT")), (std::vector<std::uint8_t>{'A', 'A'}));
    EXPECT_TRUE(b.commit());
    EXPECT_EQ(testing_support::read_bytes(path("SPRAC.DAT")), (std::vector<std::uint8_t>{'B'}));
    EXPECT_EQ(find_files("*.*", ATTR_HIDDEN).size(), 1u);

    // A name still on disk is passed over, never written into.
    ReplaceWriter c;
    // Opened just to learn a temporary's name, which is then occupied by a planted file.
    ASSERT_TRUE(c.open("SPRAC.DAT", ATTR_NORMAL));
    const std::string taken = find_files("*.$$$", ATTR_HIDDEN)[0].name;
    c.abort();
    testing_support::write_bytes(path(taken), {'x'});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(replace_file("SPRAC.DAT", {2}, ATTR_NORMAL), 1);
    EXPECT_EQ(testing_support::read_bytes(path(taken)), (std::vector<std::uint8_t>{'x'}));
}

TEST_F(DosFs, TemporaryNamesOfTheReplaceAreToldApart) {
    // The accepted form is a non-empty name, a dot, digits, a hyphen, digits and .$$$, so a user's
    // own notes.$$$ is not taken for a temporary.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"MZ122026.DAT.4711-3.$$$", true}, {"GLOBAL.DAT.1-1.$$$", true},   {"vm0312.dat.123456-99.$$$", true},
        {"a.1-1.$$$", true},               {"GLOBAL.DAT.$$$", false},      {"notes.$$$", false},
        {"x.12-.$$$", false},              {"x.-3.$$$", false},            {"x.1-2-3.$$$", false},
        {"x.a-1.$$$", false},              {".1-1.$$$", false},            {"GLOBAL.DAT.1-1.$$", false},
        {"GLOBAL.DAT.1-1.$$$.txt", false}, {"GLOBAL.DAT", false},          {"1-1.$$$", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_replace_temporary(c.name), c.temporary) << c.name;
}

TEST_F(DosFs, CreateFaultRefusesTheFileAndItsReplace) {
    ASSERT_EQ(replace_file("GLOBAL.DAT", {1, 2}, ATTR_NORMAL), 1);
    fault_fail_create("global.dat");
    EXPECT_EQ(file_create("GLOBAL.DAT", ATTR_NORMAL), -1);
    // The replace fails too, although its temporary has another name: the fault goes by the
    // target. The failed create above must not have emptied the old file either.
    EXPECT_EQ(replace_file("Global.Dat", {9}, ATTR_NORMAL), -1);
    EXPECT_EQ(testing_support::read_bytes(path("GLOBAL.DAT")), (std::vector<std::uint8_t>{1, 2}));
    const int other = file_create("OTHER.DAT", ATTR_NORMAL);
    EXPECT_GE(other, 0);
    file_close(other);
    EXPECT_EQ(find_files("*.$$$", ATTR_HIDDEN).size(), 0u);
}

// A link planted where the program keeps a file of its own, pointing at a
// file outside the program directory or at the workers' settings: every way
// the program creates, rewrites or replaces a file leaves the link's target
// byte for byte as it was. A create or replace puts a file of its own in the
// link's place; a file opened to be written in place is refused.
TEST_F(DosFs, NothingIsWrittenThroughALinkInAFilesPlace) {
    testing_support::TempDir outside;
    std::filesystem::create_directories(path("2026/12"));
    const std::vector<std::uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'}, settings = {'s', 'e', 't', 't', 'i', 'n', 'g', 's'};
    const std::vector<std::uint8_t> ours = {'o', 'u', 'r', 's'};
    enum class Way { create, replace, rebuild, open_to_write };
    const struct {
        const char* name;
        Way way;
    } places[] = {
        {"tmpzost.txt", Way::create},  {"zostatok.txt", Way::create},     {"save.dat", Way::create},
        {"TMP.TMP", Way::create},      {"tmp.dat", Way::create},          {"tmp.txt", Way::create},
        {"tmp2.txt", Way::create},     {"zurnal.dat", Way::replace},      {"GLOBAL.DAT", Way::replace},
        {"PRACOV.DAT", Way::replace},  {"KODYD.DAT", Way::replace},       {"2026/12/MZ122026.DAT", Way::replace},
        {"2026/12/s01.DAT", Way::rebuild}, {"2026/12/suma01.DAT", Way::open_to_write},
    };
    for (const auto& p : places)
        for (const std::string& target : {outside.file("victim"), path("IDSETY.DAT")}) {
            SCOPED_TRACE(std::string(p.name) + " -> " + target);
            write_bytes(outside.file("victim"), theirs);
            write_bytes(path("IDSETY.DAT"), settings);
            std::filesystem::remove(path(p.name));
            std::filesystem::create_symlink(target, path(p.name));
            bool wrote = false;
            switch (p.way) {
                case Way::create: {
                    const int h = file_create(p.name, ATTR_HIDDEN);
                    wrote = h >= 0 && file_write(h, ours.data(), 4) == 4;
                    file_close(h);
                    break;
                }
                case Way::replace: wrote = replace_file(p.name, ours, ATTR_NORMAL) == 1; break;
                case Way::rebuild: {
                    ReplaceWriter w;
                    wrote = w.open(p.name, ATTR_NORMAL) && w.write(ours) && w.commit_rebuilt();
                    break;
                }
                case Way::open_to_write: {
                    const int h = file_open(p.name, OpenMode::read_write);
                    EXPECT_LT(h, 0);
                    EXPECT_EQ(last_file_error(), FileError::denied);
                    if (h >= 0) file_close(h);
                    break;
                }
            }
            EXPECT_EQ(read_bytes(outside.file("victim")), theirs);
            EXPECT_EQ(read_bytes(path("IDSETY.DAT")), settings);
            if (p.way != Way::open_to_write) {
                EXPECT_TRUE(wrote);
                EXPECT_FALSE(std::filesystem::is_symlink(path(p.name)));
                EXPECT_EQ(read_bytes(path(p.name)), ours);
            }
        }
    // A second name of the settings file (a hard link) is not written
    // through either when a scratch file of that name is made.
    std::filesystem::remove(path("tmp.txt"));
    std::filesystem::create_hard_link(path("IDSETY.DAT"), path("tmp.txt"));
    const int h = file_create("tmp.txt", ATTR_NORMAL);
    ASSERT_GE(h, 0);
    EXPECT_EQ(file_write(h, ours.data(), 4), 4);
    file_close(h);
    EXPECT_EQ(read_bytes(path("IDSETY.DAT")), settings);
    EXPECT_EQ(read_bytes(path("tmp.txt")), ours);
}
