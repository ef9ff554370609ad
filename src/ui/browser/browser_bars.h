#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tessel {

// The bars shown at the top of the browser. Each is a band with its fields and
// buttons; what OK does is the browser's. Every control has an accessible name.
class BrowserBar : public QFrame {
    Q_OBJECT

public:
    explicit BrowserBar(const QString& objectName, const QString& title, QWidget* parent = nullptr);

    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void accepted();
    void cancelled();

protected:
    // Adds a control before the buttons.
    void addControl(QWidget* control, int stretch = 0);
    QPushButton* addButton(const QString& objectName, const QString& caption);
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Save As of a skill or equipment template: the name of the file in the folder
// the tree shows, the code it will hold, and whether the editor keeps its own
// file ("Create copy").
class SaveBar : public BrowserBar {
    Q_OBJECT

public:
    explicit SaveBar(QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QLineEdit* contentField() const { return content_; }
    QCheckBox* createCopy() const { return copy_; }

private:
    QLineEdit* name_;
    QLineEdit* content_;
    QCheckBox* copy_;
};

// Save As of a team build: the name of the .tesl file.
class FileNameBar : public BrowserBar {
    Q_OBJECT

public:
    explicit FileNameBar(QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QCheckBox* createCopy() const { return copy_; }

private:
    QLineEdit* name_;
    QCheckBox* copy_;
};

// Loading a team build file into a team window (a channel's): the file, and
// whether the characters' assignees stay.
class ImportBar : public BrowserBar {
    Q_OBJECT

public:
    explicit ImportBar(QWidget* parent = nullptr);
    QLineEdit* fileField() const { return file_; }
    QCheckBox* saveAssignments() const { return assignments_; }
    QPushButton* importButton() const { return import_; }

Q_SIGNALS:
    void importRequested();

private:
    QLineEdit* file_;
    QCheckBox* assignments_;
    QPushButton* import_;
};

// A new folder in the folder the tree shows.
class NewFolderBar : public BrowserBar {
    Q_OBJECT

public:
    explicit NewFolderBar(QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QCheckBox* closeAfterCreating() const { return closeAfter_; }

private:
    QLineEdit* name_;
    QCheckBox* closeAfter_;
};

// Moving or copying the selected files: the next folder chosen in the tree is
// the target.
class MoveBar : public BrowserBar {
    Q_OBJECT

public:
    explicit MoveBar(QWidget* parent = nullptr);
    QCheckBox* copyFiles() const { return copy_; }

private:
    QCheckBox* copy_;
};

// Putting the selected template into a character of a team window: which
// character, and for equipment which set.
class TemplateBar : public BrowserBar {
    Q_OBJECT

public:
    explicit TemplateBar(QWidget* parent = nullptr);
    QSpinBox* slotField() const { return slot_; }
    QLabel* slotPreview() const { return preview_; }
    // 1 the equipment, 2 to 4 the weapon sets.
    int equipmentSet() const;
    void setSetsEnabled(bool enabled);

private:
    QSpinBox* slot_;
    QLabel* preview_;
    QRadioButton* sets_[4];
};

} // namespace tessel
