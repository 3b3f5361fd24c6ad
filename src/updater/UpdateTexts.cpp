/*
 * Turns the updater's progress and outcome records into the texts its user reads: a heading for
 * each stage, the downloaded amount during the download, and a sentence or two for the outcome.
 * Outcome builds its text from the private Reason, which fills in the outcome's detail (a path or
 * address) and, for write errors, the system's error text, then adds that nothing was changed
 * where that holds.
 */
#include "updater/UpdateTexts.h"

#include <cerrno>
#include <cstring>

namespace tessaro::UpdateTexts {
namespace {

// Binary megabytes with one decimal: 12,897,485 bytes is 12,897,485 / 1,048,576 = 12.3, shown as
// 12.3 MB.
QString Megabytes(std::uint64_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) +
         QStringLiteral(" MB");
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The reason, with the path or address concerned.
QString Reason(const UpdateOutcome& outcome) {
  const QString detail = Utf8(outcome.detail);
  switch (outcome.error) {
    // No reason text for these: Outcome gives success and cancellation texts of its own.
    case UpdateError::kNone:
    case UpdateError::kCancelled:
      return {};
    case UpdateError::kNotWritable:
      return QStringLiteral(
                 "程序所在的文件夹 %1 不能写入。已安装到系统目录的程序请通过系统的"
                 "软件包管理器更新。")
          .arg(detail);
    case UpdateError::kBusy:
      return QStringLiteral("另一个更新程序正在更新此程序，请等待它完成。");
    case UpdateError::kNoVersion:
      return QStringLiteral("更新服务器没有提供新版本。");
    case UpdateError::kDownloadFailed:
      return QStringLiteral("无法从更新服务器下载 %1，请检查网络连接后重试。").arg(detail);
    case UpdateError::kUnsigned:
      return QStringLiteral("新版本没有签名，不能安装。");
    case UpdateError::kBadSignature:
      return QStringLiteral("新版本的签名不正确，它可能被篡改，不能安装。");
    case UpdateError::kBadManifest:
      return QStringLiteral("新版本的文件清单有误（%1），不能安装。").arg(detail);
    case UpdateError::kPathOutside:
      return QStringLiteral("新版本要写入程序文件夹之外或不允许更改的位置（%1），不能安装。")
          .arg(detail);
    case UpdateError::kHashMismatch:
      return QStringLiteral("下载的文件 %1 与新版本不符，可能已损坏或被篡改。").arg(detail);
    case UpdateError::kTruncated:
      return QStringLiteral("文件 %1 没有下载完整，请检查网络连接后重试。").arg(detail);
    case UpdateError::kWriteFailed:
      // A full disk gets a message of its own; any other errno is shown through strerror,
      // converted from the local 8-bit encoding.
      if (outcome.system_error == ENOSPC) {
        return QStringLiteral("磁盘空间不足，无法写入 %1。").arg(detail);
      }
      return QStringLiteral("无法写入 %1（%2）。")
          .arg(detail, QString::fromLocal8Bit(std::strerror(outcome.system_error)));
    case UpdateError::kSwitchFailed:
      return QStringLiteral("替换程序文件时出错（%1），下次启动程序时将恢复为完整的一个版本。")
          .arg(detail);
  }
  // Reached only for an error value outside the listed cases.
  return {};
}

}  // namespace

QString Heading(const UpdateProgress& progress) {
  const QString version = Utf8(progress.version);
  switch (progress.stage) {
    case UpdateStage::kChecking:
      return QStringLiteral("正在检查新版本…");
    case UpdateStage::kDownloading:
      return QStringLiteral("正在下载新版本 %1…").arg(version);
    case UpdateStage::kInstalling:
      return QStringLiteral("正在安装新版本 %1…").arg(version);
    case UpdateStage::kDone:
      return QStringLiteral("已更新到 %1，正在启动 Tessaro…").arg(version);
  }
  return {};
}

QString Amount(const UpdateProgress& progress) {
  // Empty outside the download stage, which leaves CUpdateWindow's detail line blank.
  if (progress.stage != UpdateStage::kDownloading) return {};
  return QStringLiteral("已下载 %1 / %2")
      .arg(Megabytes(progress.done_bytes), Megabytes(progress.total_bytes));
}

QString Outcome(const UpdateOutcome& outcome) {
  if (outcome.ok()) {
    return QStringLiteral("已更新到 %1，正在启动 Tessaro…").arg(Utf8(outcome.version));
  }
  if (outcome.error == UpdateError::kCancelled) {
    return QStringLiteral("更新已取消，程序没有任何改动。");
  }
  // For these two the sentence that nothing was changed is left out: kSwitchFailed happens while
  // program files are being replaced, and kBusy means another updater is at work on the folder.
  if (outcome.error == UpdateError::kSwitchFailed || outcome.error == UpdateError::kBusy) {
    return Reason(outcome);
  }
  return Reason(outcome) + QStringLiteral("\n程序没有任何改动，仍是原来的版本。");
}

}  // namespace tessaro::UpdateTexts
