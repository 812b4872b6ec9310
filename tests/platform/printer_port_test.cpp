// The printer port over a host device or file.
#include <gtest/gtest.h>

#include "platform/printer.h"
#include "support/test_support.h"

namespace {

class PrinterPort : public ::testing::Test {
protected:
    void TearDown() override { plat::printer_use_device(""); }
    testing_support::TempDir dir;
};

TEST_F(PrinterPort, NothingAttachedIsOffLine) {
    plat::printer_use_device("");
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    EXPECT_NE(plat::printer_print('a'), plat::kPrinterReady);
}

TEST_F(PrinterPort, ADeviceFileTakesEveryCharacterInOrder) {
    const std::string device = dir.file("lp0");
    testing_support::write_bytes(device, {'>'});
    plat::printer_use_device(device);
    EXPECT_EQ(plat::printer_status(), plat::kPrinterReady);
    for (char c : std::string("ab\r\n\f")) EXPECT_EQ(plat::printer_print(c), plat::kPrinterReady);
    plat::printer_use_device("");  // closes it
    EXPECT_EQ(testing_support::read_bytes(device), (std::vector<std::uint8_t>{'>', 'a', 'b', '\r', '\n', '\f'}));
}

TEST_F(PrinterPort, ADeviceThatCannotBeOpenedIsOffLine) {
    plat::printer_use_device(dir.file("no/such/dir/lp0"));
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
    plat::printer_use_device(dir.path());  // a directory cannot be written
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
}

TEST_F(PrinterPort, SimulationAnswersInPlaceOfTheDevice) {
    std::string got;
    plat::printer_simulate({[] { return 0x30; }, [&](char c) { got += c; }});
    EXPECT_EQ(plat::printer_status(), 0x30);
    EXPECT_EQ(plat::printer_print('q'), 0x30);
    EXPECT_EQ(got, "q");
    plat::printer_stop_simulation();
    plat::printer_use_device("");
    EXPECT_EQ(plat::printer_status(), plat::kPrinterOffline);
}

}  // namespace
