// The printer of the first parallel port, as the BIOS printer service gave
// it: read the status byte, print one character.
//
// There is no parallel port here. The platform setting DOCHAZKA_PRINTER
// (environment, read here on first use and nowhere else) names a device or a
// file that stands for the printer: every printed character is appended to
// it. Without the setting no printer is attached and the status always says
// not ready (off line), as a port with nothing plugged in does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Status bits of the port.
enum : int {
    PRINTER_TIME_OUT = 0x01,
    PRINTER_IO_ERROR = 0x08,
    PRINTER_SELECTED = 0x10,
    PRINTER_PAPER_OUT = 0x20,
    PRINTER_ACKNOWLEDGE = 0x40,
    PRINTER_NOT_BUSY = 0x80,
};
// The status of a printer that is on line and waits for the next character.
constexpr int kPrinterReady = PRINTER_NOT_BUSY | PRINTER_SELECTED;  // 0x90
// The status of a port with no printer attached (or one that cannot be written).
constexpr int kPrinterOffline = PRINTER_IO_ERROR;

// Function 2: the status byte of port 0.
int printer_status();
// Function 0: prints one character and returns the status after it.
int printer_print(char c);

// Tests and the start-up: the host path that stands for the printer ("" = no
// printer attached). Replaces what DOCHAZKA_PRINTER said.
void printer_use_device(const std::string& host_path);
// Tests: a simulated printer. While set, printer_status asks status() and
// printer_print hands the character to print() (and returns status()).
struct PrinterSimulation {
    std::function<int()> status;
    std::function<void(char)> print;
};
void printer_simulate(PrinterSimulation sim);
void printer_stop_simulation();

}  // namespace plat
