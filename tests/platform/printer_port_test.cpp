// The printer port over a host device or file: every byte in order, and a
// device that cannot take bytes (a FIFO without a reader, a full pipe, a
// reader that went away) reads as not ready without holding or ending the
// program.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/printer.h"
#include "support/test_support.h"

namespace {

class PrinterPort : public ::testing::Test {
protected:
    void TearDown() override {
        plat::printer_stop_simulation();
        plat::printer_use_device("");
    }
    std::size_t send(const std::string& text) { return plat::printer_send(text.data(), text.size()); }
    testing_support::TempDir dir;
};

TEST_F(PrinterPort, NothingAttachedIsOffLine) {
    plat::printer_use_device("");
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    EXPECT_EQ(send("a"), 0u);
    EXPECT_TRUE(plat::printer_end_job());
}

TEST_F(PrinterPort, ADeviceFileTakesEveryByteInOrderAndTheRunsEndClosesIt) {
    const std::string device = dir.file("lp0");
    testing_support::write_bytes(device, {'>'});
    plat::printer_use_device(device);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    EXPECT_EQ(send("ab\r\n"), 4u);
    EXPECT_EQ(send("\f"), 1u);
    EXPECT_TRUE(plat::printer_end_job());
    EXPECT_EQ(testing_support::read_bytes(device), (std::vector<std::uint8_t>{'>', 'a', 'b', '\r', '\n', '\f'}));
    // The next run opens it again and appends.
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    EXPECT_EQ(send("c"), 1u);
    plat::printer_cancel_job();
    EXPECT_EQ(testing_support::read_bytes(device).back(), 'c');
}

TEST_F(PrinterPort, ADeviceThatCannotBeOpenedIsOffLine) {
    plat::printer_use_device(dir.file("no/such/dir/lp0"));
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    plat::printer_use_device(dir.path());  // a directory cannot be written
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
}

TEST_F(PrinterPort, AFifoWithoutAReaderIsNotReadyAndDoesNotHold) {
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    plat::printer_use_device(fifo);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    EXPECT_EQ(send("x"), 0u);
    // A reader comes: the printer is ready and the bytes reach it.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    EXPECT_EQ(send("xyz"), 3u);
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_EQ(std::string(got), "xyz");
    // The reader goes away: the write fails (no SIGPIPE ends the test) and
    // the printer is not ready until a reader comes again.
    ::close(reader);
    EXPECT_EQ(send("lost"), 0u);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
}

// A FIFO printer whose reader is slower than the sheets: once the FIFO is
// full the rest waits, and the reader sees the end of the sheets only when
// the run ends, never in their middle.
TEST_F(PrinterPort, AFullFifoKeepsItsReaderUntilTheRunEnds) {
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    plat::printer_use_device(fifo);
    ASSERT_EQ(plat::printer_status(), plat::kPrinterReady);
    const std::string block(4096, 'f');
    std::size_t left = 0;
    for (int i = 0; i < 1000 && left == 0; ++i) left = block.size() - plat::printer_send(block.data(), block.size());
    ASSERT_GT(left, 0u) << "the FIFO filled up";
    char sink[65536];
    ssize_t r;
    while ((r = ::read(reader, sink, sizeof sink)) > 0) {
    }
    EXPECT_EQ(r, -1) << "the reader saw the end of the sheets in their middle";
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    EXPECT_EQ(send("end"), 3u);
    EXPECT_TRUE(plat::printer_end_job());
    while ((r = ::read(reader, sink, sizeof sink)) > 0) {
    }
    EXPECT_EQ(r, 0) << "the end of the run is the end of the sheets";
    ::close(reader);
}

TEST_F(PrinterPort, AFullPipeTakesWhatFitsAndIsNotReadyForTheRest) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const std::string device = "/proc/self/fd/" + std::to_string(pipe_fds[1]);
    plat::printer_use_device(device);
    ASSERT_EQ(plat::printer_status(), plat::kPrinterReady);
    const std::string block(4096, 'q');
    std::size_t total = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::size_t took = plat::printer_send(block.data(), block.size());
        total += took;
        if (took < block.size()) break;
    }
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 1000u * block.size()) << "a full pipe never held the sender";
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    ::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    char sink[65536];
    while (::read(pipe_fds[0], sink, sizeof sink) > 0) {
    }
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    plat::printer_use_device("");
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
}

TEST_F(PrinterPort, AQueueOfAPrintServiceOutOfReachIsNotReadyAtOnce) {
    cupsSetServer(dir.file("no-such-service.sock").c_str());
    plat::printer_use_queue("office");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(plat::printer_status(), plat::kPrinterOffline);
    EXPECT_EQ(send("x"), 0u);
    EXPECT_TRUE(plat::printer_end_job());  // nothing was sent
    plat::printer_cancel_job();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_FALSE(plat::printer_error().empty());
    plat::printer_use_device("");
    cupsSetServer(nullptr);
}

TEST_F(PrinterPort, SimulationAnswersInPlaceOfTheDevice) {
    std::string got;
    int cancelled = 0;
    plat::printer_simulate({[] { return 0x30; }, [&](char c) { got += c; }, [] { return false; }, [&] { ++cancelled; }});
    EXPECT_EQ(plat::printer_status(), 0x30);
    EXPECT_EQ(send("qr"), 2u);
    EXPECT_EQ(got, "qr");
    EXPECT_FALSE(plat::printer_end_job());
    plat::printer_cancel_job();
    EXPECT_EQ(cancelled, 1);
    plat::printer_stop_simulation();
    plat::printer_use_device("");
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
}

}  // namespace
