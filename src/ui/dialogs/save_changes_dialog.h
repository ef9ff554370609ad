#pragma once

#include <QDialog>
#include <QIcon>
#include <array>
#include <vector>

class QListWidget;

namespace tessel {

class DocumentWindow;

// "Close All Files": the documents that would be lost, each with a tick; the
// user picks those to save before everything closes.
class SaveChangesDialog : public QDialog {
    Q_OBJECT

public:
    SaveChangesDialog(std::vector<DocumentWindow*> documents, const std::array<QIcon, 4>& kindIcons,
                      QWidget* parent = nullptr);

    // The ticked documents, in tab order, after "Save selected", "Save all" or
    // "Close all"; the dialog is accepted by those three and rejected by Cancel.
    std::vector<DocumentWindow*> chosen() const;

    QListWidget* list() const { return list_; }
    void saveSelected();
    void saveAll();
    void closeAll();

private:
    void tickAll(bool ticked);

    std::vector<DocumentWindow*> documents_;
    QListWidget* list_;
};

} // namespace tessel
