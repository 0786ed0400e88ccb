/*
 * For each row, the control is found by object name, checking the root itself before its
 * descendants. The accessible name is set only when the row gives one, and the same description
 * becomes both the accessible description and the tooltip.
 */
#include "widgets/control_descriptions.h"

#include <QString>
#include <QWidget>

void DescribeControls(QWidget* root, std::initializer_list<ControlDescription> table) {
  for (const ControlDescription& row : table) {
    const QString objectName = QString::fromLatin1(row.objectName);
    QWidget* control =
        root->objectName() == objectName ? root : root->findChild<QWidget*>(objectName);
    if (!control) continue;
    // An empty name leaves the control's own accessible name, such as its caption.
    if (row.name[0] != '\0') control->setAccessibleName(QString::fromUtf8(row.name));
    const QString description = QString::fromUtf8(row.description);
    control->setAccessibleDescription(description);
    control->setToolTip(description);
  }
}
