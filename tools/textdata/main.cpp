// Builds the shipped text data from the public sources and the hand-written tables beside
// this file. See regenerate.sh for the sources and the call.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <clocale>
#include <cstdio>

#include "tools/common/gazetteer_file.h"
#include "tools/textdata/ascii_text.h"
#include "tools/textdata/caption_records.h"
#include "tools/textdata/category_rows.h"
#include "tools/textdata/data_file_writer.h"
#include "tools/textdata/location_records.h"
#include "tools/textdata/mission_rows.h"
#include "tools/textdata/row_order.h"
#include "tools/textdata/source_table.h"

namespace {

// Prints the message with the tool's prefix to stderr and returns 1, so main can return it as the
// exit status.
int Fail(const QString& message) {
  std::fprintf(stderr, "selenara_textdata: %s\n", qPrintable(message));
  return 1;
}

// moondata.005: label and value of each general figure, two cells a row.
QString GeneralRows(const QString& path, std::vector<std::string>* rows) {
  // general.tsv rows must have exactly two cells, label and value.
  const SourceTable::Result table = SourceTable::Read(path, 2);
  if (!table.ok()) return table.error;
  for (const SourceTable::Row& row : table.rows) {
    QString offending;
    const QString joined = row.cells[0].trimmed() + QLatin1Char('\t') + row.cells[1].trimmed();
    const auto ascii = AsciiText::Fold(joined, &offending);
    // A double quote, or a character Fold cannot map, stops the tool at that row's line.
    if (!ascii || joined.contains(QLatin1Char('"'))) {
      return QStringLiteral("%1:%2: double quote or no ASCII form").arg(path).arg(row.line);
    }
    rows->push_back(*ascii);
  }
  // The same RowOrder as every other list, applied to the joined row, so the label decides first.
  std::sort(rows->begin(), rows->end(), RowOrder::Less);
  return {};
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // What the tool writes is the same on every desktop: the application object has just set the
  // C library's locale from the environment, and printf-style numbers must not follow it.
  std::setlocale(LC_NUMERIC, "C");
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Writes captions.dat, moondata.001-006, latlong.dat and latzone.dat."));
  parser.addHelpOption();
  const QCommandLineOption gazetteerOption(QStringLiteral("gazetteer"),
                                           QStringLiteral("Uncompressed nomenclature.dat."),
                                           QStringLiteral("file"));
  const QCommandLineOption zoneTabOption(QStringLiteral("zone-tab"),
                                         QStringLiteral("The tz database's zone.tab."),
                                         QStringLiteral("file"));
  const QCommandLineOption isoOption(QStringLiteral("iso3166"),
                                     QStringLiteral("The tz database's iso3166.tab."),
                                     QStringLiteral("file"));
  const QCommandLineOption tablesOption(QStringLiteral("tables"),
                                        QStringLiteral("Folder of the hand-written tables."),
                                        QStringLiteral("folder"));
  const QCommandLineOption sitesOption(
      QStringLiteral("sites"),
      QStringLiteral("Published landing and impact points (tools/common/landing-sites.tsv)."),
      QStringLiteral("file"));
  const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                     QStringLiteral("folder"));
  parser.addOptions(
      {gazetteerOption, zoneTabOption, isoOption, tablesOption, sitesOption, outOption});
  // process() handles --help itself and exits on an unknown option before any check below.
  parser.process(app);
  // Every option is required; the first missing one ends the run before any source is read.
  for (const QCommandLineOption& option :
       {gazetteerOption, zoneTabOption, isoOption, tablesOption, sitesOption, outOption}) {
    if (!parser.isSet(option))
      return Fail(QStringLiteral("--%1 is required").arg(option.names()[0]));
  }
  const QDir tables(parser.value(tablesOption));
  const QDir out(parser.value(outOption));

  // Each source is built and checked in turn, and any failure returns before the write loop, so a
  // bad source never leaves a partial set of files.
  const GazetteerFile::Result gazetteer = GazetteerFile::ReadMoon(parser.value(gazetteerOption));
  if (!gazetteer.ok()) return Fail(gazetteer.error);
  const CategoryRows categories = CategoryRows::Build(gazetteer.features);
  if (!categories.error.isEmpty()) return Fail(categories.error);

  std::vector<std::string> general;
  const QString generalError =
      GeneralRows(tables.filePath(QStringLiteral("general.tsv")), &general);
  if (!generalError.isEmpty()) return Fail(generalError);

  // The missions table comes from the tables folder; the landing points file comes from its own
  // option.
  const MissionRows::Result missions = MissionRows::Build(
      tables.filePath(QStringLiteral("missions.tsv")), parser.value(sitesOption));
  if (!missions.ok()) return Fail(missions.error);

  const CaptionRecords::Result captions =
      CaptionRecords::Build(tables.filePath(QStringLiteral("captions.tsv")));
  if (!captions.ok()) return Fail(captions.error);

  const LocationRecords::Result locations =
      LocationRecords::Build(parser.value(zoneTabOption), parser.value(isoOption));
  if (!locations.ok()) return Fail(locations.error);

  // The pointers refer to the results above, which live until main returns.
  const std::vector<std::pair<QString, const std::vector<std::string>*>> outputs{
      {QStringLiteral("moondata.001"), &categories.craters},
      {QStringLiteral("moondata.002"), &categories.maria},
      {QStringLiteral("moondata.003"), &categories.mountains},
      {QStringLiteral("moondata.004"), &categories.others},
      {QStringLiteral("moondata.005"), &general},
      {QStringLiteral("moondata.006"), &missions.rows},
      {QStringLiteral("captions.dat"), &captions.lines},
      {QStringLiteral("latlong.dat"), &locations.lines},
      {QStringLiteral("latzone.dat"), &locations.zones},
  };
  // Files are written in table order and a failure stops at that file, so the files before it are
  // already replaced while the later ones keep their old content.
  for (const auto& [name, lines] : outputs) {
    const QString error = DataFileWriter::Write(out.filePath(name), *lines);
    if (!error.isEmpty()) return Fail(error);
    // The name is left-aligned in 13 columns, followed by the line count.
    std::printf("%-13s %zu lines\n", qPrintable(name), lines->size());
  }
  return 0;
}
