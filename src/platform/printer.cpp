// The printer port over a host device or file, or a queue of the print
// service (DOCHAZKA_PRINTER).
#include "platform/printer.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace plat {
namespace {

// The pitch that fits a 125-column worksheet on a page. Upright: 17
// characters per inch make 125 columns 7.4 inches, inside the printable
// width of A4 and Letter; 8 lines per inch hold a month's sheet on one page.
// Across: the page is wide enough for 12 characters per inch, and 9 lines
// per inch keep a month's day table on its own page.
struct Pitch {
    const char* cpi;
    const char* lpi;
};
constexpr Pitch kUpright{"17", "8"};
constexpr Pitch kAcross{"12", "9"};
constexpr const char* kJobTitle = "dochazka";

enum class Kind { none, device, queue };

struct PrinterPort {
    bool configured = false;  // the setting has been read
    Kind kind = Kind::none;
    std::string device;       // the path of a device or file
    std::string queue;        // the queue's name; "" = the default destination
    int fd = -1;              // the device, open while a run writes to it
    bool landscape = false;
    // The job of the run on the queue: its own connection carries the
    // document while another asks for the queue's state.
    http_t* job_http = nullptr;
    std::string job_queue;    // the queue the job was created on
    int job_id = 0;
    bool job_broken = false;  // the document could not be sent on: not ready until the run ends
    // The connection that asks for the queue's state, with a short connect
    // timeout: a print service out of reach is not ready, not a long wait.
    http_t* status_http = nullptr;
    std::chrono::steady_clock::time_point unreachable_until{};
    // When the queue was last found ready (the program's clock), -1 when it
    // was not or the answer must not be held.
    std::int64_t ready_seen_ms = -1;
    std::string error;
    bool simulated = false;
    PrinterSimulation sim;
    std::function<void(int)> observer;
};

PrinterPort& port() {
    static PrinterPort p;
    return p;
}

// A reader that goes away must not end the program: the write then fails
// with EPIPE and the run reports it like any other failed write.
void ignore_broken_pipes() {
    static bool done = false;
    if (done) return;
    done = true;
    std::signal(SIGPIPE, SIG_IGN);
}

void close_device() {
    PrinterPort& p = port();
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
}

// Drops the run's job without asking the print service anything.
void forget_job() {
    PrinterPort& p = port();
    if (p.job_http) httpClose(p.job_http);
    p.job_http = nullptr;
    p.job_id = 0;
    p.job_queue.clear();
    p.job_broken = false;
    p.ready_seen_ms = -1;
}

void drop_status_connection();

void use(Kind kind, const std::string& device, const std::string& queue) {
    PrinterPort& p = port();
    ignore_broken_pipes();
    close_device();
    if (p.job_id != 0) printer_cancel_job();
    forget_job();
    drop_status_connection();
    p.unreachable_until = {};
    p.ready_seen_ms = -1;
    p.configured = true;
    p.kind = kind;
    p.device = device;
    p.queue = queue;
    p.error.clear();
}

void configure() {
    PrinterPort& p = port();
    if (p.configured) return;
    const char* v = std::getenv("DOCHAZKA_PRINTER");
    if (v == nullptr) use(Kind::queue, "", "");
    else if (v[0] == '/') use(Kind::device, v, "");
    else if (v[0] == 0) use(Kind::none, "", "");
    else use(Kind::queue, "", v);
}

// ---- a device or file ----

// Opened without blocking, so that a FIFO without a reader or a device that
// is not there reads as not ready instead of holding the program; kept open
// for the rest of the run.
bool device_ready() {
    PrinterPort& p = port();
    if (p.fd < 0) p.fd = ::open(p.device.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (p.fd < 0) return false;
    pollfd pfd{p.fd, POLLOUT, 0};
    int r;
    do r = ::poll(&pfd, 1, 0);
    while (r < 0 && errno == EINTR);
    if (r == 1 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        // The reader has gone: the next status opens the device again.
        close_device();
        return false;
    }
    return r == 1 && (pfd.revents & POLLOUT) != 0;
}

std::size_t device_send(const char* bytes, std::size_t n) {
    PrinterPort& p = port();
    if (p.fd < 0) return 0;
    std::size_t sent = 0;
    while (sent < n) {
        const ssize_t k = ::write(p.fd, bytes + sent, n - sent);
        if (k > 0) {
            sent += static_cast<std::size_t>(k);
            continue;
        }
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // full for now
        p.error = std::strerror(errno);
        close_device();  // EPIPE and the like: opened again at the next status
        break;
    }
    return sent;
}

// ---- a queue of the print service ----

const char* dest_name(const std::string& queue) { return queue.empty() ? nullptr : queue.c_str(); }

constexpr int kConnectTimeoutMs = 2000;
// After a failed connection the service is not asked again for a second:
// the polls before the printer question come quickly either way.
constexpr auto kUnreachablePause = std::chrono::seconds(1);

http_t* connect_to_service() {
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
}

http_t* status_connection() {
    PrinterPort& p = port();
    if (p.status_http != nullptr) return p.status_http;
    const auto now = std::chrono::steady_clock::now();
    if (now < p.unreachable_until) return nullptr;
    p.status_http = connect_to_service();
    if (p.status_http == nullptr) {
        p.error = cupsLastErrorString();
        p.unreachable_until = now + kUnreachablePause;
    }
    return p.status_http;
}

void drop_status_connection() {
    PrinterPort& p = port();
    if (p.status_http) httpClose(p.status_http);
    p.status_http = nullptr;
}

// The queue's destination with the user's options (lpoptions), or null when
// the print service cannot be reached or has no such queue.
cups_dest_t* find_dest(const std::string& queue) {
    http_t* http = status_connection();
    if (http == nullptr) return nullptr;
    cups_dest_t* dest = cupsGetNamedDest(http, dest_name(queue), nullptr);
    if (dest == nullptr) {
        port().error = cupsLastErrorString();
        // A broken connection is made anew at the next request.
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) drop_status_connection();
    }
    return dest;
}

// While a run's job is open, a queue found ready is taken as ready for this
// long before the print service is asked again: a centre's sheets are
// hundreds of blocks, and one question to the service costs more than
// sending a block. A queue stopped or rejecting meanwhile is still seen
// within this time, and at the run's end (printer_ask_again).
constexpr std::int64_t kReadyHoldMs = 500;

int g_state_requests = 0;

bool queue_ready() {
    PrinterPort& p = port();
    if (p.job_broken) return false;
    const std::int64_t now = clock_ms();
    if (p.job_id != 0 && p.ready_seen_ms >= 0 && now >= p.ready_seen_ms && now - p.ready_seen_ms < kReadyHoldMs)
        return true;
    p.ready_seen_ms = -1;
    ++g_state_requests;
    cups_dest_t* dest = find_dest(p.job_id != 0 ? p.job_queue : p.queue);
    if (dest == nullptr) return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool ready = (state == nullptr || std::strcmp(state, "5") != 0) &&
                       (accepting == nullptr || std::strcmp(accepting, "true") == 0);
    cupsFreeDests(1, dest);
    if (ready) p.ready_seen_ms = now;
    return ready;
}

// Creates the run's job and starts its one document. The user's options of
// the queue come first; the pitch is added where they do not set one.
bool start_job() {
    PrinterPort& p = port();
    cups_dest_t* dest = find_dest(p.queue);
    if (dest == nullptr) return false;
    const std::string name = dest->name;
    int num_options = 0;
    cups_option_t* options = nullptr;
    for (int i = 0; i < dest->num_options; ++i)
        num_options = cupsAddOption(dest->options[i].name, dest->options[i].value, num_options, &options);
    cupsFreeDests(1, dest);
    const Pitch& pitch = p.landscape ? kAcross : kUpright;
    auto add_unset = [&](const char* option, const char* value) {
        if (cupsGetOption(option, num_options, options) == nullptr)
            num_options = cupsAddOption(option, value, num_options, &options);
    };
    add_unset("cpi", pitch.cpi);
    add_unset("lpi", pitch.lpi);
    add_unset("orientation-requested", p.landscape ? "4" : "3");

    p.job_http = connect_to_service();
    if (p.job_http == nullptr) {
        p.error = cupsLastErrorString();
        cupsFreeOptions(num_options, options);
        return false;
    }
    p.job_id = cupsCreateJob(p.job_http, name.c_str(), kJobTitle, num_options, options);
    cupsFreeOptions(num_options, options);
    if (p.job_id == 0) {
        p.error = cupsLastErrorString();
        forget_job();
        return false;
    }
    p.job_queue = name;
    if (cupsStartDocument(p.job_http, name.c_str(), p.job_id, kJobTitle, CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE) {
        p.error = cupsLastErrorString();
        printer_cancel_job();
        return false;
    }
    return true;
}

std::size_t queue_send(const char* bytes, std::size_t n) {
    PrinterPort& p = port();
    if (p.job_broken) return 0;
    if (p.job_id == 0 && !start_job()) return 0;
    if (cupsWriteRequestData(p.job_http, bytes, n) != HTTP_STATUS_CONTINUE) {
        p.error = cupsLastErrorString();
        p.job_broken = true;
        return 0;
    }
    return n;
}

bool queue_end_job() {
    PrinterPort& p = port();
    if (p.job_id == 0) return true;
    if (p.job_broken) {
        printer_cancel_job();
        return false;
    }
    const ipp_status_t status = cupsFinishDocument(p.job_http, p.job_queue.c_str());
    const bool accepted = status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!accepted) p.error = cupsLastErrorString();
    forget_job();
    return accepted;
}

}  // namespace

