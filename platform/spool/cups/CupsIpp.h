// The small pieces every CUPS request of the spooler backend is made of: an owned
// connection, an owned IPP message, the printer's URI and the request's status.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

namespace zp::spool::cups {

struct IppDeleter {
    void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

struct HttpDeleter {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpDeleter>;

// A connection of its own to the server libcups names (CUPS_SERVER, client.conf, the
// default socket). Bounded waits, so that a stuck server never holds a caller for long.
// None when the server cannot be reached.
Connection Connect();

// ipp://localhost/printers/NAME; the server's own URI when name is empty.
std::string PrinterUri(const std::string& name);

// A request on one printer (or the server), with the requesting user.
IppMessage NewPrinterRequest(ipp_op_t operation, const std::string& printerName);

// Sends the request to resource and returns the answer; the request is consumed.
// ok is false when there is no answer or the server refused it.
IppMessage Send(http_t* http, IppMessage request, const char* resource, bool& ok);
bool Send(http_t* http, IppMessage request, const char* resource);

}  // namespace zp::spool::cups
