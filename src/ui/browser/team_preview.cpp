/*
 * Shows a team's characters as rows of profession and skill pictures, four rows to a column.
 * TeamPreview creates one hidden TeamPreviewCharacter child for every possible character when it
 * is built. showTeam fills and shows the first count rows and hides the rest, then fixes the
 * widget's width to the number of columns used. Rows read engines_ and the shared PreviewPictures
 * cache through friend access. refresh empties that cache and rebuilds from the stored team. Rows
 * report the skill under the mouse to the SkillHover and through the preview's signals.
 */
#include "ui/browser/team_preview.h"

#include "engine/engines.h"
#include "engine/teams/team_character.h"
#include "ui/widgets/skill_hover.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace tessel {

namespace {

// The widget's fixed height; the browser reserves the same 119 pixels for its team preview page.
constexpr int PreviewHeight = 119;
constexpr int RowsTop = 4;
constexpr int SkillSize = 24;
// One pixel more than SkillSize, so neighbouring skill pictures have a one-pixel gap that slotAt
// counts as no slot.
constexpr int SkillStep = 25;
// The skills start after the two profession pictures.
constexpr int SkillsLeft = 34;
constexpr int ProfessionSize = 16;
// The last column is one pixel narrower than ColumnWidth, and widthFor uses this for the final
// column.
constexpr int RowWidth = TeamPreview::ColumnWidth - 1;

} // namespace

// One character: its professions and skills, drawn from pictures the preview keeps.
class TeamPreviewCharacter : public QWidget {
public:
    // The row's place comes from its 1-based number: index = number - 1, column = index / 4, row =
    // index % 4; number 6 gives index 5, x = 234 and y = 4 + 28 = 32.
    TeamPreviewCharacter(TeamPreview& preview, SkillHover& hover, int number)
        : QWidget(&preview), preview_(preview), hover_(hover), number_(number) {
        setObjectName(QStringLiteral("Character%1").arg(number));
        setMouseTracking(true);
        const int index = number - 1;
        setGeometry(index / TeamPreview::CharactersPerColumn * TeamPreview::ColumnWidth,
                    RowsTop + index % TeamPreview::CharactersPerColumn * TeamPreview::RowHeight, RowWidth,
                    TeamPreview::RowHeight);
    }

