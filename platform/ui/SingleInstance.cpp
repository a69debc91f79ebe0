#include "platform/ui/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/system/PrivateFolder.h"

namespace zp::ui {

namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kAnswerTimeoutMs = 2000;
constexpr int kConnectAttempts = 20;
constexpr int kRetryDelayMs = 100;
constexpr int kHashDigits = 24;
// What clients may hold of the instance: a few connections waiting for their line at a
// time, each for a short while, the line of a few bytes.
constexpr std::size_t kMaxWaiting = 8;
constexpr int kLineDeadlineMs = 2000;
constexpr qint64 kMaxLineBytes = 64;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The display the windows go to: two X servers are two sessions.
std::string Session() {
    std::string display = Env("DISPLAY");
    if (!display.empty()) {
        std::size_t colon = display.rfind(':');
        std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
        if (dot != std::string::npos) display.resize(dot);
        return "x11:" + display;
    }
    std::string wayland = Env("WAYLAND_DISPLAY");
    if (!wayland.empty()) return "wl:" + wayland;
    return "session:" + Env("XDG_SESSION_ID");
}

std::string UserId() { return std::to_string(::geteuid()); }

// "zellport-<uid>-" and the hash digits.
std::size_t SocketNameLength() { return 9 + UserId().size() + 1 + kHashDigits; }

// The process at the other end of a local socket runs as this user.
bool PeerIsThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return size == sizeof peer && peer.uid == ::geteuid();
}

// In our own folder an entry of another owner was put there behind our back (only root
// can): it is nobody's instance of ours and goes.
void RemoveIfForeign(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) ::unlink(path.c_str());
}

bool IsOwnSocket(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::string SingleInstance::RuntimeDir() { return PrivateRuntimeFolder(SocketNameLength()); }

std::string SingleInstance::Identity(const std::string& windowClass, const std::string& scope) {
    return scope.empty() ? windowClass : windowClass + '\0' + scope;
}

std::string SingleInstance::SocketPath(const std::string& identity) {
    const std::string folder = RuntimeDir();
    if (folder.empty()) return std::string();
    std::string uid = UserId();
    std::string key = identity + '\0' + uid + '\0' + Session();
    QByteArray hash = QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                               QCryptographicHash::Sha256)
                          .toHex()
                          .left(kHashDigits);
    return folder + "/zellport-" + uid + "-" + hash.toStdString();
}

SingleInstance::SingleInstance(std::string identity, QObject* parent)
    : QObject(parent), identity_(std::move(identity)) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Outcome SingleInstance::Claim() {
    // The folder is checked afresh on every start.
    path_ = SocketPath(identity_);
    if (path_.empty()) return Outcome::Failed;
    QString path = QString::fromStdString(path_);
    RemoveIfForeign(path_ + ".lock");
    RemoveIfForeign(path_);
    auto lock = std::make_unique<QLockFile>(path + ".lock");
    lock->setStaleLockTime(0);  // stale only when its holder is gone
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) return Outcome::Failed;
        return AskFirstToRaise() ? Outcome::RaisedOther : Outcome::Failed;
    }
    lock_ = std::move(lock);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { Answer(); });
    if (!Listen()) {
        Release();
        return Outcome::Failed;
    }
    // Whether it still listens is looked at when an entry of its folder comes or goes:
    // anybody of this user may remove the socket file, and a server that stops (when an
    // accept fails) removes its own; nothing wakes the instance while nothing changes.
    listenCheck_ = std::make_unique<QFileSystemWatcher>();
    listenCheck_->addPath(QFileInfo(path).absolutePath());
    QObject::connect(listenCheck_.get(), &QFileSystemWatcher::directoryChanged, this, [this] { KeepListening(); });
    return Outcome::First;
}

// Holding the lock, any socket left at the path is stale (or ours, gone deaf).
bool SingleInstance::Listen() {
    const QString path = QString::fromStdString(path_);
    server_->close();
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

// A later start must always find the instance it would raise: a server that stopped, or a
// socket file that went, is put back.
void SingleInstance::KeepListening() {
    if (!server_ || (server_->isListening() && IsOwnSocket(path_))) return;
    Listen();
}

bool SingleInstance::RaiseRunning(const std::string& identity) {
    SingleInstance asker(identity);
    asker.path_ = SocketPath(identity);
    if (asker.path_.empty()) return false;
    // The lock's holder is the instance (listening, or about to): without a live holder
    // there is nobody to ask, and the lock is left as it is for whoever starts next.
    QLockFile lock(QString::fromStdString(asker.path_ + ".lock"));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0 ||
        ::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    return asker.AskFirstToRaise();
}

void SingleInstance::Release() {
    listenCheck_.reset();
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

// True once the request reached an instance of this user. One that is still starting (its
// event loop not yet running) does not answer in time, but the request waits in its
// socket and is served when the loop runs: this start has done its part either way.
bool SingleInstance::AskFirstToRaise() {
    QString path = QString::fromStdString(path_);
    // The first instance may hold the lock a moment before it listens.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (IsOwnSocket(path_)) {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (socket.waitForConnected(kConnectTimeoutMs)) {
                if (!PeerIsThisUser(socket.socketDescriptor())) return false;
                socket.write("raise\n");
                socket.waitForBytesWritten(kAnswerTimeoutMs);
                while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
                }
                return true;
            }
        }
        QThread::msleep(kRetryDelayMs);
    }
    return false;
}

void SingleInstance::Answer() {
    while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        // Only this user may bring the window forward.
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Qt reads no more than a line's worth; the rest stays in the kernel's buffer.
        socket->setReadBufferSize(kMaxLineBytes + 1);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A start sends its line as it connects: it is answered here, before any flood of
        // connections behind it can take its place.
        socket->waitForReadyRead(0);
        if (socket->canReadLine() || socket->bytesAvailable() > kMaxLineBytes) {
            Serve(socket);
            continue;
        }
        Wait(socket);
    }
}

// Only a few connections wait for their line at a time, each for a short while: the one
// that has waited longest makes room for a new one, so no client can use up the descriptors
// the server needs, and a request still gets in. A request sent while this instance was
// still starting is already waiting; it comes in as any other.
void SingleInstance::Wait(QLocalSocket* socket) {
    std::erase_if(waiting_, [](const QPointer<QLocalSocket>& s) { return s.isNull(); });
    while (waiting_.size() >= kMaxWaiting) {
        QPointer<QLocalSocket> oldest = waiting_.front();
        waiting_.pop_front();
        oldest->abort();
        oldest->deleteLater();
    }
    waiting_.push_back(socket);
    QTimer::singleShot(kLineDeadlineMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Serve(socket); });
}

// One line per connection: the answer goes out and the connection ends, so a client that
// sends requests without end and never reads the answers holds nothing.
void SingleInstance::Serve(QLocalSocket* socket) {
    if (socket->canReadLine()) {
        std::erase(waiting_, QPointer<QLocalSocket>(socket));
        const QByteArray line = socket->readLine(kMaxLineBytes + 1).trimmed();
        if (line == "raise") {
            RequestRaise();
            socket->write("ok\n");
        }
        socket->disconnectFromServer();
        return;
    }
    // A client that sends a long line without an end is cut off.
    if (socket->bytesAvailable() > kMaxLineBytes) socket->abort();
}

// However many requests arrive at once, the window is raised once for them.
void SingleInstance::RequestRaise() {
    if (raisePending_) return;
    raisePending_ = true;
    QTimer::singleShot(0, this, [this] {
        raisePending_ = false;
        if (onRaise) onRaise();
    });
}

}  // namespace zp::ui
