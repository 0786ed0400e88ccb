#include "widgets/user_file_save.h"

#include <QDir>
#include <QFile>

UserFileSave::UserFileSave(const QString& path, QObject* parent)
    : QIODevice(parent), path_(path) {}

bool UserFileSave::Begin() {
  failed_ = false;
  if (!writer_.Open(QFile::encodeName(path_).toStdString())) {
    failed_ = true;
    return false;
  }
  return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool UserFileSave::Commit() {
  close();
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

qint64 UserFileSave::readData(char*, qint64) {
  return -1;
}

qint64 UserFileSave::writeData(const char* data, qint64 size) {
  // After a failure the rest is dropped; Commit() says why.
  if (!failed_ && !writer_.Write(data, static_cast<std::size_t>(size))) failed_ = true;
  return size;
}
