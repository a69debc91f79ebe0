/*
 * Prints the switch's status from a single JSON document. RunStatus checks the words, has
 * SwitchStatusDocument build the document during the visit, and either dumps it or lets PrintText
 * put it into sentences. Both forms thus show the same values, and a key renamed in the document
 * must be renamed in PrintText too.
 */
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CommandWords.h"
#include "cli/CtlCommand.h"
#include "cli/SwitchStatus.h"
#include "cli/SwitchVisit.h"

namespace zp::cli {
namespace {

using nlohmann::json;

// Only the low byte is shown, so the text is four characters and fits the buffer: 5 gives "0x05".
std::string Hex2(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", v & 0xFF);
    return text;
}

// The document stores null for computer 0, which reads as "nobody" here.
std::string Computer(const json& n) { return n.is_null() ? "nobody" : "PC " + n.dump(); }

// The document is const, and operator[] on a const json requires the key to exist, so each key
// read here must have been filled in before. Numbers are streamed as they are; strings go through
// get<std::string>(), as streaming the json itself would print quotes.
void PrintText(const json& s, std::ostream& out) {
    out << "Switch on host controller " << s["switch"]["controller"] << ", root port " << s["switch"]["rootPort"]
        << "; this computer is PC " << s["computer"] << " (upstream port " << s["upstreamPort"] << ")\n";
    out << "Connected computers:";
    if (s["connected"].empty()) out << " none";
    for (std::size_t k = 0; k < s["connected"].size(); ++k)
        out << (k ? ", " : " ") << "PC " << s["connected"][k];
    out << "\n";
    for (const json& p : s["ports"]) {
        out << "Port " << p["port"] << ": " << (p["attached"].get<bool>() ? "device attached" : "nothing attached")
            << ", switched to " << Computer(p["switchedTo"]) << (p["switchedHere"].get<bool>() ? " (this computer)" : "")
            << (p["busy"].get<bool>() ? ", printer busy" : "") << "; read through upstream port "
            << p["readerUpstreamPort"] << " (control value " << Hex2(p["controlValue"].get<int>()) << ")\n";
        out << "  stored: kind " << p["kind"] << " " << p["kindName"].get<std::string>() << ", R mark "
            << (p["redMark"].get<bool>() ? "on" : "off") << ", owner " << Computer(p["owner"]) << " (device value "
            << Hex2(p["deviceValue"].get<int>()) << ")\n";
        const json& seen = p["seen"];
        out << "  seen here: ";
        // This branch must leave the round before the lines below: an entry with PortNoDevice has
        // no class bytes, type, name or kind to read.
        if (seen["statusCode"] == 0) {
            out << "nothing"
                << (p["attached"].get<bool>() && !p["switchedHere"].get<bool>() ? " (attached, switched to another computer)" : "")
                << "\n";
            continue;
        }
        const json& c = seen["classBytes"];
        char classText[16];
        // Each number came from one byte, so two hex digits suffice: 7, 1, 2 gives "07/01/02".
        std::snprintf(classText, sizeof classText, "%02x/%02x/%02x", c[0].get<int>(), c[1].get<int>(), c[2].get<int>());
        out << seen["status"].get<std::string>() << ", class " << classText << ", type " << seen["type"] << ", name \""
            << seen["name"].get<std::string>() << "\", kind " << seen["kind"] << " " << seen["kindName"].get<std::string>()
            << "\n";
    }
}

}  // namespace

int RunStatus(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WorldCheck& worldUsable) {
    bool asJson = false;
    // A repeated --json is accepted; any other word ends the command before the switch is visited.
    for (const std::string& a : args) {
        if (a != "--json") {
            return UsageError(err, "status", "unexpected '" + a + "'");
        }
        asJson = true;
    }
    return VisitSwitch(worldUsable, [&](const OpenSwitch& sw) {
        const json status = SwitchStatusDocument(sw);
        if (asJson)
            out << status.dump(2) << "\n";
        else
            PrintText(status, out);
        return kCtlDone;
    }, err);
}

}  // namespace zp::cli
