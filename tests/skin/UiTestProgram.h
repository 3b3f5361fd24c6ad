#pragma once

#include <QApplication>
#include <QString>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "skin/DialogHost.h"
#include "support/TempProgramDir.h"

class QWidget;

// Failures show texts as text.
void PrintTo(const QString& text, std::ostream* out);

namespace tessaro::test {

// The Qt application of a GUI test (offscreen), made once per process with the program's look.
QApplication& UiApplication();

// A program directory for GUI tests: the built res/ and skin pictures copied into a temporary
// folder that is the current directory, and the UI configuration loaded from it, with `extra`
// (UTF-8 lines) appended to the installed configuration, or in its place when `replace` is set.
// The user's settings folder (XDG_CONFIG_HOME) and runtime folder (XDG_RUNTIME_DIR) point into
// it too.
class UiTestProgram {
 public:
  explicit UiTestProgram(const std::string& extra = {}, bool replace = false);

  const std::filesystem::path& path() const { return dir_.path(); }
  // Writes a solid-colour PNG below the program directory and returns its relative path.
  QString WritePicture(const QString& relative, QSize size, QColor color) const;

 private:
  TempProgramDir dir_;
};

// Saves the widget's image as build/screenshots/<name>.png.
void SaveScreenshot(QWidget& widget, const QString& name);

// Types the text into the widget key by key, as a keyboard or an input method would, also the
// characters QTest::keyClicks cannot send (Chinese).
void TypeText(QWidget* widget, const QString& text);

// A DialogHost that answers from a queue instead of showing anything, and remembers what it was
// asked. Installed for its lifetime.
class AnsweringDialogHost final : public DialogHost {
 public:
  struct Question {
    QString caption;
    QString text;
    unsigned type;
  };

  AnsweringDialogHost();
  ~AnsweringDialogHost() override;

  void AnswerNextBox(int result) { box_answers_.push_back(result); }
  void AnswerNextFile(const QString& path) { file_answers_.push_back(path); }
  const std::vector<Question>& questions() const { return questions_; }
  const std::vector<FileRequest>& file_requests() const { return file_requests_; }

  // The next queued answer; kIdOk for a box and "" (cancelled) for a file when none is queued.
  int MessageBox(const QString& caption, const QString& text, unsigned type) override;
  QString FileName(const FileRequest& request) override;

 private:
  std::vector<int> box_answers_;
  std::vector<QString> file_answers_;
  std::vector<Question> questions_;
  std::vector<FileRequest> file_requests_;
};

}  // namespace tessaro::test
