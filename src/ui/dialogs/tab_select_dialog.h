#pragma once

#include "ui/shell/document_kind.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tessel {

class DocumentHost;
class DocumentWindow;

// "Select Tab": every other open document of one kind; OK gives the chosen one.
class TabSelectDialog : public QDialog {
    Q_OBJECT

public:
    TabSelectDialog(const DocumentHost& host, DocumentKind kind, const DocumentWindow* asking,
                    QWidget* parent = nullptr);

    // The chosen document, or none (Cancel, or nothing chosen).
    DocumentWindow* selected() const;
    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }

private:
    const DocumentHost& host_;
    QListWidget* list_;
    QPushButton* ok_;
};

// Shows the dialog modally; none when the user cancels or there is no other
// document of that kind.
DocumentWindow* selectTab(const DocumentHost& host, DocumentKind kind, const DocumentWindow* asking,
                          QWidget* parent);

} // namespace tessel
