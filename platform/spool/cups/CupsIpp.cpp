#include "platform/spool/cups/CupsIpp.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zp::spool::cups {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 2000;
// How often a request that waits for the server looks at its deadline.
constexpr double kWaitSliceSeconds = 0.25;

thread_local Clock::time_point requestDeadline;
thread_local Clock::time_point requestsEndBy = Clock::time_point::max();
thread_local const std::atomic<bool>* abandonFlag = nullptr;

int MsLeft() {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(requestDeadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool GiveUpNow() {
    return Clock::now() >= requestDeadline || (abandonFlag && abandonFlag->load());
}

// libcups asks after every slice without an answer: go on waiting until the deadline.
int KeepWaiting(http_t*, void*) { return GiveUpNow() ? 0 : 1; }

std::atomic<bool> passwordNoted{false};

// No password is ever asked for; the user is told once that the server wants one.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    if (!passwordNoted.exchange(true))
        std::fputs("Zellport: the print server asks for a password; print jobs are not followed there.\n", stderr);
    return nullptr;
}

// Reads exactly length bytes of the answer, within its size bound and deadline.
struct BoundedBody {
    http_t* http;
    std::size_t total = 0;
};

ssize_t ReadBody(void* context, ipp_uchar_t* buffer, size_t length) {
    BoundedBody& body = *static_cast<BoundedBody*>(context);
    if (body.total + length > kMaxAnswerBytes) return -1;
    size_t got = 0;
    while (got < length) {
        if (GiveUpNow()) return -1;
        const ssize_t n = httpRead2(body.http, reinterpret_cast<char*>(buffer) + got, length - got);
        if (n <= 0) return -1;
        got += static_cast<size_t>(n);
    }
    body.total += got;
    return static_cast<ssize_t>(got);
}

bool IsRefusedAuthentication(http_status_t status) {
    return status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED;
}

// One exchange; null when it failed on the way (the connection is then of no more use).
IppMessage Exchange(http_t* http, ipp_t* request, const char* resource) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        http_status_t status = cupsSendRequest(http, request, resource, ippLength(request));
        // An answer already there when the request went has had its status line read,
        // and no more: the headers are read here in every case.
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
            do {
                status = httpUpdate(http);
            } while (status == HTTP_STATUS_CONTINUE && !GiveUpNow());
        }
        if (status == HTTP_STATUS_UNAUTHORIZED && attempt == 0) {
            // Peer credentials or the local certificate; a password is refused above.
            if (cupsDoAuthentication(http, "POST", resource) == 0) {
                httpFlush(http);
                continue;
            }
            status = HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED;
        }
        if (IsRefusedAuthentication(status)) NoPassword(nullptr, nullptr, nullptr, nullptr, nullptr);
        if (status != HTTP_STATUS_OK || GiveUpNow()) return nullptr;
        // A length announced past the bound is refused before a byte of it is read.
        if (const char* length = httpGetField(http, HTTP_FIELD_CONTENT_LENGTH); length && *length &&
            std::strtoull(length, nullptr, 10) > kMaxAnswerBytes)
            return nullptr;
        IppMessage answer(ippNew());
        BoundedBody body{http};
        ipp_state_t state;
        while ((state = ippReadIO(&body, &ReadBody, 1, nullptr, answer.get())) != IPP_STATE_DATA)
            if (state == IPP_STATE_ERROR) return nullptr;
        // Whatever follows the message belongs to no request of ours.
        char rest[4096];
        for (std::size_t drained = 0; httpGetState(http) != HTTP_STATE_WAITING && drained < sizeof rest * 16;) {
            if (GiveUpNow()) return nullptr;
            const ssize_t n = httpRead2(http, rest, sizeof rest);
            if (n <= 0) break;
            drained += static_cast<std::size_t>(n);
        }
        if (httpGetState(http) != HTTP_STATE_WAITING) return nullptr;
        return answer;
    }
    return nullptr;
}

}  // namespace

http_t* Connection::Get() {
    if (http_) return http_;
    // Per thread in libcups: every thread that talks to the server refuses passwords.
    cupsSetPasswordCB2(&NoPassword, nullptr);
    cupsSetServer(server_.empty() ? nullptr : server_.c_str());
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         std::min(kConnectTimeoutMs, MsLeft()), nullptr);
    if (http_) httpSetTimeout(http_, kWaitSliceSeconds, &KeepWaiting, nullptr);
    failed_ = http_ == nullptr;
    return http_;
}

void Connection::Drop() {
    if (http_) httpClose(http_);
    http_ = nullptr;
}

void AbandonRequestsWhen(const std::atomic<bool>* flag) { abandonFlag = flag; }

void EndRequestsBy(Clock::time_point moment) { requestsEndBy = moment; }

bool PasswordWasRefused() { return passwordNoted; }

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

IppMessage Send(Connection& connection, IppMessage request, const char* resource, bool& ok, ipp_status_t* status) {
    ok = false;
    if (status) *status = IPP_STATUS_ERROR_INTERNAL;
    requestDeadline = std::min(Clock::now() + kRequestDeadline, requestsEndBy);
    http_t* http = request && MsLeft() > 0 ? connection.Get() : nullptr;
    if (!http) return nullptr;
    connection.watchdog().Arm(httpGetFd(http), requestDeadline);
    IppMessage answer = Exchange(http, request.get(), resource);
    if (connection.watchdog().Disarm()) answer.reset();
    if (!answer) {
        connection.Drop();
        connection.MarkFailed(true);
        return nullptr;
    }
    connection.MarkFailed(false);
    // The server closes after this answer: the next request connects afresh, with our
    // own bounds, rather than libcups reconnecting with its own.
    if (const char* close = httpGetField(http, HTTP_FIELD_CONNECTION); close && strcasecmp(close, "close") == 0)
        connection.Drop();
    const ipp_status_t answered = ippGetStatusCode(answer.get());
    if (status) *status = answered;
    ok = answered <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return answer;
}

bool Send(Connection& connection, IppMessage request, const char* resource) {
    bool ok = false;
    Send(connection, std::move(request), resource, ok);
    return ok;
}

}  // namespace zp::spool::cups
