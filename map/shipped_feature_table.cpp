/*
 * Reads the compiled-in feature table once and gives every later caller the same result, an error
 * included.
 */
#include "map/shipped_feature_table.h"

#include <QFile>

namespace ShippedFeatureTable {

const FeatureTableLoad& Load() {
  // A function-local static is set up only once, even when first calls race, so a failed open is
  // kept and not retried.
  static const FeatureTableLoad kLoad = [] {
    QFile file(QString::fromLatin1(kResourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
      FeatureTableLoad failed;
      failed.error = std::string(kResourcePath) + ": " + file.errorString().toStdString();
      return failed;
    }
    const QByteArray bytes = file.readAll();
    return LoadFeatureTable(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            kResourcePath);
  }();
  return kLoad;
}

}  // namespace ShippedFeatureTable
