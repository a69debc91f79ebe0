#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {
namespace {

constexpr int kConnectTimeoutMs = 3000;
constexpr double kRequestTimeoutSeconds = 3.0;

// Gives up instead of waiting again once the request timed out.
int GiveUp(http_t*, void*) { return 0; }

}  // namespace

Connection Connect() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (http) httpSetTimeout(http, kRequestTimeoutSeconds, &GiveUp, nullptr);
    return Connection(http);
}

std::string PrinterUri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    if (name.empty())
        httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/");
    else
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", name.c_str());
    return uri;
}

IppMessage NewPrinterRequest(ipp_op_t operation, const std::string& printerName) {
    IppMessage request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(printerName).c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

IppMessage Send(http_t* http, IppMessage request, const char* resource, bool& ok) {
    IppMessage answer(cupsDoRequest(http, request.release(), resource));
    // The status, not the error text: libcups leaves stale texts behind on success.
    ok = answer && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return answer;
}

bool Send(http_t* http, IppMessage request, const char* resource) {
    bool ok = false;
    Send(http, std::move(request), resource, ok);
    return ok;
}

}  // namespace zp::spool::cups
