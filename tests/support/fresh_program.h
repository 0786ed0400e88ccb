#pragma once

#include <QDate>
#include <QStringList>
#include <string>

#include "state/global.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

// Puts the program back to how it starts: no value in any program-wide variable, data read
// from `folder`, a fixed "today", and every message the program would show collected in
// `messages` instead of waiting for a click.
inline void StartFreshProgram(const std::string& folder, const QDate& today,
                              QStringList* messages) {
  ResetGlobal();
  ProgramFolder::Set(folder);
  Clock::SetTodayForTesting(today);
  messages->clear();
  Messages::SetSinkForTesting([messages](const QString& text) { *messages << text; });
}
