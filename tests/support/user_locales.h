#pragma once

#include <QByteArray>
#include <QLocale>
#include <QtTest>
#include <clocale>
#include <cstring>

// Runs every test function of a class once per user locale: the C locale the suite starts in
// and two decimal-comma locales, set as the application object sets the desktop's language.
// Use from initTestCase_data() and init(); restore with LeaveUserLocale() in cleanupTestCase().
inline void AddUserLocaleRows() {
  QTest::addColumn<QByteArray>("userLocale");
  for (const char* name : {"C.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"})
    QTest::newRow(name) << QByteArray(name);
}

// Enters the current row's locale; fails the test when the locale is not installed (a fresh
// machine gets it from tools/selenara.sh), so a missing locale cannot pass unseen.
#define ENTER_USER_LOCALE()                                                                      \
  do {                                                                                           \
    QFETCH_GLOBAL(QByteArray, userLocale);                                                       \
    QVERIFY2(std::setlocale(LC_ALL, userLocale.constData()) != nullptr,                          \
             "locale not installed: " + userLocale + " (tools/selenara.sh generates it)");       \
    const bool comma = !userLocale.startsWith("C.");                                             \
    QCOMPARE(std::strcmp(std::localeconv()->decimal_point, comma ? "," : "."), 0);               \
    QLocale::setDefault(QLocale(QString::fromLatin1(userLocale.left(userLocale.indexOf('.'))))); \
  } while (false)

inline void LeaveUserLocale() {
  std::setlocale(LC_ALL, "C.UTF-8");
  QLocale::setDefault(QLocale::c());
}
