/*
 * Copies a browsed template into characters of an open team window. copySourceOf takes the
 * browser's preview as a skill, equipment or team source. CopyToTeamDialog lists the team windows,
 * draws the chosen window's skill bars with CopyTeamPicture, and places one column of check boxes
 * per set beside the rows. On OK, selection turns the ticked boxes into targets, and
 * applyCopyToTeam merges them through the caller's CopyMerges callbacks and writes every changed
 * character as one undo step. A team source has no boxes and replaces the characters directly.
 */
#include "ui/browser/copy_to_team_dialog.h"

#include "documents/team_document.h"
#include "engine/browse/template_root.h"
#include "engine/teams/team_character.h"
#include "ui/browser/template_browser.h"
#include "ui/shell/document_host.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QUndoStack>
#include <algorithm>

namespace tessel {

namespace {

const QString CopyToTeamText = QStringLiteral("Copy to Team Build");

constexpr int ColumnWidth = 30;
// With n slots this is n*SkillStep - (SkillStep - SkillSize), which is n-1 steps plus one picture,
// so no gap trails the last slot.
constexpr int PictureWidth = SkillTemplate::SlotCount * CopyToTeamDialog::SkillStep -
                             (CopyToTeamDialog::SkillStep - CopyToTeamDialog::SkillSize);
// One RowHeight row per possible character. The window list, picture and box column all use this
// height.
constexpr int PictureHeight = Team::MaxCharacters * CopyToTeamDialog::RowHeight;

struct Column {
    QString caption;
    QString hint;
};
// The columns of skill mode (set 0) and of equipment mode (sets 1 to 4).
const Column SkillColumn{QStringLiteral("S"), QStringLiteral("Skills")};
const Column EquipmentColumns[] = {
    {QStringLiteral("A"), QStringLiteral("Armor & Weapon Set 1")},
    {QStringLiteral("S2"), QStringLiteral("Weapon Set 2")},
    {QStringLiteral("S3"), QStringLiteral("Weapon Set 3")},
    {QStringLiteral("S4"), QStringLiteral("Weapon Set 4")},
};

bool isSkillSource(const CopySource& source) {
    return std::holds_alternative<SkillTemplate>(source);
}
bool isEquipmentSource(const CopySource& source) {
    return std::holds_alternative<EquipmentTemplate>(source);
}

bool hasSet(const TeamCharacter& character, int set) {
    return characterEquipmentSet(character, set) != nullptr;
}

// A box of a set the character already has is three-state: grey keeps the set,
// ticked overwrites it, and a click never leaves it unticked. Every other box
// is an ordinary two-state box.
class SetCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {
        if (isTristate())
            setCheckState(checkState() == Qt::Checked ? Qt::PartiallyChecked : Qt::Checked);
        else
            QCheckBox::nextCheckState();
    }
};

// Runs the writes as one undo step of the team window.
template <typename Writes> void asOneStep(DocumentWindow& team, Writes writes) {
    // A window without an undo stack still gets the writes, just not grouped into one step.
    QUndoStack* stack = team.undoStack();
    if (stack)
        stack->beginMacro(CopyToTeamText);
    writes();
    if (stack)
        stack->endMacro();
}

int copyTeam(DocumentWindow& window, const TeamDocument& document, const Team& source) {
    // The source count is clamped to 0 to MaxCharacters first, so the loops never index past
    // characters.
    const int sourceCount = std::clamp(source.count, 0, int(Team::MaxCharacters));
    const auto differs = [&](int i) { return document.character(i) != source.characters[std::size_t(i)]; };
    // Edited teams keep 4 to 12 characters, as the import bar's teams do.
    const int count = std::clamp(sourceCount, TeamDocument::MinEditedCount, int(Team::MaxCharacters));
    // Nothing is written when the count would stay the same and every compared row matches. A
    // 2-character source gives count MinEditedCount, and only rows 0 and 1 are compared.
    bool changes = count != document.count();
    for (int i = 0; i < sourceCount && i < document.count() && !changes; ++i)
        changes = differs(i);
    if (!changes)
        return 0;
    int written = 0;
    asOneStep(window, [&] {
        // The count is set first so the loop reads the window's count after resizing. Rows at or
        // past sourceCount are never written.
        window.setCharacterCount(count);
        // What the window holds now: a team that cannot grow has kept its count.
        for (int i = 0; i < sourceCount && i < document.count(); ++i)
            if (differs(i) &&
                window.applyCharacterChange(i, source.characters[std::size_t(i)], CopyToTeamText))
                ++written;
    });
    // This is the number of characters the window accepted, which can be fewer than the number
    // that differed.
    return written;
}

} // namespace

