// A second program on the same log, for test_log_store:
//   write PATH N TAG   adds N entries, each its own write, and prints "wrote N"
//   hold PATH MS       takes the log's write lock for MS milliseconds, then lets go
//   open PATH          prints "ok" or the store's problem
//   fsize PATH BYTES   with files limited to BYTES, adds entries until one fails and prints
//                      the problem
#include <sys/resource.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <cstdio>

#include "log/log_store.h"

namespace {

LogEntry Entry(const std::string& tag, int n) {
  LogEntry e;
  e.start = Instant::FromUnixSeconds(1805228700 + 60.0 * n);
  e.site = {51.5, 0.0};
  e.notes = tag + " " + std::to_string(n) + std::string(2000, 'x');
  e.features.push_back({"copernicus", "Copernicus", 5.0});
  return e;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const QString mode = args[1];
  const QString path = args[2];
  if (mode == QLatin1String("hold")) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);
    if (!db.open()) return 1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return 1;
    std::printf("held\n");
    std::fflush(stdout);
    QThread::msleep(args.value(3).toULong());
    q.exec(QStringLiteral("ROLLBACK"));
    return 0;
  }
  if (mode == QLatin1String("fsize")) {
    // Past the limit a write fails with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t bytes = args.value(3).toULongLong();
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  LogStore store(path);
  if (!store.Open()) {
    std::printf("%s\n", qPrintable(store.Problem()));
    return 1;
  }
  if (mode == QLatin1String("open")) {
    std::printf("ok\n");
    return 0;
  }
  if (mode == QLatin1String("write")) {
    const int count = args.value(3).toInt();
    const std::string tag = args.value(4).toStdString();
    for (int n = 0; n < count; ++n) {
      LogEntry e = Entry(tag, n);
      QString problem;
      if (!store.AddEntry(e, &problem)) {
        std::printf("%s\n", qPrintable(problem));
        return 1;
      }
    }
    std::printf("wrote %d\n", count);
    return 0;
  }
  if (mode == QLatin1String("fsize")) {
    for (int n = 0; n < 100000; ++n) {
      LogEntry e = Entry("fill", n);
      QString problem;
      if (!store.AddEntry(e, &problem)) {
        std::printf("%d %s\n", n, qPrintable(problem));
        return 0;
      }
    }
    return 1;
  }
  return 2;
}
