#pragma once

#include <QString>

class QWidget;

namespace tessaro {

// Where every message box and file dialog of the program goes. The program uses the modal host;
// tests install one that answers at once, so no test ever waits on a modal window.
class DialogHost {
 public:
  struct FileRequest {
    bool save = true;      // a save dialog (with overwrite prompt), else an open dialog
    QString extension;     // default extension without the dot, e.g. "txt"
    QString default_name;  // e.g. "文档01"
    QString filter;        // pairs of description and pattern: "Txt Files (*.txt)|*.txt|"
  };

  virtual ~DialogHost() = default;

  // Shows a skinned message box (MessageBox type bits) and returns its result (kIdOk, ...).
  virtual int MessageBox(const QString& caption, const QString& text, unsigned type) = 0;
  // The chosen file, or the empty text when the user cancelled.
  virtual QString FileName(const FileRequest& request) = 0;

  static DialogHost& Current();
  // Installs a host; nullptr restores the modal host. UI thread only.
  static void Install(DialogHost* host);

  // The window a box belongs to when no window of the program is active (the user works in
  // another program, or the main window waits hidden in the tray): the program's main window,
  // so that the box stays modal to it instead of floating on its own. nullptr when there is none.
  static void SetMainWindow(QWidget* window);
  // The owner of the next modal box: the modal dialog in front, else the active window, else
  // the main window.
  static QWidget* Owner();
};

}  // namespace tessaro
