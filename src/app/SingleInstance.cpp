#include "app/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "base/Log.h"

namespace tessaro {
namespace {

// The single-instance marker of the program's main window.
constexpr char kMarker[] = "{D71076DE-951E-46D4-A08E-A86A6F8A0357}";
constexpr char kShowRequest[] = "show\n";
constexpr char kShownReply[] = "shown\n";
constexpr int kLongestRequest = 64;
constexpr int kConnectWait = 1000;
// A running program answers from its event loop; one that is busy (its exit routine waiting for
// workers) still counts as running.
constexpr int kReplyWait = 3000;

bool SomeoneListens(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  return probe.waitForConnected(kConnectWait);
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable()) {
    return runtime + QStringLiteral("/tessaro-") + QLatin1String(kMarker);
  }
  return QDir::tempPath() + QStringLiteral("/tessaro-%1-").arg(getuid()) + QLatin1String(kMarker);
}

bool SingleInstance::ShowRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(ServerName());
  if (!socket.waitForConnected(kConnectWait)) return false;
  socket.write(kShowRequest);
  socket.flush();
  if (!socket.waitForReadyRead(kReplyWait) || !socket.readAll().startsWith("shown")) {
    Log::Info("ShowRunningInstance() - the running program did not answer in time");
  }
  return true;
}

bool SingleInstance::Listen(std::function<void()> show) {
  show_ = std::move(show);
  const QString name = ServerName();
  // Listening puts the new socket in place of any file of that name, so a running program's
  // socket must be recognised first; what nobody answers on is left over and goes.
  if (SomeoneListens(name)) {
    Log::Error("SingleInstance::Listen() - another running program answers");
    return false;
  }
  QLocalServer::removeServer(name);
  if (server_->listen(name)) return true;
  Log::Error(u"SingleInstance::Listen() - " + server_->errorString().toStdU16String());
  return false;
}

void SingleInstance::Close() {
  if (server_->isListening()) server_->close();
}

bool SingleInstance::IsListening() const { return server_->isListening(); }

void SingleInstance::Answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest) socket->abort();
        return;
      }
      if (socket->readLine() == kShowRequest && show_) show_();
      socket->write(kShownReply);
      socket->disconnectFromServer();
    });
  }
}

}  // namespace tessaro
