/*
 * A write-only QIODevice that passes each write to writer_. The caller calls Begin, writes through
 * the device, then calls Commit or Cancel. A write failure is remembered and the remaining bytes
 * are dropped, so the failure surfaces at Commit. AskSavePath starts the save dialog in the first
 * existing folder among the last save of this run, the folder kept in the settings, the given
 * standard location, and the home folder. It remembers the chosen folder for both this run and the
 * settings.
 */
#include "widgets/user_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "settings/settings_store.h"

namespace {

// The folder of the last save, percent-encoded: the settings file holds printable ASCII.
const QString kSaveFolderKey = QStringLiteral("Files/saveFolder");

// The folder of this run takes precedence over the one stored in the settings.
QString& SaveFolderThisRun() {
  static QString folder;
  return folder;
}

QString StartFolder(QStandardPaths::StandardLocation firstFolder) {
  QString folder = SaveFolderThisRun();
  if (folder.isEmpty()) {
    if (const std::optional<QString> kept = SettingsStore::Program().Text(kSaveFolderKey))
      folder = QUrl::fromPercentEncoding(kept->toLatin1());
  }
  // A remembered folder is used only if it still exists as a directory.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  folder = QStandardPaths::writableLocation(firstFolder);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

}  // namespace

UserFileSave::UserFileSave(const QString& path, QObject* parent) : QIODevice(parent), path_(path) {}

bool UserFileSave::Begin() {
  // The failure flag is reset so the same device can begin again.
  failed_ = false;
  if (!writer_.Open(QFile::encodeName(path_).toStdString())) {
    failed_ = true;
    return false;
  }
  // Unbuffered open sends each write straight to writeData.
  return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool UserFileSave::Commit() {
  close();
  // A failed write or an unopened writer leads to Cancel rather than Commit.
  if (failed_ || !writer_.IsOpen()) {
    writer_.Cancel();
    return false;
  }
  return writer_.Commit();
}

void UserFileSave::Cancel() {
  close();
  writer_.Cancel();
}

QString UserFileSave::Reason() const {
  return QString::fromLocal8Bit(writer_.Problem().c_str());
}

QString UserFileSave::ShownPath() const {
  return QDir::toNativeSeparators(path_);
}

// Reading is not supported, and -1 reports that as an error.
qint64 UserFileSave::readData(char*, qint64) {
  return -1;
}

qint64 UserFileSave::writeData(const char* data, qint64 size) {
  // After a failure the rest is dropped; Commit() says why.
  if (!failed_ && !writer_.Write(data, static_cast<std::size_t>(size))) failed_ = true;
  // Reporting the full size keeps callers from seeing partial writes.
  return size;
}

QString AskSavePath(QWidget* parent, const QString& title, const QString& fileName,
                    const QString& filter, QStandardPaths::StandardLocation firstFolder) {
  const QString path = QFileDialog::getSaveFileName(
      parent, title, StartFolder(firstFolder) + QLatin1Char('/') + fileName, filter);
  // A cancelled dialog returns an empty path, and no folder is remembered.
  if (path.isEmpty()) return path;
  const QString folder = QFileInfo(path).absolutePath();
  SaveFolderThisRun() = folder;
  // Slashes stay unencoded, so "/home/a b" is stored as "/home/a%20b".
  const QByteArray encoded = QUrl::toPercentEncoding(folder, "/");
  // A folder whose encoding is too long is not stored in the settings, but it is still remembered
  // for this run.
  if (encoded.size() <= SettingsStore::kMaxTextLength)
    SettingsStore::Program().SetText(kSaveFolderKey, QString::fromLatin1(encoded));
  return path;
}
