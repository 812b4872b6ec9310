// The printer port over a host device or file (DOCHAZKA_PRINTER).
#include "platform/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {
namespace {

struct PrinterPort {
    bool configured = false;   // the setting has been read
    std::string device;        // "" = nothing attached
    int fd = -1;               // open while the device takes characters
    bool broken = false;       // the last write failed: off line until the device opens again
    bool simulated = false;
    PrinterSimulation sim;
};

PrinterPort& port() {
    static PrinterPort p;
    return p;
}

void configure() {
    PrinterPort& p = port();
    if (p.configured) return;
    p.configured = true;
    const char* v = std::getenv("DOCHAZKA_PRINTER");
    p.device = v ? v : "";
}

void close_device() {
    PrinterPort& p = port();
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

// The device is opened when the status is first asked and kept open; a
// device that cannot be opened (or whose last write failed) reads as off
// line and is tried again at the next status request.
bool device_ready() {
    PrinterPort& p = port();
    configure();
    if (p.device.empty()) return false;
    if (p.broken) {
        close_device();
        p.broken = false;
    }
    if (p.fd < 0) p.fd = ::open(p.device.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return p.fd >= 0;
}

}  // namespace

int printer_status() {
    PrinterPort& p = port();
    if (p.simulated) return p.sim.status ? p.sim.status() : kPrinterOffline;
    return device_ready() ? kPrinterReady : kPrinterOffline;
}

int printer_print(char c) {
    PrinterPort& p = port();
    if (p.simulated) {
        if (p.sim.print) p.sim.print(c);
        return p.sim.status ? p.sim.status() : kPrinterOffline;
    }
    if (!device_ready()) return kPrinterOffline;
    ssize_t n;
    do {
        n = ::write(p.fd, &c, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        p.broken = true;
        return kPrinterOffline;
    }
    return kPrinterReady;
}

void printer_use_device(const std::string& host_path) {
    PrinterPort& p = port();
    close_device();
    p.configured = true;
    p.broken = false;
    p.device = host_path;
}

void printer_simulate(PrinterSimulation sim) {
    PrinterPort& p = port();
    p.simulated = true;
    p.sim = std::move(sim);
}

void printer_stop_simulation() {
    PrinterPort& p = port();
    p.simulated = false;
    p.sim = {};
}

}  // namespace plat
