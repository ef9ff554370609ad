/*
 * Shows a skill template as a fixed-height strip. The preview paints the primary profession's
 * large picture itself, with the secondary's small one at its lower right. Next to it is a row
 * with one child widget per skill slot, with the professions label above the row and the attribute
 * label below. showTemplate keeps a copy of the template so refresh can empty the picture cache
 * and draw it again. Each slot reports the skill under the mouse to the shared SkillHover and the
 * preview's skillHovered signal, and turns a right click into skillMenuRequested.
 */
#include "ui/browser/skill_preview.h"

#include "engine/engines.h"
#include "engine/skills/skill_pictures.h"
#include "engine/teams/text_exports.h"
#include "ui/widgets/skill_hover.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tessel {

namespace {

constexpr int Margin = 10;
constexpr int PreviewHeight = 134;
constexpr int HeaderTop = 8;
constexpr int RowTop = 30;
constexpr int LargeProfessionSize = 32;
constexpr int SmallProfessionSize = 16;
// The secondary's small picture overlaps the primary's at its right edge.
constexpr int SecondaryOverlap = 4;
// This gives 10 + 32 − 4 + 16 + 14 = 68, so the skills start 14 pixels right of the secondary
// picture's edge.
constexpr int SlotsLeft = Margin + LargeProfessionSize - SecondaryOverlap + SmallProfessionSize + 14;
constexpr int SlotSpacing = 4;
constexpr int SlotsWidth = SkillTemplate::SlotCount * (SkillPictureSize + SlotSpacing) - SlotSpacing;
constexpr int AttributesTop = RowTop + SkillPictureSize + 8;

} // namespace

// One skill of the bar: its picture, or an empty frame.
class SkillPreviewSlot : public QWidget {
public:
    SkillPreviewSlot(SkillPreview& preview, SkillHover& hover, int number)
        : QWidget(&preview), preview_(preview), hover_(hover), number_(number) {
        setObjectName(QStringLiteral("SkillSlot%1").arg(number));
        setFixedSize(SkillPictureSize, SkillPictureSize);
        setSkill(0, QString(), QPixmap());
    }

    int skill() const { return skill_; }

