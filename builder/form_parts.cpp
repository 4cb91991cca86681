#include "form_parts.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls.h"

namespace quorvel::builder {

QString CurrentFolderOfDrive(const QString& mountPoint) {
    const QString current = QDir::currentPath();
    return ui::DriveComboBox::driveRootOf(current) == mountPoint ? current : mountPoint;
}

bool PressDefaultButton(QKeyEvent* event, QPushButton* defaultButton) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !defaultButton->isEnabled()) return false;
    defaultButton->click();
    event->accept();
    return true;
}

QLabel* NewLabel(QWidget* form, const QString& text, const char* name) {
    auto* label = new QLabel(text, form);
    label->setObjectName(name);
    return label;
}

QLineEdit* NewNamedBox(QWidget* form, QLabel* label, const char* name) {
    auto* box = NewControl<QLineEdit>(form, name, label->text());
    label->setBuddy(box);
    return box;
}

QPushButton* NewButton(QWidget* form, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, form);
    button->setObjectName(name);
    button->setAutoDefault(true);
    return button;
}

}  // namespace quorvel::builder
