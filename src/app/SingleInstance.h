#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace tessaro {

// One running program per user. The running program's main window answers on a local socket
// named after the program's marker GUID; a later start asks it to show its main window and then
// ends without showing anything. The socket lives in $XDG_RUNTIME_DIR, which only its user can
// enter (else in the temporary folder, the user id in its name, readable by the user alone).
// Until the main window listens, while the login dialog still shows, a second start is not
// turned away. UI thread only.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // The socket's name (a full path).
  static QString ServerName();

  // Asks this user's running program to show and raise its main window. True when one runs:
  // the caller then ends. Waits at most a few seconds for a running program that is busy.
  static bool ShowRunningInstance();

  // Starts answering later starts; every request calls `show`. A socket left by a program that
  // ended abnormally is replaced. False (logged) when another running program answers on it:
  // its socket stays its own.
  bool Listen(std::function<void()> show);
  // Stops answering: a start from now on runs normally.
  void Close();
  bool IsListening() const;

 private:
  void Answer();

  QLocalServer* server_;
  std::function<void()> show_;
};

}  // namespace tessaro
