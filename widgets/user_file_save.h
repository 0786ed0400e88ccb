#pragma once

#include <QIODevice>
#include <QStandardPaths>
#include <QString>

#include "text/atomic_file_writer.h"

// A file the user named (a picture, a table, a PDF): written whole or not at all through
// AtomicFileWriter, as a device Qt's writers can fill. Only a regular file or a new one is
// replaced; a link leads to the file it names. Every save the user asks for goes through here.
// A failed write is reported by Commit(), not to the writer filling the device: the PNG
// library would print its own complaint on stderr beside ours.
class UserFileSave : public QIODevice {
  Q_OBJECT

 public:
  explicit UserFileSave(const QString& path, QObject* parent = nullptr);

  // Checks the target and opens the temporary file beside it; false with Reason() set.
  bool Begin();
  // Renames the finished file over the target; false with Reason() set and the target as it
  // was, also when a write before failed.
  bool Commit();
  // Drops what was written; the target stays as it was.
  void Cancel();

  // Why it failed, in the system's words ("No space left on device", "not a regular file").
  QString Reason() const;
  // The file as the user named it, in native form, for messages.
  QString ShownPath() const;

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  QString path_;
  AtomicFileWriter writer_;
  bool failed_ = false;
};

class QWidget;

// The save dialog for a file the user names: it opens in the folder of the last save (this
// run's, or the one remembered from an earlier run), else in the user's own folder for the kind
// (Pictures, Documents), never in the program's working folder. The folder chosen is
// remembered. An empty text when the user cancels.
QString AskSavePath(QWidget* parent, const QString& title, const QString& fileName,
                    const QString& filter, QStandardPaths::StandardLocation firstFolder);
