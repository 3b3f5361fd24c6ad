#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace tessaro {

// The registrar's password check of one account (AccountStore::VerifyAccount), run on a worker
// thread so that the dialog that asked stays painted and movable while the request is under way;
// the request keeps its HTTP time-outs. The answer comes back on the UI thread, unless the
// object is gone by then: a dialog closed during a check just never hears of it. The thread
// touches only process-wide objects, and the program waits for it before it ends (AnyRunning).
class AccountCheck : public QObject {
  Q_OBJECT

 public:
  // verified, or the text to show (the registrar's message or the network failure).
  using Done = std::function<void(bool verified, const std::u16string& message)>;

  explicit AccountCheck(QObject* parent = nullptr);
  ~AccountCheck() override;

  // Starts the check; `done` runs on the UI thread when it ends. False while one is under way.
  bool Start(const std::u16string& varnel_id, const std::u16string& password, Done done);
  bool IsRunning() const { return running_; }
  // Drops the answer of the check under way (its dialog ended); a new check may start.
  void Cancel();

  // Whether a check of any dialog is still under way in this process.
  static bool AnyRunning();

 private:
  // Whether the answer still has somewhere to go; read and written on the UI thread only.
  std::shared_ptr<bool> alive_;
  bool running_ = false;
};

}  // namespace tessaro
