/*
 * Provides the default modal dialog host and the switch between hosts: Current returns whatever
 * Install last set, falling back to the modal one, and Owner picks each box's parent. The modal
 * host shows a CSKMessagebox or a Qt file dialog, converting the pipe-separated filter to Qt's
 * form.
 */
#include "skin/DialogHost.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include "base/DataDir.h"
#include "skin/CSKMessagebox.h"

namespace tessaro {
namespace {

// "Txt Files (*.txt)|*.txt|" becomes "Txt Files (*.txt)": the descriptions, one per line.
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
  QStringList descriptions;
  // Only the description of each pair is kept; a trailing description without a pattern is
  // dropped, e.g. "A|*.a|B" gives "A".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) descriptions << parts[i];
  return descriptions.join(QStringLiteral(";;"));
}

// A name alone is proposed in the current (program) directory; an installed copy's cannot be
// written, so there the dialog starts in the user's home folder.
QString ProposedPath(const QString& name) {
  return name.isEmpty() || !DataDir::IsPerUser() ? name : QDir::home().filePath(name);
}

class ModalDialogHost final : public DialogHost {
 public:
  int MessageBox(const QString& caption, const QString& text, unsigned type) override {
    CSKMessagebox box(text, caption, type, Owner());
    return box.DoModal();
  }

  QString FileName(const FileRequest& request) override {
    QWidget* parent = Owner();
    // Without a default name nothing is proposed; otherwise name and extension join, e.g. "doc"
    // and "txt" give "doc.txt".
    const QString proposed = request.default_name.isEmpty()
                                 ? QString()
                                 : ProposedPath(request.default_name + u'.' + request.extension);
    QString chosen =
        request.save ? QFileDialog::getSaveFileName(parent, {}, proposed, QtFilter(request.filter))
                     : QFileDialog::getOpenFileName(parent, {}, {}, QtFilter(request.filter));
    // An empty result (cancel) is returned as is, and a chosen name that already has any suffix
    // keeps it.
    if (!chosen.isEmpty() && request.save && QFileInfo(chosen).suffix().isEmpty() &&
        !request.extension.isEmpty()) {
      chosen += u'.' + request.extension;
    }
    return chosen;
  }
};

ModalDialogHost modal_host;
DialogHost* current_host = &modal_host;
// QPointer turns null when the main window is destroyed, so Owner then returns nullptr instead of
// a dangling pointer.
QPointer<QWidget> main_window;

}  // namespace

DialogHost& DialogHost::Current() { return *current_host; }

void DialogHost::Install(DialogHost* host) { current_host = host ? host : &modal_host; }

void DialogHost::SetMainWindow(QWidget* window) { main_window = window; }

QWidget* DialogHost::Owner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return main_window;
}

}  // namespace tessaro
