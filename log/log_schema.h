#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The log file's layout and how each older layout is brought up to this one.
namespace LogSchema {

// PRAGMA user_version of the layout this program writes. 1: entries named their features in
// one text and kept instants as ISO text; 2: one row per feature, instants in Unix seconds,
// Barlow lenses, the place's name and clock, retired instruments.
constexpr int kVersion = 2;
// PRAGMA application_id of every Selenara log ("SLNL").
constexpr int kApplicationId = 0x534C4E4C;

// The statements that make an empty file a log of the current layout.
QStringList CreateStatements();

// Brings a log of `fromVersion` to kVersion inside the transaction the caller holds. False
// with `problem` naming what could not be carried over; the caller rolls back.
bool Migrate(QSqlDatabase& db, int fromVersion, QString* problem);

}  // namespace LogSchema
