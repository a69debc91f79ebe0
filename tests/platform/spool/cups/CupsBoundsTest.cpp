// Whatever a print server does, a request gives up within its deadline, reads no more
// than its bound and never asks for a password; the spooler then reads as out of reach.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/spool/cups/CupsIpp.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "tests/platform/spool/cups/HostileServer.h"

namespace zp::spool::cups {
namespace {

using namespace std::chrono_literals;

struct Misbehaviour {
    const char* name;
    HostileServer::Mode mode;
};

class CupsBounds : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(CupsBounds, ARequestGivesUpInTimeWithinItsBoundAndWithoutAPrompt) {
    HostileServer server(GetParam().mode);
    ASSERT_TRUE(server.listening());
    CupsSpooler spooler(server.address());
    std::vector<PrinterInfo> printers;
    std::string name;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(attempt == 0 ? spooler.EnumPrinters(EnumScope::Local, printers)
                                  : spooler.GetDefaultPrinterName(name));
        // The deadline and a little: never the server's own pace (minutes for the drip).
        EXPECT_LT(std::chrono::steady_clock::now() - start, kRequestDeadline + 1500ms);
        EXPECT_FALSE(spooler.Reachable());
    }
    // What the client read is bounded; the socket's buffers hold a little more.
    EXPECT_LT(server.sent(), 3 * kMaxAnswerBytes + (8u << 20));
    if (GetParam().mode == HostileServer::Mode::Password) {
        EXPECT_TRUE(PasswordWasRefused());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, CupsBounds,
                         ::testing::Values(Misbehaviour{"Silent", HostileServer::Mode::Silent},
                                           Misbehaviour{"Drip", HostileServer::Mode::Drip},
                                           Misbehaviour{"HeaderDrip", HostileServer::Mode::HeaderDrip},
                                           Misbehaviour{"Password", HostileServer::Mode::Password},
                                           Misbehaviour{"HugeAnnounced", HostileServer::Mode::HugeAnnounced},
                                           Misbehaviour{"HugeUnannounced", HostileServer::Mode::HugeUnannounced},
                                           Misbehaviour{"LargeAttributes", HostileServer::Mode::LargeAttributes}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zp::spool::cups