namespace {
int status_now() {
    PrinterPort& p = port();
    if (p.simulated) return p.sim.status ? p.sim.status() : kPrinterOffline;
    configure();
    switch (p.kind) {
    case Kind::device: return device_ready() ? kPrinterReady : kPrinterOffline;
    case Kind::queue: return queue_ready() ? kPrinterReady : kPrinterOffline;
    case Kind::none: break;
    }
    return kPrinterOffline;
}
}  // namespace

int printer_status() {
    const int status = status_now();
    if (port().observer) port().observer(status);
    return status;
}

std::size_t printer_send(const char* bytes, std::size_t n) {
    PrinterPort& p = port();
    if (p.simulated) {
        if (p.sim.take) n = std::min(n, p.sim.take(n));
        if (p.sim.print)
            for (std::size_t i = 0; i < n; ++i) p.sim.print(bytes[i]);
        return n;
    }
    configure();
    if (n == 0) return 0;
    switch (p.kind) {
    case Kind::device: return device_send(bytes, n);
    case Kind::queue: return queue_send(bytes, n);
    case Kind::none: break;
    }
    return 0;
}

void printer_set_landscape(bool landscape) { port().landscape = landscape; }

void printer_ask_again() { port().ready_seen_ms = -1; }

bool printer_end_job() {
    PrinterPort& p = port();
    if (p.simulated) return p.sim.end_job ? p.sim.end_job() : true;
    configure();
    if (p.kind == Kind::device) {
        // The run's end closes the device, so that a reader sees the end of
        // the job; the next run opens it again.
        close_device();
        return true;
    }
    return queue_end_job();
}

void printer_cancel_job() {
    PrinterPort& p = port();
    if (p.simulated) {
        if (p.sim.cancel_job) p.sim.cancel_job();
        return;
    }
    close_device();
    if (p.job_id == 0) return;
    const int id = p.job_id;
    const std::string queue = p.job_queue;
    // Closing the job's connection cuts its document short; then the job
    // itself goes, so nothing half-sent waits in the queue.
    forget_job();
    http_t* http = status_connection();
    if (http == nullptr || !cupsCancelJob2(http, queue.c_str(), id, 0)) p.error = cupsLastErrorString();
}

std::string printer_error() { return port().error; }

void printer_use_device(const std::string& host_path) {
    use(host_path.empty() ? Kind::none : Kind::device, host_path, "");
}

void printer_use_queue(const std::string& name) { use(Kind::queue, "", name); }

void printer_simulate(PrinterSimulation sim) {
    PrinterPort& p = port();
    p.simulated = true;
    p.sim = std::move(sim);
}

void printer_observe_status(std::function<void(int)> observer) { port().observer = std::move(observer); }

int printer_state_requests() { return g_state_requests; }

void printer_stop_simulation() {
    PrinterPort& p = port();
    p.simulated = false;
    p.sim = {};
}

}  // namespace plat
