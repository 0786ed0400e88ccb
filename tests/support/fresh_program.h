#pragma once

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "settings/settings_store.h"
#include "state/global.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

// Nothing remembered from an earlier window of the same test program: the program's settings
// file becomes a file of its own, not there yet.
inline void StartWithNothingRemembered() {
  static QTemporaryDir settingsFolder;  // removed when the test program ends
  static int start = 0;
  SettingsStore::SetProgramPathForTesting(
      settingsFolder.filePath(QStringLiteral("start%1/Selenara.ini").arg(++start)));
}

// Puts the program back to how it starts for a new user: no value in any program-wide
// variable, nothing remembered (a settings file of its own, not there yet), data read from
// `folder`, a fixed "today", and every message the program would show collected in
// `messages` instead of waiting for a click.
inline void StartFreshProgram(const std::string& folder, const QDate& today,
                              QStringList* messages) {
  ResetGlobal();
  StartWithNothingRemembered();
  ProgramFolder::Set(folder);
  Clock::SetTodayForTesting(today);
  messages->clear();
  Messages::SetSinkForTesting([messages](const QString& text) { *messages << text; });
}
