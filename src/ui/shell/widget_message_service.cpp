/*
 * Shows a modal Qt message box for the MessageService interface. It maps the requested button set
 * to Qt's standard buttons and an icon, then maps the pressed button back to a MessageResult.
 */
#include "ui/shell/widget_message_service.h"

#include <QMessageBox>

namespace tessel {

MessageResult WidgetMessageService::showMessageBox(const QString& text, const QString& caption,
                                                   MessageButtons buttons) {
    // Ok alone keeps the information icon; each set that asks for a choice switches to the
    // question icon.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (buttons) {
    case MessageButtons::Ok:
        break;
    case MessageButtons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        icon = QMessageBox::Question;
        break;
    case MessageButtons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        icon = QMessageBox::Question;
        break;
    case MessageButtons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        icon = QMessageBox::Question;
        break;
    }
    // The texts carry Windows line breaks; a message box wants plain ones.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // owner_ is a QPointer, so an owner that has been deleted gives null and the box opens without
    // a parent; exec blocks until the user answers.
    QMessageBox box(icon, caption, shown, standard, owner_.data());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        // Any other result counts as Ok for an Ok-only box; for the other button sets,
        // passiveAnswer picks the result.
        return buttons == MessageButtons::Ok ? MessageResult::Ok : passiveAnswer(buttons);
    }
}

} // namespace tessel