// The result is empty when the preview is not valid, the root is None, or the root's kind has no
// preview.
std::optional<CopySource> copySourceOf(const TemplateBrowser& browser) {
    if (!browser.hasValidPreview())
        return std::nullopt;
    switch (browser.root()) {
    case TemplateRoot::Skill:
        if (browser.previewSkill())
            return CopySource(*browser.previewSkill());
        break;
    case TemplateRoot::Equipment:
        if (browser.previewEquipment())
            return CopySource(*browser.previewEquipment());
        break;
    case TemplateRoot::Team:
        if (browser.previewTeam())
            return CopySource(*browser.previewTeam());
        break;
    case TemplateRoot::None:
        break;
    }
    return std::nullopt;
}

int applyCopyToTeam(DocumentWindow& team, const CopySelection& selection, const CopyMerges& merges) {
    const TeamDocument* document = team.teamDocument();
    if (!document)
        return 0;
    // A team source skips targets and merges and is copied whole.
    if (const Team* source = std::get_if<Team>(&selection.source))
        return copyTeam(team, *document, *source);

    // The merges may ask questions: every character is merged before anything
    // is written, so the team changes in one go or not at all.
    const auto* skills = std::get_if<SkillTemplate>(&selection.source);
    const auto* equipment = std::get_if<EquipmentTemplate>(&selection.source);
    std::vector<std::pair<int, TeamCharacter>> changed;
    for (int i = 0; i < document->count(); ++i) {
        TeamCharacter character = document->character(i);
        bool put = false;
        // Several targets may name the same character, such as sets 2 and 4. Each merge works on
        // the same copy, and put stays true once any merge returns true.
        for (const CopyTarget& target : selection.targets) {
            if (target.character != i)
                continue;
            // A target's set must suit the source: 0 for skills, 1 to 4 for equipment. Any other
            // pair, or a missing callback, is skipped.
            if (skills && target.set == 0 && merges.putSkills)
                put = merges.putSkills(character, *skills) || put;
            else if (equipment && target.set >= 1 && target.set <= 4 && merges.putEquipment)
                put = merges.putEquipment(character, target.set, *equipment) || put;
        }
        // A merge that reports a change but leaves the character equal to the document's is
        // dropped here.
        if (put && character != document->character(i))
            changed.emplace_back(i, std::move(character));
    }
    if (changed.empty())
        return 0;
    int written = 0;
    asOneStep(team, [&] {
        for (const auto& [index, character] : changed)
            if (team.applyCharacterChange(index, character, CopyToTeamText))
                ++written;
    });
    return written;
}

CopyTeamPicture::CopyTeamPicture(const Engines& engines, QWidget* parent)
    : QWidget(parent), pictures_(engines) {
    setObjectName(QStringLiteral("CurrentContent"));
    setAccessibleName(QStringLiteral("Current content"));
    // The size is fixed at MaxCharacters rows whatever team is shown, matching the window list and
    // the box column.
    setFixedSize(PictureWidth, PictureHeight);
}

void CopyTeamPicture::showTeam(const std::optional<Team>& team) {
    team_ = team;
    update();
}

void CopyTeamPicture::refresh() {
    // Empties pictures_ before repainting, so every skill picture is fetched again through
    // pictures_.skill.
    pictures_.clear();
    update();
}

void CopyTeamPicture::paintEvent(QPaintEvent*) {
    if (!team_)
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(palette().color(QPalette::AlternateBase));
    const int count = std::clamp(team_->count, 0, int(Team::MaxCharacters));
    // This offset centres each SkillSize square vertically in its RowHeight row.
    const int top = (CopyToTeamDialog::RowHeight - CopyToTeamDialog::SkillSize) / 2;
    for (int row = 0; row < count; ++row) {
        const SkillTemplate& bar = team_->characters[std::size_t(row)].skillTemplate;
        for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
            const QRect target(slot * CopyToTeamDialog::SkillStep, row * CopyToTeamDialog::RowHeight + top,
                               CopyToTeamDialog::SkillSize, CopyToTeamDialog::SkillSize);
            const int id = bar.skills[std::size_t(slot)];
            // A slot whose id is 0 or less, or whose picture is null, gets an outlined square
            // instead. Shrinking the rectangle by one keeps the outline inside target.
            const QPixmap picture = id > 0 ? pictures_.skill(id, CopyToTeamDialog::SkillSize) : QPixmap();
            if (!picture.isNull())
                painter.drawPixmap(target, picture);
            else
                painter.drawRect(target.adjusted(0, 0, -1, -1));
        }
    }
}

