// The printer of the first parallel port, as the BIOS printer service gave
// it: a status that says ready or not, and output.
//
// There is no parallel port here. The platform setting DOCHAZKA_PRINTER
// (environment, read here on first use and nowhere else) says what stands
// for the printer:
// - an absolute path ("/dev/usb/lp0", "/tmp/printer.txt", a FIFO): a device
//   or file that every printed byte is appended to. It is opened without
//   blocking: a device that cannot take bytes now (a FIFO without a reader, a
//   full pipe) is not ready, and one that went away (a reader that ended) is
//   a failed write, never the end of the program;
// - anything else: the name of a queue of the system's print service (CUPS);
// - unset: the print service's default destination (lpoptions, LPDEST and
//   PRINTER as the print service's own commands read them); no printer is
//   attached only when there is none.
// A queue is ready while the print service can be reached, the queue exists,
// is not stopped and accepts jobs. The bytes of one print run make one job:
// it is created when the run sends its first block and printed when the run
// ends (printer_end_job), while the program goes on.
#pragma once

#include <cstddef>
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

// The status byte of port 0: kPrinterReady when the printer takes bytes now.
int printer_status();
// Sends bytes of the current run; returns how many the printer took. Fewer
// than n (0 included) means it cannot take the rest now: ask the status
// again before sending the rest.
std::size_t printer_send(const char* bytes, std::size_t n);
// The next status asks the printer itself, never an answer held from a
// moment ago: before the last block of a run, and after the paper-change
// pause.
void printer_ask_again();
// Job options of the run about to start: landscape sheets (the pitch is
// chosen to fit the page either way). Applies from the next job on.
void printer_set_landscape(bool landscape);
// The run has ended: what it sent is handed over to be printed. true when
// that worked (or nothing was sent); false when the print service refused
// the job (printer_error() says why).
bool printer_end_job();
// The run is given up: what it sent is withdrawn, nothing of it is printed
// (a device or file keeps what it has already taken).
void printer_cancel_job();
// The print service's words on the last failure ("" when none).
std::string printer_error();

// Tests and the start-up: the host path that stands for the printer ("" =
// no printer attached). Replaces what DOCHAZKA_PRINTER said.
void printer_use_device(const std::string& host_path);
// Tests: the queue of the print service ("" = its default destination).
void printer_use_queue(const std::string& name);
// Tests: a simulated printer. While set, printer_status asks status(),
// printer_send hands every byte to print() and takes them all, and the end
// and the withdrawal of a job call end_job (its answer is the result) and
// cancel_job.
struct PrinterSimulation {
    std::function<int()> status;
    std::function<void(char)> print;
    std::function<bool()> end_job = {};  // unset: the job is accepted
    std::function<void()> cancel_job = {};
    // Set: how many of the n bytes of a send the printer takes (a slow
    // device takes a block in pieces); only those reach print().
    std::function<std::size_t(std::size_t n)> take = {};
};
void printer_simulate(PrinterSimulation sim);
void printer_stop_simulation();
// Tests: called with every status printer_status answers (simulated or
// not), so that a test can change the printer's state at a known point.
void printer_observe_status(std::function<void(int status)> observer);
// Tests: how many times the print service has been asked for the state of
// a queue since the program started.
int printer_state_requests();

}  // namespace plat
