// A spooler whose one printer and change notification the test scripts; safe to use
// from the watcher thread while the test thread changes it.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/spool/Spooler.h"

// Scripts a print spooler with at most one printer, "Queue", for tests that run a watcher thread.
// The test sets the shared FakeQueue and reads its counters, while the spooler hands out printers
// and each printer hands out watches. All three keep a reference to that one queue, so it must
// outlive them. Constructors and destructors keep the open counts, so a count back at 0 shows that
// every handle was released.
struct FakeQueue {
    std::atomic<std::int32_t> jobs{0};
    std::atomic<std::uint32_t> attributes{0};
    std::atomic<bool> watchFails{false};
    std::atomic<bool> overUsb{true};  // the queue's port: a USB port, or a file
    std::atomic<int> opened{0};      // printers open now
    std::atomic<int> openings{0};    // printers opened in all
    std::atomic<int> watches{0};     // change notifications open now
    std::atomic<int> refreshes{0};   // Next calls with refresh
    std::atomic<int> statusSets{0};  // SetStatus(waiting) calls

    struct Notice {
        std::uint32_t flags;
        bool discarded;
    };
    // Needs no open watch: a notice stays queued until some watch takes it.
    void Notify(std::uint32_t flags, bool discarded = false) {
        std::lock_guard guard(lock);
        notices.push_back({flags, discarded});
    }
    // Guards notices alone; the other fields are atomics, so the test may change them while the
    // thread runs.
    std::mutex lock;
    std::deque<Notice> notices;
};

class FakeWatch final : public zp::spool::ChangeWatch {
public:
    explicit FakeWatch(FakeQueue& q) : q_(q) { ++q_.watches; }
    ~FakeWatch() override { --q_.watches; }
    bool Signalled() override {
        std::lock_guard guard(q_.lock);
        return !q_.notices.empty();
    }
    bool Next(std::uint32_t& flags, bool refresh, bool& discarded) override {
        std::lock_guard guard(q_.lock);
        // Counted before the empty check, so a refresh that finds no notice counts too.
        if (refresh) ++q_.refreshes;
        if (q_.notices.empty()) return false;
        flags = q_.notices.front().flags;
        // A discarded notice takes two calls. Next without refresh reports discarded = true and
        // leaves it queued, so Signalled stays true; Next with refresh reports false and removes
        // it. A plain notice goes on the first call.
        discarded = q_.notices.front().discarded && !refresh;
        if (!discarded) q_.notices.pop_front();
        return true;
    }

private:
    FakeQueue& q_;
};

class FakePrinter final : public zp::spool::Printer {
public:
    explicit FakePrinter(FakeQueue& q) : q_(q) {
        ++q_.opened;
        ++q_.openings;
    }
    ~FakePrinter() override { --q_.opened; }
    bool GetInfo(zp::spool::PrinterInfo& info) override {
        info.name = "Queue";
        info.port = q_.overUsb ? "USB001" : "FILE:";
        info.jobCount = q_.jobs;
        info.attributes = q_.attributes;
        return true;
    }
    bool SetAttributes(std::uint32_t a) override {
        q_.attributes = a;
        return true;
    }
    bool SetStatus(std::uint32_t status) override {
        if (status != zp::spool::kStatusWaiting) return false;
        ++q_.statusSets;
        // Clears the offline bit alone: attributes holding just kAttributeWorkOffline become 0.
        q_.attributes = q_.attributes & ~zp::spool::kAttributeWorkOffline;
        return true;
    }
    // The filter is ignored, so the watch delivers every notice whatever its flags.
    std::unique_ptr<zp::spool::ChangeWatch> WatchChanges(std::uint32_t) override {
        if (q_.watchFails) return nullptr;
        return std::make_unique<FakeWatch>(q_);
    }

private:
    FakeQueue& q_;
};

class FakeSpooler final : public zp::spool::Spooler {
public:
    explicit FakeSpooler(FakeQueue& q) : q_(q) {}
    bool GetDefaultPrinterName(std::string& name) override {
        // Counted before hasDefault is looked at, so failed reads show up as well.
        ++defaultReads;
        if (!hasDefault) return false;
        name = "Queue";
        return true;
    }
    bool SetDefaultPrinterName(const std::string&) override { return false; }
    bool EnumPrinters(zp::spool::EnumScope, std::vector<zp::spool::PrinterInfo>& printers) override {
        printers.clear();
        // No printer is still a success, with an empty list.
        if (!hasDefault) return true;
        zp::spool::PrinterInfo info;
        // The temporary printer adds one to openings, and opened drops back when the statement
        // ends.
        FakePrinter(q_).GetInfo(info);
        printers.push_back(info);
        return true;
    }
    std::unique_ptr<zp::spool::Printer> OpenPrinter(const std::string& name, zp::spool::Access) override {
        // Refused before a FakePrinter exists, so openings stays unchanged.
        if (!hasDefault || name != "Queue") return nullptr;
        return std::make_unique<FakePrinter>(q_);
    }
    void AnnounceSettingsChange(const std::string&) override {}
    bool Reachable() override { return reachable; }
    std::vector<std::string> SettingsFiles() override {
        return settingsFile.empty() ? std::vector<std::string>{} : std::vector<std::string>{settingsFile};
    }
    std::string ServerSocket() override {
        // A string cannot be atomic, so the path is copied out under the lock.
        std::lock_guard guard(lock_);
        return serverSocket_;
    }
    void SetServerSocket(std::string path) {
        std::lock_guard guard(lock_);
        serverSocket_ = std::move(path);
    }

    std::atomic<bool> hasDefault{true};
    std::atomic<bool> reachable{true};  // false: every call "did not reach" the spooler
    std::atomic<int> defaultReads{0};
    std::string settingsFile;  // watched by the spooler thread; set before it starts

private:
    FakeQueue& q_;
    std::mutex lock_;
    std::string serverSocket_;  // none: a server over the network
};
