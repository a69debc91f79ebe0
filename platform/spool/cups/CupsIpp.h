// The small pieces every CUPS request of the spooler backend is made of: a kept
// connection, an owned IPP message, the printer's URI and the request itself.
//
// A request never holds its thread for long whatever the server does: it has a deadline
// for the whole of it (a stopped server, one that drips its answer), an answer larger
// than kMaxAnswerBytes is refused, and a server that asks for a password is refused: no
// prompt ever (peer credentials and the local certificate still work, they need none).
// After a request that failed on the way (no answer, too late, too large) the connection
// is dropped; the next request connects afresh. The deadline holds even while libcups
// reads headers that never end (the connection's watchdog shuts the socket down).
#pragma once

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "platform/spool/cups/CupsExchangeWatchdog.h"

namespace zp::spool::cups {

inline constexpr std::chrono::milliseconds kRequestDeadline{3000};
inline constexpr std::size_t kMaxAnswerBytes = 2u << 20;

struct IppDeleter {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// One connection to the server libcups names (CUPS_SERVER, client.conf, the default
// socket), made when first needed and kept. Shared by a spooler and what it opens, all
// used by one thread at a time. libcups remembers its choice per thread, so each new
// connection has it choose again: a socket that was missing at the first try (libcups
// then takes "localhost") or a client.conf changed since is seen. A connection given a
// server always goes there.
class Connection {
public:
    explicit Connection(std::string server = {}) : server_(std::move(server)) {}
    ~Connection() { Drop(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection, made now if there is none; null when the server cannot be reached.
    http_t* Get();
    void Drop();
    // The last request failed on the way (or no connection could be made).
    bool failed() const { return failed_; }
    void MarkFailed(bool failed) { failed_ = failed; }
    // The server given; empty: wherever libcups chooses.
    const std::string& server() const { return server_; }
    ExchangeWatchdog& watchdog() { return watchdog_; }

private:
    std::string server_;
    http_t* http_ = nullptr;
    bool failed_ = false;
    ExchangeWatchdog watchdog_;
};
using SharedConnection = std::shared_ptr<Connection>;

// Whether a server asked this process for a password (and was refused).
bool PasswordWasRefused();

// While the flag is set, the requests of the calling thread give up at their next wait
// (a thread that is to end does not sit out a slow server). Null: none.
void AbandonRequestsWhen(const std::atomic<bool>* flag);

// The calling thread's requests end by this moment at the latest, whatever their own
// deadline (the last requests before the thread ends). The default: no such bound.
void EndRequestsBy(std::chrono::steady_clock::time_point moment);

// ipp://localhost/printers/NAME; the server's own URI when name is empty.
std::string PrinterUri(const std::string& name);

// A request on one printer (or the server), with the requesting user.
IppMessage NewPrinterRequest(ipp_op_t operation, const std::string& printerName);

// Sends the request to resource and returns the answer; the request is consumed.
// ok is false when there is no answer or the server refused it; status is the answer's
// status (IPP_STATUS_ERROR_INTERNAL without one).
IppMessage Send(Connection& connection, IppMessage request, const char* resource, bool& ok,
                ipp_status_t* status = nullptr);
bool Send(Connection& connection, IppMessage request, const char* resource);

}  // namespace zp::spool::cups
