/*
 * Supports the GUI tests with an offscreen QApplication made once per process with the program's
 * look. UiTestProgram sets up a temporary program directory holding the built resources and skin.
 * Further helpers save screenshots, type text key by key and answer dialogs from queues. The
 * UiTestProgram constructor points the XDG folders into that directory and makes sure the
 * application exists. It then copies the skin, rewrites the configuration file and reloads the
 * shared UiConfig.
 */
#include "skin/UiTestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "base/Text.h"
#include "base/TextFile.h"
#include "skin/DialogResult.h"
#include "skin/SkinLook.h"
#include "skin/UiConfig.h"

// Fontconfig keeps its caches for the life of the process; LeakSanitizer would report them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// GoogleTest picks up this overload when printing QString values in failures, showing them as
// quoted UTF-8.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tessaro::test {

// The function-local statics create the application on the first call only; argc and argv are
// static because QApplication keeps references to them for its whole life, and the application is
// never deleted.
QApplication& UiApplication() {
  static int argc = 1;
  static char name[] = "tessaro-test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    // GUI tests never open real windows, whoever runs them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* created = new QApplication(argc, argv);
    SkinLook::InstallApplicationLook(*created);
    return created;
  }();
  return *application;
}

UiTestProgram::UiTestProgram(const std::string& extra, bool replace)
    : dir_(TempProgramDir::Contents::kInstalledResources) {
  // The user's settings and the running program's socket stay inside the test's folder, so a
  // test never sees the user's own Tessaro and never changes the user's files.
  const std::filesystem::path runtime = dir_.path() / "runtime";
  std::filesystem::create_directories(runtime);
  // The XDG runtime folder is expected to be reachable by its owner only.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
  UiApplication();
  std::filesystem::copy(InstalledBinDir() / "skin", dir_.path() / "skin",
                        std::filesystem::copy_options::recursive);
  // Unless replacing, the installed configuration is read first and extra is appended after a
  // newline. It is converted from UTF-8 to GB18030 to match the file's encoding, and
  // UiConfig::Instance then reloads the result.
  std::string config;
  if (!replace) ReadFileBytes(dir_.path() / "res/uiconfigure.str", &config);
  config += "\n" + Utf16ToGb18030(Utf8ToUtf16(extra));
  dir_.WriteFile("res/uiconfigure.str", config);
  UiConfig::Instance().Load();
}

QString UiTestProgram::WritePicture(const QString& relative, QSize size, QColor color) const {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  // The returned path stays relative, as configuration values name pictures, while the file is
  // written at the full path below the program directory.
  const QString full = QString::fromStdString((dir_.path() / relative.toStdString()).string());
  QDir().mkpath(QFileInfo(full).path());
  image.save(full);
  return relative;
}

void SaveScreenshot(QWidget& widget, const QString& name) {
  QDir().mkpath(QStringLiteral(TESSARO_SCREENSHOT_DIR));
  widget.grab().save(QStringLiteral(TESSARO_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

// Installation lasts exactly as long as the object: the constructor installs it and the destructor
// clears the host.
AnsweringDialogHost::AnsweringDialogHost() { DialogHost::Install(this); }

AnsweringDialogHost::~AnsweringDialogHost() { DialogHost::Install(nullptr); }

// Records each question even when no answer is queued, so tests can check every box that was
// raised.
int AnsweringDialogHost::MessageBox(const QString& caption, const QString& text, unsigned type) {
  questions_.push_back({caption, text, type});
  if (box_answers_.empty()) return kIdOk;
  const int answer = box_answers_.front();
  box_answers_.erase(box_answers_.begin());
  return answer;
}

QString AnsweringDialogHost::FileName(const FileRequest& request) {
  file_requests_.push_back(request);
  if (file_answers_.empty()) return {};
  const QString answer = file_answers_.front();
  file_answers_.erase(file_answers_.begin());
  return answer;
}

}  // namespace tessaro::test
