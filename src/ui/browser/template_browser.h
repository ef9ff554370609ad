#pragma once

#include "ui/shell/document_window.h"

class QFileSystemModel;
class QLabel;
class QListView;
class QSplitter;
class QTreeView;

namespace tessel {

// The template browser: the first tab, never closed. A folder tree of the
// template folder on the left and the template files of the chosen folder on
// the right.
class TemplateBrowser : public DocumentWindow {
    Q_OBJECT

public:
    explicit TemplateBrowser(QWidget* parent = nullptr);

    // Roots the tree at the template folder (nothing when it does not exist).
    void setTemplateFolder(const QString& folder);
    const QString& templateFolder() const { return templateFolder_; }
    // Shows the folder (inside the template folder); false when it is not there.
    bool selectFolder(const QString& folder);
    const QString& currentFolder() const { return currentFolder_; }
    TemplateRoot root() const { return root_; }

    QString windowCaption() const override;
    QString tabCaption() const override;
    BrowserActionInput browserActionInput() const override;
    void refresh() override;

    // The root a folder lies in, or none.
    static TemplateRoot rootOf(const QString& templateFolder, const QString& folder);
    // The label of the tree node: the template folder and the three roots have
    // names of their own.
    static QString folderLabel(const QString& templateFolder, const QString& folder);

private:
    void onFolderChosen(const QString& folder);

    QString templateFolder_;
    QString currentFolder_;
    TemplateRoot root_ = TemplateRoot::None;
    bool listVisible_ = false;
    QFileSystemModel* folders_;
    QFileSystemModel* files_;
    QTreeView* tree_;
    QListView* list_;
    QLabel* logo_;
};

} // namespace tessel