    void setSkill(int skillId, const QString& name, const QPixmap& picture) {
        // When the skill changes under the mouse, the old skill is reported as left and the new
        // one as entered at the cursor, so the hover follows without the mouse moving. skill_ is
        // set between the two calls because each of them reports skill_.
        if (skillId != skill_ && testAttribute(Qt::WA_UnderMouse)) {
            left();
            skill_ = skillId;
            entered(QCursor::pos());
        }
        skill_ = skillId;
        picture_ = picture;
        // A skill id of 0 or less means an empty slot.
        setAccessibleName(skillId > 0 ? QStringLiteral("Skill %1: %2").arg(number_).arg(name)
                                      : QStringLiteral("Skill %1: empty").arg(number_));
        setToolTip(skillId > 0 ? name : QString());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // An empty slot, or a skill whose picture is missing, is drawn as a dashed rounded frame;
        // the half-pixel inset keeps the 1-pixel pen inside the widget.
        if (skill_ > 0 && !picture_.isNull()) {
            painter.drawPixmap(0, 0, picture_);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
        painter.setBrush(palette().color(QPalette::AlternateBase));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    void enterEvent(QEnterEvent* event) override {
        entered(event->globalPosition().toPoint());
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        left();
        QWidget::leaveEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Only a right click on a skill is taken; any other press goes on to QWidget.
        if (event->button() == Qt::RightButton && skill_ > 0) {
            Q_EMIT preview_.skillMenuRequested(skill_, event->globalPosition().toPoint());
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    void entered(const QPoint& globalPos) {
        // Empty slots report nothing, whether the mouse enters or leaves.
        if (skill_ <= 0)
            return;
        hover_.enter(skill_);
        Q_EMIT preview_.skillHovered(skill_, globalPos);
    }
    void left() {
        if (skill_ <= 0)
            return;
        hover_.leave(skill_);
        // Skill 0 tells listeners that no skill is under the mouse.
        Q_EMIT preview_.skillHovered(0, QPoint());
    }

    SkillPreview& preview_;
    SkillHover& hover_;
    const int number_;
    // It starts at −1, so the constructor's setSkill(0) counts as a change; any value below 1 is
    // treated as empty.
    int skill_ = -1;
    QPixmap picture_;
};

SkillPreview::SkillPreview(const Engines& engines, SkillHover& hover, QWidget* parent)
    : QWidget(parent), engines_(engines), pictures_(engines), professions_(new QLabel(this)),
      attributes_(new QLabel(this)) {
    setObjectName(QStringLiteral("SkillPreview"));
    setAccessibleName(QStringLiteral("Skill template preview"));
    setFixedHeight(PreviewHeight);
    for (int i = 0; i < SkillTemplate::SlotCount; ++i) {
        slots_[std::size_t(i)] = new SkillPreviewSlot(*this, hover, i + 1);
        // Slots are placed side by side from SlotsLeft on the skill row, one picture width plus 4
        // pixels apart.
        slots_[std::size_t(i)]->move(SlotsLeft + i * (SkillPictureSize + SlotSpacing), RowTop);
    }
    QFont bold = font();
    bold.setBold(true);
    professions_->setObjectName(QStringLiteral("Professions"));
    professions_->setFont(bold);
    // The professions label sits above the skill row, as wide as the slots; the attribute label
    // fills from below the row down to the bottom margin, in the placeholder colour.
    professions_->setGeometry(SlotsLeft, HeaderTop, SlotsWidth, RowTop - HeaderTop - 4);
    attributes_->setObjectName(QStringLiteral("Attributes"));
    attributes_->setGeometry(SlotsLeft, AttributesTop, SlotsWidth, PreviewHeight - AttributesTop - Margin);
    attributes_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attributes_->setForegroundRole(QPalette::PlaceholderText);
}

SkillPreview::~SkillPreview() = default;

QSize SkillPreview::sizeHint() const {
    return {SlotsLeft + SlotsWidth + Margin, PreviewHeight};
}

void SkillPreview::showTemplate(const SkillTemplate& skillTemplate) {
    // The template is kept so refresh can draw the same template again.
    shown_ = skillTemplate;
    const SkillTable& skills = engines_.skills.skills();
    for (int i = 0; i < SkillTemplate::SlotCount; ++i) {
        const int id = skillTemplate.skills[std::size_t(i)];
        // An id with no record in the skill table is shown as an empty slot, as is 0.
        const SkillRecord* skill = id > 0 ? skills.find(id) : nullptr;
        if (skill)
            slots_[std::size_t(i)]->setSkill(id, skill->name, pictures_.skill(id, SkillPictureSize));
        else
            slots_[std::size_t(i)]->setSkill(0, QString(), QPixmap());
    }
    primaryPicture_ = pictures_.profession(skillTemplate.primary, true);
    const bool hasSecondary =
        skillTemplate.secondary >= Profession::First && skillTemplate.secondary <= Profession::Last;
    secondaryPicture_ = hasSecondary ? pictures_.profession(skillTemplate.secondary, false) : QPixmap();
    professions_->setText(professionsText(engines_.items, skillTemplate));
    attributes_->setText(attributeListText(skillTemplate, engines_.base.attributes));
    // Only the profession strip left of the skills is repainted here; the slots and labels update
    // themselves.
    update(0, 0, SlotsLeft, height());
}

void SkillPreview::clear() {
    shown_.reset();
    for (SkillPreviewSlot* slot : slots_)
        slot->setSkill(0, QString(), QPixmap());
    primaryPicture_ = QPixmap();
    secondaryPicture_ = QPixmap();
    professions_->clear();
    attributes_->clear();
    update();
}

void SkillPreview::refresh() {
    // The cache is emptied first, so every picture is loaded again with the current settings.
    pictures_.clear();
    if (shown_)
        showTemplate(*shown_);
    else
        clear();
}

void SkillPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The 32-pixel primary picture is centred on the skill row; the secondary is placed 28 pixels
    // right of Margin, with its bottom edge level with the primary's.
    const int top = RowTop + (SkillPictureSize - LargeProfessionSize) / 2;
    if (!primaryPicture_.isNull())
        painter.drawPixmap(QRect(Margin, top, LargeProfessionSize, LargeProfessionSize), primaryPicture_);
    if (!secondaryPicture_.isNull())
        painter.drawPixmap(QRect(Margin + LargeProfessionSize - SecondaryOverlap,
                                 top + LargeProfessionSize - SmallProfessionSize, SmallProfessionSize,
                                 SmallProfessionSize),
                           secondaryPicture_);
}

} // namespace tessel