// columns_ is 1 for a skill source, 4 for equipment (armor with set 1, then sets 2 to 4) and 0 for
// a team, so a team gets no boxes.
CopyToTeamDialog::CopyToTeamDialog(const Engines& engines, DocumentHost& host, CopySource source,
                                   CopyMerges merges, QWidget* parent)
    : QDialog(parent), host_(host), source_(std::move(source)), merges_(std::move(merges)),
      columns_(isSkillSource(source_)       ? 1
               : isEquipmentSource(source_) ? 4
                                            : 0) {
    setObjectName(QStringLiteral("CopyForm"));
    setWindowTitle(CopyToTeamText);
    setModal(true);

    auto* windowsLabel = new QLabel(QStringLiteral("Team build windows:"), this);
    windows_ = new QListWidget(this);
    windows_->setObjectName(QStringLiteral("TeamWindows"));
    windows_->setAccessibleName(QStringLiteral("Team build windows"));
    windows_->setFixedSize(180, PictureHeight);
    windowsLabel->setBuddy(windows_);
    // Only team windows are listed. Each item stores the window's id, which chosenWindow later
    // resolves through host_.find.
    const QIcon teamIcon = host_.tabIcons()[std::size_t(DocumentKind::Team)];
    for (DocumentWindow* window : host_.documents()) {
        if (window->kind() != DocumentKind::Team)
            continue;
        // A list shows "&" as it is, so the caption goes in unchanged.
        auto* item = new QListWidgetItem(teamIcon, window->tabCaption(), windows_);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(window->id()));
    }

    contentLabel_ = new QLabel(QStringLiteral("Current content:"), this);
    picture_ = new CopyTeamPicture(engines, this);
    refresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    refresh_->setObjectName(QStringLiteral("RefreshButton"));
    refresh_->setAccessibleName(QStringLiteral("Refresh current content"));
    // Keeping its size while hidden stops the layout from shifting when Refresh appears for a
    // chosen team.
    QSizePolicy keepPlace = refresh_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    refresh_->setSizePolicy(keepPlace);
    refresh_->hide();

    // The column captions over the boxes, and the boxes beside the rows.
    auto* headers = new QWidget(this);
    auto* boxes = new QWidget(this);
    headers->setFixedSize(columns_ * ColumnWidth, contentLabel_->sizeHint().height());
    boxes->setFixedSize(columns_ * ColumnWidth, PictureHeight);
    for (int column = 0; column < columns_; ++column) {
        // Skill mode uses the single S column. Equipment mode takes captions by index, from A for
        // set 1 to S4.
        const Column& caption = columns_ == 1 ? SkillColumn : EquipmentColumns[column];
        auto* header = new QLabel(caption.caption, headers);
        header->setAlignment(Qt::AlignCenter);
        header->setToolTip(caption.hint);
        header->setAccessibleName(caption.hint);
        header->setGeometry(column * ColumnWidth, 0, ColumnWidth, headers->height());
        headers_[std::size_t(column)] = header;
        // Boxes for all MaxCharacters rows are made now and hidden; showChosen shows only as many
        // rows as the chosen team has.
        for (int row = 0; row < Team::MaxCharacters; ++row) {
            auto* box = new SetCheckBox(boxes);
            // Columns count from 0 and characters from 1, so Set2Character5 is Weapon Set 3 of the
            // fifth character.
            box->setObjectName(QStringLiteral("Set%1Character%2").arg(column).arg(row + 1));
            box->setAccessibleName(QStringLiteral("%1 of character %2").arg(caption.hint).arg(row + 1));
            box->setToolTip(caption.hint);
            const QSize size = box->sizeHint();
            box->setGeometry(column * ColumnWidth + (ColumnWidth - size.width()) / 2,
                             row * RowHeight + (RowHeight - size.height()) / 2, size.width(), size.height());
            box->hide();
            boxes_[std::size_t(row)][std::size_t(column)] = box;
        }
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(windowsLabel, 0, 0);
    layout->addWidget(windows_, 1, 0, Qt::AlignTop);
    layout->addWidget(contentLabel_, 0, 1);
    layout->addWidget(picture_, 1, 1, Qt::AlignTop);
    layout->addWidget(refresh_, 2, 1, Qt::AlignLeft);
    layout->addWidget(headers, 0, 2);
    layout->addWidget(boxes, 1, 2, Qt::AlignTop);
    layout->addWidget(buttons, 3, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(windows_, &QListWidget::itemSelectionChanged, this, &CopyToTeamDialog::choose);
    connect(refresh_, &QPushButton::clicked, this, [this] { showChosen(false); });
}

CopyToTeamDialog::~CopyToTeamDialog() = default;

QCheckBox* CopyToTeamDialog::box(int character, int column) const {
    // Any index out of range returns null, and in team mode every column does, since columns_ is
    // 0.
    if (character < 0 || character >= Team::MaxCharacters || column < 0 || column >= columns_)
        return nullptr;
    return boxes_[std::size_t(character)][std::size_t(column)];
}

QLabel* CopyToTeamDialog::columnHeader(int column) const {
    return column >= 0 && column < columns_ ? headers_[std::size_t(column)] : nullptr;
}

DocumentWindow* CopyToTeamDialog::chosenWindow() const {
    const QList<QListWidgetItem*> chosen = windows_->selectedItems();
    if (chosen.isEmpty())
        return nullptr;
    // Uses the first selected item and looks up its stored id.
    return host_.find(chosen.first()->data(Qt::UserRole).toULongLong());
}

CopySelection CopyToTeamDialog::selection() const {
    CopySelection selection{source_, {}};
    // Only rows of the team in the picture are read, so boxes of hidden rows never become targets.
    const int count = picture_->shownTeam() ? picture_->shownTeam()->count : 0;
    // Only fully ticked boxes become targets, so grey ones keep their set. Skill mode maps its
    // column to set 0; equipment column c maps to set c+1.
    for (int row = 0; row < count && row < Team::MaxCharacters; ++row)
        for (int column = 0; column < columns_; ++column)
            if (box(row, column)->checkState() == Qt::Checked)
                selection.targets.push_back({row, columns_ == 1 ? 0 : column + 1});
    return selection;
}

void CopyToTeamDialog::accept() {
    // Without a chosen window, OK closes the dialog without writing. The write count is not used.
    if (DocumentWindow* team = chosenWindow())
        applyCopyToTeam(*team, selection(), merges_);
    QDialog::accept();
}

void CopyToTeamDialog::choose() {
    showChosen(true);
}

// Shows the chosen window's characters. On a new choice the boxes start over
// from what the characters hold; a refresh redraws the pictures.
void CopyToTeamDialog::showChosen(bool resetBoxes) {
    DocumentWindow* window = chosenWindow();
    const TeamDocument* document = window ? window->teamDocument() : nullptr;
    // The window's team is held by value, so the picture shows it as it was until the next choice
    // or refresh.
    const std::optional<Team> team = document ? std::optional<Team>(document->team()) : std::nullopt;
    // This is read before showTeam replaces the team, because a refresh keeps the boxes of the
    // rows the old team already showed.
    const int shownCount = picture_->shownTeam() ? picture_->shownTeam()->count : 0;
    picture_->showTeam(team);
    // A refresh also drops the pictures so changed skills are fetched again; a new choice keeps
    // them.
    if (!resetBoxes)
        picture_->refresh();
    ok_->setEnabled(team.has_value());
    refresh_->setVisible(team.has_value());
    const int count = team ? std::clamp(team->count, 0, int(Team::MaxCharacters)) : 0;
    // A refresh keeps the boxes of the rows that were shown already.
    const int firstReset = resetBoxes ? 0 : shownCount;
    for (int row = 0; row < Team::MaxCharacters; ++row) {
        for (int column = 0; column < columns_; ++column) {
            QCheckBox* box = boxes_[std::size_t(row)][std::size_t(column)];
            box->setVisible(row < count);
            // If the team grew from 6 to 8, a refresh resets rows 6 and 7 and leaves rows 0 to 5
            // as the user set them. Rows past count are hidden and left untouched.
            if (row < firstReset || row >= count)
                continue;
            // In equipment mode a set the character has starts grey.
            const bool present = columns_ > 1 && hasSet(team->characters[std::size_t(row)], column + 1);
            box->setTristate(present);
            box->setCheckState(present ? Qt::PartiallyChecked : Qt::Unchecked);
        }
    }
}

} // namespace tessel
