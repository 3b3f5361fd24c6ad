// The reference of bench/startup_time.py: a bare Qt program that shows one dialog of the login
// dialog's size with a few plain controls, and writes the same first-paint mark as the desktop
// program (TESSARO_TRACE_STARTUP), so both are timed the same way.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/StartupTrace.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.resize(400, 300);
  dialog.setWindowTitle(QStringLiteral("登录"));
  QLabel label(QStringLiteral("请输入禾鸥ID和密码登录!"), &dialog);
  label.setGeometry(36, 142, 328, 42);
  QLineEdit account(&dialog);
  account.setGeometry(108, 56, 256, 34);
  QLineEdit password(&dialog);
  password.setGeometry(108, 102, 256, 34);
  password.setEchoMode(QLineEdit::Password);
  QPushButton login(QStringLiteral("登录"), &dialog);
  login.setGeometry(108, 190, 256, 38);
  tessaro::StartupTrace::WatchFirstPaint(&dialog, "login dialog");
  dialog.show();
  return application.exec();
}
