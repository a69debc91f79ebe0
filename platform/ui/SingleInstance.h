// One instance per identity (the window class text) for this user on this display: the
// first start listens on a local socket, a later start asks it to raise its window and
// ends. A lock file beside the socket decides who is first, so two starts at the same
// moment cannot both listen, and only the lock holder may remove a stale socket. Both live
// in a folder only this user can change, and only this user's processes are listened to
// or taken for an instance.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QFileSystemWatcher>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zp::ui {

class SingleInstance : public QObject {
public:
    enum class Outcome {
        First,        // this process is the instance; onRaise runs when another start asks
        RaisedOther,  // another process is the instance and was asked to raise its window
                      // (it may still be starting and answer only once it runs)
        Failed,       // neither could be established
    };

    explicit SingleInstance(std::string identity, QObject* parent = nullptr);
    ~SingleInstance() override;

    Outcome Claim();
    // Stops answering and gives the identity free.
    void Release();

    // Asks the instance of identity, when one runs or is starting, to raise its window;
    // false when there is none. Never becomes the instance itself, not even for a moment,
    // so a start of that identity at the same time is never turned away.
    static bool RaiseRunning(const std::string& identity);

    // Called on the first instance when a later start asks it to come forward.
    std::function<void()> onRaise;

    // The identity of a window class within a scope (see CSwitchApp::instanceScope).
    static std::string Identity(const std::string& windowClass, const std::string& scope);
    // The socket's full path for an identity in the current session; empty when there is
    // no private folder to hold it.
    static std::string SocketPath(const std::string& identity);
    // The folder the socket and its lock go in: XDG_RUNTIME_DIR only when it is this
    // user's own and nobody else may write to it, otherwise a private folder of the user's
    // (see zp::PrivateRuntimeFolder); checked on every call.
    static std::string RuntimeDir();

private:
    bool AskFirstToRaise();
    bool Listen();
    void KeepListening();
    void Answer();
    void Wait(QLocalSocket* socket);
    void Serve(QLocalSocket* socket);
    void RequestRaise();

    std::string identity_;
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QFileSystemWatcher> listenCheck_;
    std::deque<QPointer<QLocalSocket>> waiting_;  // for their line, the longest waiting first
    bool raisePending_ = false;
};

}  // namespace zp::ui
