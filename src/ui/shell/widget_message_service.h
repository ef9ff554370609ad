#pragma once

#include "platform/message_service.h"

#include <QPointer>
#include <QWidget>

namespace tessel {

// Message boxes as real windows, owned by the application window when there is one.
class WidgetMessageService final : public MessageService {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    MessageResult showMessageBox(const QString& text, const QString& caption,
                                 MessageButtons buttons = MessageButtons::Ok) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace tessel
