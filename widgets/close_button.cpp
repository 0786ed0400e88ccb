/*
 * The button is created as the window's child and is laid out only when the window's layout is a
 * box layout, in a right-aligned row appended at the bottom. Clicking it and pressing Escape both
 * close the window.
 */
#include "widgets/close_button.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "widgets/escape_key.h"

QPushButton* AddCloseButton(QWidget* window, const QString& objectName) {
  auto* button = new QPushButton(QStringLiteral("Close"), window);
  button->setObjectName(objectName);
  // With autoDefault off, the button does not become a dialog's default button, so Enter does not
  // close the window.
  button->setAutoDefault(false);
  button->setToolTip(QStringLiteral("Close this window (Esc)"));
  button->setAccessibleDescription(button->toolTip());
  if (auto* column = qobject_cast<QBoxLayout*>(window->layout())) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    column->addLayout(row);
  }
  QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
  OnEscape(window, [window] { window->close(); });
  return button;
}
