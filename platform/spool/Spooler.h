// The print spooler as the monitor sees it: the default printer, the local printers with
// their driver, port, attributes and queued jobs, an opened printer, and the change
// notification on its queue. Backends: the CUPS server, the simulator's per-computer
// spooler, and none at all.
//
// A call may wait for a print server: the program makes them on its spooler thread only,
// never on the user-interface thread. A spooler and what it opened are used by one
// thread at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zp::spool {

// Printer attribute and status bits, as the monitor's rules name them.
inline constexpr std::uint32_t kAttributeDefault = 0x4;
inline constexpr std::uint32_t kAttributeWorkOffline = 0x400;
inline constexpr std::uint32_t kStatusWaiting = 0x2000;

// A change that deletes a job; any other change flag means a job or printer changed.
inline constexpr std::uint32_t kChangeDeleteJob = 0x400;
// Any other job change (added, set, written) and printer changes.
inline constexpr std::uint32_t kChangeAddJob = 0x100;
inline constexpr std::uint32_t kChangeSetJob = 0x200;
inline constexpr std::uint32_t kChangePrinter = 0x2;

// One printer as the spooler describes it.
struct PrinterInfo {
    std::string name;     // the queue's name
    std::string driver;   // driver (make and model) text
    std::string port;     // port text; contains "USB" for a printer on a USB port
    std::uint32_t attributes = 0;
    std::uint32_t status = 0;
    std::int32_t jobCount = 0;  // jobs in the queue
};

// Whether a queue prints through a USB port, as the switch's printers do: "USB001" on
// the simulator, "USB:" for a CUPS usb:// device. Jobs on any other queue (a file, a
// network printer, IPP over USB of a printer elsewhere) cannot print on the switch.
inline bool PrintsOverUsb(const PrinterInfo& printer) { return printer.port.rfind("USB", 0) == 0; }

enum class EnumScope {
    Local,    // every printer of this computer
    Default,  // the default printer only (at most one record)
};

enum class Access {
    Default,    // reading
    AllAccess,  // changing the printer
};

// A change notification on one printer's queue.
class ChangeWatch {
public:
    virtual ~ChangeWatch() = default;
    // True when a notification waits; never blocks.
    virtual bool Signalled() = 0;
    // Takes the waiting notification: its change flags, and whether the spooler discarded
    // information (then call again with refresh set). False when nothing could be read.
    virtual bool Next(std::uint32_t& changeFlags, bool refresh, bool& discarded) = 0;
    // Some other printer changed since the last call (so the default may have moved);
    // cleared by the call.
    virtual bool TakeOtherPrintersChanged() { return false; }
    // A descriptor that becomes readable when a notification may wait, so that the watch
    // need not be asked on a timer; -1 when it must be asked every cycle.
    virtual int ReadyDescriptor() { return -1; }
    // With a descriptor: how long the watch may go unasked even if it stays quiet.
    virtual std::chrono::milliseconds QuietLimit() { return std::chrono::milliseconds(0); }
};

// An opened printer; closed when destroyed.
class Printer {
public:
    virtual ~Printer() = default;
    // The printer's full record.
    virtual bool GetInfo(PrinterInfo& info) = 0;
    // Writes the record's attributes back.
    virtual bool SetAttributes(std::uint32_t attributes) = 0;
    // Sets the printer's status (kStatusWaiting brings a work-offline printer back).
    virtual bool SetStatus(std::uint32_t status) = 0;
    // A change notification on this printer for the given change filter; none on failure.
    virtual std::unique_ptr<ChangeWatch> WatchChanges(std::uint32_t filter) = 0;
};

class Spooler {
public:
    virtual ~Spooler() = default;
    // The default printer's name; false when there is none or it cannot be read.
    virtual bool GetDefaultPrinterName(std::string& name) = 0;
    // Makes name the default printer; false on failure.
    virtual bool SetDefaultPrinterName(const std::string& name) = 0;
    // The printers of the scope, in the spooler's order; false when they cannot be read.
    virtual bool EnumPrinters(EnumScope scope, std::vector<PrinterInfo>& printers) = 0;
    // Opens a printer by name; none when there is no such printer or access is refused.
    virtual std::unique_ptr<Printer> OpenPrinter(const std::string& name, Access access) = 0;
    // Tells the rest of the desktop that printer settings changed (section may be empty).
    virtual void AnnounceSettingsChange(const std::string& section) = 0;

    // False after a call that did not reach the spooler (no answer, too late, too large),
    // as opposed to one the spooler refused: the caller rests before it tries again.
    virtual bool Reachable() { return true; }
    // Files whose change may change the default printer or the spooler itself, watched
    // by the caller; SettingsChanged is called when one of them changed.
    virtual std::vector<std::string> SettingsFiles() { return {}; }
    virtual void SettingsChanged() {}
    // The local socket the spooler's server is reached through, as the settings name it
    // now: where the server was not reachable, its socket appearing is the moment to try
    // again. Empty for a server over the network, or none.
    virtual std::string ServerSocket() { return {}; }
    // While the flag is set, the calling thread's calls give up at their next wait.
    virtual void AbandonCallsWhen(const std::atomic<bool>* flag) { (void)flag; }
    // The calling thread's calls from now on end within this time all together (the
    // last ones before the thread ends).
    virtual void EndCallsWithin(std::chrono::milliseconds limit) { (void)limit; }
};

}  // namespace zp::spool
