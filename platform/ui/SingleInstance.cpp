#include "platform/ui/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace zp::ui {

namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kAnswerTimeoutMs = 2000;
constexpr int kConnectAttempts = 20;
constexpr int kRetryDelayMs = 100;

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

}  // namespace

std::string SingleInstance::RuntimeDir() {
    std::string dir = Env("XDG_RUNTIME_DIR");
    QFileInfo info(QString::fromLocal8Bit(dir.c_str()));
    if (!dir.empty() && dir.front() == '/' && info.isDir() && info.isWritable()) return dir;
    return QDir::tempPath().toStdString();
}

std::string SingleInstance::Identity(const std::string& windowClass, const std::string& scope) {
    return scope.empty() ? windowClass : windowClass + '\0' + scope;
}

std::string SingleInstance::SocketPath(const std::string& identity) {
    std::string uid = std::to_string(::getuid());
    std::string key = identity + '\0' + uid + '\0' + Session();
    QByteArray hash = QCryptographicHash::hash(QByteArray(key.data(), static_cast<qsizetype>(key.size())),
                                               QCryptographicHash::Sha256)
                          .toHex()
                          .left(24);
    return RuntimeDir() + "/zellport-" + uid + "-" + hash.toStdString();
}

SingleInstance::SingleInstance(const std::string& identity, QObject* parent)
    : QObject(parent), path_(SocketPath(identity)) {}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Outcome SingleInstance::Claim() {
    QString path = QString::fromStdString(path_);
    auto lock = std::make_unique<QLockFile>(path + ".lock");
    lock->setStaleLockTime(0);  // stale only when its holder is gone
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) return Outcome::Failed;
        return AskFirstToRaise() ? Outcome::RaisedOther : Outcome::Failed;
    }
    // Holding the lock, any socket left behind is stale.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) return Outcome::Failed;
    QObject::connect(server.get(), &QLocalServer::newConnection, this, [this] { Answer(); });
    lock_ = std::move(lock);
    server_ = std::move(server);
    return Outcome::First;
}

void SingleInstance::Release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

bool SingleInstance::AskFirstToRaise() {
    QString path = QString::fromStdString(path_);
    // The first instance may hold the lock a moment before it listens.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(kAnswerTimeoutMs);
            while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
            }
            return socket.canReadLine() && socket.readLine().trimmed() == "ok";
        }
        QThread::msleep(kRetryDelayMs);
    }
    return false;
}

void SingleInstance::Answer() {
    while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            while (socket->canReadLine()) {
                QByteArray line = socket->readLine(64).trimmed();
                if (line == "raise") {
                    if (onRaise) onRaise();
                    socket->write("ok\n");
                    socket->flush();
                }
            }
            // A client that sends a long line without an end is cut off.
            if (socket->bytesAvailable() > 64) socket->disconnectFromServer();
        });
    }
}

}  // namespace zp::ui
