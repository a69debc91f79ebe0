// How a CUPS queue's attributes become the spooler's printer record.
//
// name       printer-name
// driver     printer-make-and-model
// port       the device URI's scheme in capitals with a colon ("USB:", "FILE:",
//            "SOCKET:", "IPPUSB:"): only the scheme says how the printer is attached,
//            while the rest of a URI may spell anything, "USB" included
// attributes work-offline while the queue is stopped (paused by an operator or stopped
//            by a failing backend); default for the server's default queue
// status     paused while stopped, printing while processing, offline while the backend
//            reports it
// jobCount   queued-job-count
#pragma once

#include <cups/cups.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/spool/Spooler.h"
#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {

inline constexpr std::uint32_t kStatusPaused = 0x1;
inline constexpr std::uint32_t kStatusOffline = 0x80;
inline constexpr std::uint32_t kStatusPrinting = 0x400;

struct QueueRecord {
    PrinterInfo info;
    bool stopped = false;
    bool accepting = true;
};

// The attributes a record is made of, for requested-attributes.
const std::vector<const char*>& RecordAttributes();

std::string PortText(std::string_view deviceUri);

// Queues read from one answer at most; a server that lists more loses the rest.
inline constexpr std::size_t kMaxQueues = 256;

// The records of every printer group in an answer (CUPS-Get-Printers gives one group
// per queue, Get-Printer-Attributes one), at most kMaxQueues.
std::vector<QueueRecord> ReadQueueRecords(ipp_t* answer);

// One queue's record, read afresh; false when the server does not know it.
bool ReadQueueRecord(Connection& http, const std::string& name, QueueRecord& record);

}  // namespace zp::spool::cups
