// The files a print run or an export reads worker after worker, opened once
// while nothing on the disk is renamed, created or removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "month/held_files.h"
#include "platform/dosfs.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;

class HeldFiles : public ProgramDirTest {
protected:
    std::uint8_t first_byte(int fd) {
        std::uint8_t b = 0;
        EXPECT_EQ(plat::file_seek(fd, 0, SEEK_SET), 0);
        EXPECT_EQ(plat::file_read(fd, &b, 1), 1);
        return b;
    }
};

// Held, a path gives its one handle back until a name changes on the disk;
// a file replaced meanwhile is then read as it is now, never through the
// handle of the file it replaced.
TEST_F(HeldFiles, OneHandleUntilANameChanges) {
    testing_support::write_bytes(path("s03.dat"), {1});
    int fd = -1;
    {
        const HeldMonthFiles held;
        fd = open_held_for_reading("S03.DAT");
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(held_for_reading("S03.DAT"));
        done_with_held(fd);
        EXPECT_EQ(open_held_for_reading("S03.DAT"), fd);
        EXPECT_EQ(first_byte(fd), 1);
        ASSERT_EQ(plat::replace_file("s03.dat", {2}, plat::ATTR_NORMAL), 1);
        EXPECT_FALSE(held_for_reading("S03.DAT"));
        const int again = open_held_for_reading("S03.DAT");
        ASSERT_GE(again, 0);
        EXPECT_EQ(first_byte(again), 2);
        done_with_held(again);
        fd = again;
    }
    // Once the run is over the handles are closed, and nothing is held.
    EXPECT_EQ(plat::file_length(fd), -1);
    EXPECT_FALSE(held_for_reading("S03.DAT"));
    const int plain = open_held_for_reading("S03.DAT");
    ASSERT_GE(plain, 0);
    done_with_held(plain);
    EXPECT_EQ(plat::file_length(plain), -1);
}

}  // namespace