    void setCharacter(const TeamCharacter& character) {
        const Engines& engines = preview_.engines_;
        const SkillTemplate& bar = character.skillTemplate;
        // A secondary profession outside First..Last leaves secondary_ null, so paintEvent draws
        // only the primary picture.
        const bool hasSecondary = bar.secondary >= Profession::First && bar.secondary <= Profession::Last;
        primary_ = preview_.pictures_.profession(bar.primary, false);
        secondary_ = hasSecondary ? preview_.pictures_.profession(bar.secondary, false) : QPixmap();
        const QString professions = professionsText(engines.items, bar);
        const QString name = characterName(character);
        // Gives, for example, "Character 2: Monk/Elementalist, Heal, ..." or, with a name,
        // "Character 2: Anna (Monk/Elementalist), ..."; only found skills are appended.
        QString text = QStringLiteral("Character %1: ").arg(number_) +
                       (name.isEmpty() ? professions : name + QStringLiteral(" (") + professions + u')');
        const SkillTable& skills = engines.skills.skills();
        for (std::size_t i = 0; i < skills_.size(); ++i) {
            const int id = bar.skills[i];
            // An id of zero or less, or one the skill table lacks, makes an empty slot: id 0, no
            // name and a null picture, which paintEvent draws as an outline.
            const SkillRecord* skill = id > 0 ? skills.find(id) : nullptr;
            skills_[i] = skill ? id : 0;
            skillNames_[i] = skill ? skill->name : QString();
            skillPictures_[i] = skill ? preview_.pictures_.skill(id, SkillSize) : QPixmap();
            if (skill)
                text += QStringLiteral(", ") + skill->name;
        }
        setAccessibleName(text);
        // The skills under a resting cursor may have changed without any mouse move, so the hover
        // is worked out again at the cursor's current place.
        if (testAttribute(Qt::WA_UnderMouse))
            hoverAt(mapFromGlobal(QCursor::pos()), QCursor::pos());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Pictures are centred vertically: (28 - 16) / 2 = 6 for professions and (28 - 24) / 2 = 2
        // for skills.
        const int professionTop = (height() - ProfessionSize) / 2;
        if (!primary_.isNull())
            painter.drawPixmap(QRect(0, professionTop, ProfessionSize, ProfessionSize), primary_);
        if (!secondary_.isNull())
            painter.drawPixmap(QRect(ProfessionSize, professionTop, ProfessionSize, ProfessionSize),
                               secondary_);
        const int skillTop = (height() - SkillSize) / 2;
        painter.setPen(palette().color(QPalette::Midlight));
        painter.setBrush(palette().color(QPalette::AlternateBase));
        for (std::size_t i = 0; i < skills_.size(); ++i) {
            const QRect target(SkillsLeft + int(i) * SkillStep, skillTop, SkillSize, SkillSize);
            // The outline is shrunk by one pixel on the right and bottom so its pen stays inside
            // the 24 × 24 box.
            if (!skillPictures_[i].isNull())
                painter.drawPixmap(target, skillPictures_[i]);
            else
                painter.drawRect(target.adjusted(0, 0, -1, -1));
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        hoverAt(event->position().toPoint(), event->globalPosition().toPoint());
        QWidget::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        // (-1, -1) lies left of SkillsLeft, so skillAt returns 0 and hoverAt ends any current
        // hover.
        hoverAt(QPoint(-1, -1), QPoint());
        QWidget::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int skill = skillAt(event->position().toPoint());
        // Only a right press on a filled slot is consumed; any other press goes on to QWidget.
        if (event->button() == Qt::RightButton && skill > 0) {
            Q_EMIT preview_.skillMenuRequested(skill, event->globalPosition().toPoint());
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    // Tooltip events always return true, so QWidget never shows a tooltip of its own over a row.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int slot = slotAt(help->pos());
            if (slot >= 0 && skills_[std::size_t(slot)] > 0)
                QToolTip::showText(help->globalPos(), skillNames_[std::size_t(slot)], this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    // The skill slot 0 to 7 whose picture holds the point, or -1.
    int slotAt(const QPoint& pos) const {
        // Example: x = 60 gives 26, and 26 % 25 = 1 lies inside slot 1; x = 58 gives 24, and 24 %
        // 25 = 24 falls in the gap, so -1.
        const int x = pos.x() - SkillsLeft;
        const int top = (height() - SkillSize) / 2;
        if (x < 0 || pos.y() < top || pos.y() >= top + SkillSize || x % SkillStep >= SkillSize)
            return -1;
        const int slot = x / SkillStep;
        return slot < int(skills_.size()) ? slot : -1;
    }
    int skillAt(const QPoint& pos) const {
        const int slot = slotAt(pos);
        return slot >= 0 ? skills_[std::size_t(slot)] : 0;
    }
    void hoverAt(const QPoint& pos, const QPoint& globalPos) {
        const int skill = skillAt(pos);
        // Nothing happens until the skill changes; the old skill is left and skillHovered(0) is
        // sent before the new skill is entered.
        if (skill == hovered_)
            return;
        if (hovered_ > 0) {
            hover_.leave(hovered_);
            Q_EMIT preview_.skillHovered(0, QPoint());
        }
        hovered_ = skill;
        if (skill > 0) {
            hover_.enter(skill);
            Q_EMIT preview_.skillHovered(skill, globalPos);
        }
    }

    TeamPreview& preview_;
    SkillHover& hover_;
    const int number_;
    QPixmap primary_;
    QPixmap secondary_;
    // Zero marks an empty slot here, and hovered_ = 0 means no skill is hovered.
    std::array<int, SkillTemplate::SlotCount> skills_{};
    std::array<QString, SkillTemplate::SlotCount> skillNames_;
    std::array<QPixmap, SkillTemplate::SlotCount> skillPictures_;
    int hovered_ = 0;
};

TeamPreview::TeamPreview(const Engines& engines, SkillHover& hover, QWidget* parent)
    : QWidget(parent), engines_(engines), pictures_(engines) {
    setObjectName(QStringLiteral("TeamPreview"));
    setAccessibleName(QStringLiteral("Team build preview"));
    for (int i = 0; i < Team::MaxCharacters; ++i) {
        // Each row is a Qt child of the preview and is deleted with it, so the defaulted
        // destructor is enough.
        characters_[std::size_t(i)] = new TeamPreviewCharacter(*this, hover, i + 1);
        characters_[std::size_t(i)]->hide();
    }
    // widthFor(0) counts as one column, which gives 233 pixels.
    setFixedSize(widthFor(0), PreviewHeight);
}

TeamPreview::~TeamPreview() = default;

int TeamPreview::widthFor(int characters) {
    // Example: 5 characters make (5 + 3) / 4 = 2 columns, so 234 + 233 = 467; zero or negative
    // counts are clamped to 1.
    const int columns =
        (std::clamp(characters, 1, int(Team::MaxCharacters)) + CharactersPerColumn - 1) / CharactersPerColumn;
    return (columns - 1) * ColumnWidth + RowWidth;
}

void TeamPreview::setWidthFor(int characters) {
    const int width = widthFor(characters);
    // setFixedWidth is called only when a bound differs, which avoids a relayout when the width
    // stays the same.
    if (width != minimumWidth() || width != maximumWidth())
        setFixedWidth(width);
}

void TeamPreview::showTeam(const Team& team) {
    // Kept so that refresh can draw the same team again.
    shown_ = team;
    const int count = std::clamp(team.count, 0, int(Team::MaxCharacters));
    for (int i = 0; i < Team::MaxCharacters; ++i) {
        TeamPreviewCharacter* row = characters_[std::size_t(i)];
        if (i < count) {
            row->setCharacter(team.characters[std::size_t(i)]);
            row->show();
        } else {
            row->hide();
        }
    }
    setWidthFor(count);
}

void TeamPreview::clear() {
    // Forgetting the team means a later refresh draws nothing.
    shown_.reset();
    for (TeamPreviewCharacter* row : characters_)
        row->hide();
    setWidthFor(0);
}

void TeamPreview::refresh() {
    // The cache is emptied first, so setCharacter loads fresh pictures for every row.
    pictures_.clear();
    if (shown_)
        showTeam(*shown_);
}

} // namespace tessel
