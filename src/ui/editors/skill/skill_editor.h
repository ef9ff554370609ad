#pragma once

#include "ui/editors/template_editor.h"

#include <array>

class QLabel;
class QLineEdit;

namespace tessel {

class SkillDocument;
struct SkillTemplate;

// A skill template shown read-only: its two professions, its attribute ranks,
// its eight skills and its code, over a SkillDocument.
class SkillEditor : public TemplateEditor {
    Q_OBJECT

public:
    SkillEditor(const EditorContext& context, const SkillTemplate& skillTemplate, QWidget* parent = nullptr);
    ~SkillEditor() override;

    SkillDocument& document() { return *document_; }
    const SkillDocument& document() const { return *document_; }

    QString code() const override;
    void refresh() override;

protected:
    bool saveIntoCharacter(TeamDocument& team, int index, int set) override;

private:
    SkillEditor(const EditorContext& context, SkillDocument* document, QWidget* parent);

    void showProfessions();
    void showAttributes();
    void showSlot(int slot);
    void showCode();

    SkillDocument* document_;
    QLabel* professions_;
    QLabel* attributes_;
    std::array<QLabel*, 8> slots_{};
    QLineEdit* code_;
};

} // namespace tessel
