/*
 * A fixed-width tool-tip window that is built once in the constructor and filled by compose from
 * the engines for each new request; showSkill reuses the last composition when the request is
 * equal. placeAt asks skillPopupPosition where the window goes on the screen under the mouse.
 * followMouse stores the target and leaves the move to a single-shot timer, so a burst of mouse
 * reports becomes one move per tick. refresh drops the composition and the cached profession
 * pictures so that changed data is used on the next request.
 */
#include "ui/widgets/skill_info_popup.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/skills/skill_pictures.h"
#include "engine/skills/skill_template.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace tessel {

namespace {

// The library that designPicture loads figure icons and profession pictures from.
const QString DesignLibrary = QStringLiteral("design.dll");
constexpr int PopupWidth = 480;
// compose raises the height above this to fit the text but never sets it lower.
constexpr int MinimumPopupHeight = 128;
constexpr int FrameWidth = 2;
constexpr int FigureIconSize = 16;
constexpr int ProfessionPictureSize = 32;
// A profession's picture id is this base plus the profession number; profession 3, for example,
// reads picture 303.
constexpr int ProfessionPictureBase = 300;
// One move per tick while the mouse moves over the same skill.
constexpr int FollowIntervalMs = 20;

// kind names the figure's box and accessible name; picture and glyph give its icon.
struct FigureStyle {
    const char16_t* kind;
    int picture; // design.dll PNG
    QChar glyph; // drawn when the library lacks the picture
    QColor colour;
};

// In the order of SkillInfoPopup::FigureKind.
const FigureStyle FigureStyles[] = {
    {u"Sacrifice", SkillFigurePicture::Sacrifice, u'S', QColor(0x9a, 0x1b, 0x1b)},
    {u"ExtraCost", SkillFigurePicture::ExtraCost, u'X', QColor(0x6b, 0x4a, 0x1f)},
    {u"Upkeep", SkillFigurePicture::Upkeep, u'U', QColor(0x3c, 0x5a, 0x8c)},
    {u"Adrenaline", SkillFigurePicture::Adrenaline, u'A', QColor(0xc0, 0x39, 0x2b)},
    {u"Energy", SkillFigurePicture::Energy, u'E', QColor(0x2e, 0x6f, 0xd8)},
    {u"Activation", SkillFigurePicture::Activation, u'T', QColor(0xb0, 0x8a, 0x1e)},
    {u"Recharge", SkillFigurePicture::Recharge, u'R', QColor(0x4a, 0x4a, 0x4a)},
};

// A readable stand-in for a figure picture the data library does not hold:
// a disc of the figure's colour with its letter.
QPixmap placeholderFigureIcon(const FigureStyle& style, qreal ratio) {
    // The pixmap is sized in device pixels and tagged with the ratio, so it draws at 16 logical
    // pixels and stays sharp; at ratio 2 it is 32 by 32.
    QPixmap pixmap(QSize(FigureIconSize, FigureIconSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A transparent fill keeps the corners outside the disc showing the popup's background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.colour);
    // The half-pixel inset keeps the antialiased edge of the disc inside the pixmap.
    painter.drawEllipse(QRectF(0.5, 0.5, FigureIconSize - 1, FigureIconSize - 1));
    QFont font = painter.font();
    // An 11-pixel letter leaves a margin inside the 16-pixel disc.
    font.setPixelSize(FigureIconSize - 5);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, FigureIconSize, FigureIconSize), Qt::AlignCenter, QString(style.glyph));
    return pixmap;
}

// Averages each channel of the tool-tip text and background colours; black on white gives (127,
// 127, 127). The frame and the secondary labels use it.
QColor greyText(const QPalette& palette) {
    const QColor text = palette.color(QPalette::ToolTipText);
    const QColor base = palette.color(QPalette::ToolTipBase);
    return QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                  (text.blue() + base.blue()) / 2);
}

// Plain text keeps names from data from being read as markup; the ToolTipText role matches the
// popup's ToolTipBase background.
QLabel* textLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::ToolTipText);
    return label;
}

// Only the first attributeCount entries are scanned, clamped to the array's size: a count of 5
// over 3 entries scans 3, and a negative count scans none. An attribute that is not found has rank
// 0.
int rankOf(const SkillTemplate& skillTemplate, int attribute) {
    const int count =
        std::clamp(skillTemplate.attributeCount, 0, static_cast<int>(skillTemplate.attributes.size()));
    for (int i = 0; i < count; ++i) {
        const AttributeRank& entry = skillTemplate.attributes[static_cast<std::size_t>(i)];
        if (entry.attributeId == attribute)
            return entry.rank;
    }
    return 0;
}

} // namespace

// When the template's primary profession is unknown or has an empty key, the request returns early
// with primaryRank left at 0.
SkillPopupRequest skillPopupRequest(const Engines& engines, const SkillTemplate& skillTemplate, int skillId,
                                    const std::function<int(int attribute)>& bonus) {
    // Template rank plus bonus; bonus is called only for ids of 0 or more. A template rank of 9
    // with a bonus of 1 gives 10.
    auto effectiveRank = [&](int attribute) {
        return rankOf(skillTemplate, attribute) + (bonus && attribute >= 0 ? bonus(attribute) : 0);
    };
    SkillPopupRequest request;
    request.skillId = skillId;
    const SkillRecord* skill = engines.skills.skills().find(skillId);
    // An unknown skill gives "0".
    request.rankText = QString::number(skill ? effectiveRank(skill->attribute) : 0);
    request.primaryProfession = skillTemplate.primary;
    const ProfessionRecord* profession = engines.items.professions.find(skillTemplate.primary);
    if (!profession || profession->key.isEmpty())
        return request;
    // Takes the first primary attribute of the profession. The find check skips any slot that is
    // not the record find returns for its own id.
    for (const AttributeRecord& attribute : engines.base.attributes.slots()) {
        if (attribute.isPrimary && attribute.professionKey == profession->key &&
            engines.base.attributes.find(attribute.id) == &attribute) {
            request.primaryRank = effectiveRank(attribute.id);
            break;
        }
    }
    return request;
}

QPoint skillPopupPosition(const QPoint& cursor, const QSize& size, const QRect& available) {
    int left = cursor.x() + 32;
    if (left + size.width() > available.right() + 1)
        left = cursor.x() - size.width() - 16;
    int top = cursor.y() + 32;
    if (top + size.height() > available.bottom() + 1)
        top = cursor.y() - size.height() - 16;
    return {left, top};
}

// lists_ is read from the libraries only here; follow_ is parented to the popup, which owns and
// deletes it.
SkillInfoPopup::SkillInfoPopup(const Engines& engines, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), engines_(engines),
      lists_(SkillDescriptionLists::read(engines.libraries)), follow_(new QTimer(this)) {
    setObjectName(QStringLiteral("SkillInfoPopup"));
    // Showing without activating leaves the focus with the window under the mouse.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture"));
    picture_->setFixedSize(SkillPictureSize, SkillPictureSize);

    name_ = textLabel(QStringLiteral("Name"), this);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    type_ = textLabel(QStringLiteral("Type"), this);

    // Rich text, because compose fills this label with HTML from skillDescriptionHtml.
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setTextFormat(Qt::RichText);
    description_->setForegroundRole(QPalette::ToolTipText);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A copy of the palette whose ToolTipText is the averaged grey, used by the primary sentence
    // and the id.
    QPalette grey = palette();
    grey.setColor(QPalette::ToolTipText, greyText(grey));
    primary_ = textLabel(QStringLiteral("PrimarySentence"), this);
    primary_->setWordWrap(true);
    primary_->setPalette(grey);

    profession_ = new QLabel(this);
    profession_->setObjectName(QStringLiteral("Profession"));
    profession_->setFixedSize(ProfessionPictureSize, ProfessionPictureSize);
    profession_->setAlignment(Qt::AlignCenter);
    id_ = textLabel(QStringLiteral("SkillId"), this);
    id_->setPalette(grey);
    QFont small = id_->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    id_->setFont(small);
    id_->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(name_, 1);
    // FigureStyles is indexed by FigureKind, so its order must match the enum. Each box stays
    // hidden until setFigure gives it a value.
    for (int kind = 0; kind < FigureCount; ++kind) {
        const FigureStyle& style = FigureStyles[kind];
        Figure& figure = figures_[static_cast<std::size_t>(kind)];
        figure.kind = QString::fromUtf16(style.kind);
        figure.box = new QWidget(this);
        figure.box->setObjectName(QStringLiteral("Figure") + figure.kind);
        auto* row = new QHBoxLayout(figure.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        figure.value = textLabel(QStringLiteral("Value"), figure.box);
        auto* icon = new QLabel(figure.box);
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setFixedSize(FigureIconSize, FigureIconSize);
        // Scaled contents fit a library picture of any size into the 16-pixel icon.
        icon->setScaledContents(true);
        const QPixmap picture = designPicture(style.picture);
        // A null picture from the library is replaced by the drawn disc, at the widget's current
        // device pixel ratio.
        icon->setPixmap(picture.isNull() ? placeholderFigureIcon(style, devicePixelRatioF()) : picture);
        row->addWidget(figure.value);
        row->addWidget(icon);
        figure.box->hide();
        heading->addWidget(figure.box);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addLayout(heading);
    texts->addWidget(type_);
    texts->addWidget(description_);
    texts->addWidget(primary_);
    // The stretch keeps the texts at the top when the side column is taller.
    texts->addStretch(1);

    auto* side = new QVBoxLayout;
    side->addWidget(profession_, 0, Qt::AlignRight | Qt::AlignTop);
    side->addStretch(1);
    side->addWidget(id_, 0, Qt::AlignRight | Qt::AlignBottom);

    auto* layout = new QHBoxLayout(this);
    // The margins leave room for the painted frame plus 4 pixels on three sides and 2 at the
    // bottom.
    layout->setContentsMargins(FrameWidth + 4, FrameWidth + 4, FrameWidth + 4, FrameWidth + 2);
    layout->setSpacing(8);
    layout->addWidget(picture_, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addLayout(side);
    // The width stays fixed from here on; compose only ever changes the height.
    setFixedSize(PopupWidth, MinimumPopupHeight);

    // Single-shot: followMouse starts the timer only when it is idle, so later reports only update
    // followTarget_, and the tick moves to the latest one.
    follow_->setSingleShot(true);
    follow_->setInterval(FollowIntervalMs);
    connect(follow_, &QTimer::timeout, this, [this] { placeAt(followTarget_); });
}

SkillInfoPopup::~SkillInfoPopup() = default;

void SkillInfoPopup::showSkill(const SkillPopupRequest& request, const QPoint& globalPos) {
    // This check also keeps compose's dereference of find from ever seeing null.
    if (!engines_.skills.skills().find(request.skillId)) {
        hidePopup();
        return;
    }
    // Composes when nothing has been composed since construction or refresh, or when the request
    // differs; otherwise the window only moves.
    if (!composed_ || !(request == shown_))
        compose(request);
    // Stops a pending follow so an older target does not move the window after this placement.
    follow_->stop();
    placeAt(globalPos);
    show();
}

void SkillInfoPopup::followMouse(const QPoint& globalPos) {
    // A hidden popup ignores mouse moves, so the timer is never started for it.
    if (isHidden())
        return;
    followTarget_ = globalPos;
    if (!follow_->isActive())
        follow_->start();
}

void SkillInfoPopup::hidePopup() {
    follow_->stop();
    hide();
}

int SkillInfoPopup::shownSkill() const {
    // shown_ keeps the last request after hiding; the visibility check is what makes this 0.
    return isVisible() ? shown_.skillId : 0;
}

void SkillInfoPopup::refresh() {
    composed_ = false;
    // Cached profession pictures are dropped so they are loaded from the libraries again.
    professionPictures_.clear();
    hidePopup();
}

// Precondition: the skill exists; showSkill checks this before calling.
void SkillInfoPopup::compose(const SkillPopupRequest& request) {
    ++compositions_;
    shown_ = request;
    composed_ = true;
    const SkillEngine& skills = engines_.skills;
    const SkillRecord& skill = *skills.skills().find(request.skillId);

    QPixmap picture = QPixmap::fromImage(skillPicture(skills, engines_.libraries, skill.id));
    picture_->setPixmap(picture);
    name_->setText(skill.name);
    const auto& types = skills.skillTypes();
    const auto& campaigns = skills.campaigns();
    // A type or campaign index out of range gives an empty name; an elite skill with neither shows
    // "Elite  ()".
    const QString typeName = skill.skillType >= 0 && skill.skillType < static_cast<int>(types.size())
                                 ? types[static_cast<std::size_t>(skill.skillType)].name
                                 : QString();
    const QString campaignName = skill.campaign >= 0 && skill.campaign < static_cast<int>(campaigns.size())
                                     ? campaigns[static_cast<std::size_t>(skill.campaign)].name
                                     : QString();
    type_->setText((skill.elite ? QStringLiteral("Elite %1 (%2)") : QStringLiteral("%1 (%2)"))
                       .arg(typeName, campaignName));

    const SkillDescription description =
        composeSkillDescription(skills, lists_, engines_.base.attributes, skill.id, request.rankText,
                                request.primaryProfession, request.primaryRank);
    const Settings& display = engines_.settings;
    QString html =
        skillDescriptionHtml(description.text, display.boldVars, display.coloredVars, display.varColor);
    if (!description.attributeSuffix.isEmpty())
        html += QStringLiteral("<i>") + skillDescriptionPlain(description.attributeSuffix).toHtmlEscaped() +
                QStringLiteral("</i>");
    description_->setText(html);
    primary_->setText(description.primarySentence);
    primary_->setVisible(!description.primarySentence.isEmpty());

    // A skill with both costs shows its energy.
    setFigure(Sacrifice, skill.sacrifice > 0 ? QString::number(skill.sacrifice) + u'%' : QString());
    setFigure(ExtraCost, skill.extraCost > 0 ? QString::number(skill.extraCost) : QString());
    // Upkeep always shows the fixed value "-1".
    setFigure(Upkeep, skill.upkeep ? QStringLiteral("-1") : QString());
    setFigure(Energy, skill.energy > 0 ? description.energy.text() : QString());
    setFigure(Adrenaline,
              skill.energy <= 0 && skill.adrenaline > 0 ? QString::number(skill.adrenaline) : QString());
    // Activation is stored as text; empty or "0" hides its figure.
    const bool activates = !skill.activation.isEmpty() && skill.activation != u"0";
    setFigure(Activation, activates ? description.activation.text() : QString());
    setFigure(Recharge, skill.recharge > 0 ? description.recharge.text() : QString());

    // operator[] inserts a null pixmap for a new profession, so each profession is loaded once. A
    // picture the library lacks stays null and is tried again on the next compose.
    QPixmap& profession = professionPictures_[skill.profession];
    if (profession.isNull())
        profession = designPicture(ProfessionPictureBase + skill.profession)
                         .scaled(ProfessionPictureSize, ProfessionPictureSize, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    profession_->setPixmap(profession);
    id_->setText(QString::number(skill.id));

    // The layout's height for the fixed width fits the wrapped description; the size is set only
    // when the height changes.
    const int height = std::max(MinimumPopupHeight, layout()->totalHeightForWidth(PopupWidth));
    if (height != this->height())
        setFixedSize(PopupWidth, height);
}

// An empty value hides the box; otherwise the accessible name reads like "Energy 10".
void SkillInfoPopup::setFigure(FigureKind kind, const QString& value) {
    Figure& figure = figures_[static_cast<std::size_t>(kind)];
    figure.value->setText(value);
    figure.box->setAccessibleName(figure.kind + u' ' + value);
    figure.box->setVisible(!value.isEmpty());
}

void SkillInfoPopup::placeAt(const QPoint& globalPos) {
    // screenAt gives null for a point off every screen, so the primary screen is used instead.
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the available area is the popup's own rectangle at the cursor, which
    // always flips it to the left of and above the mouse.
    const QRect available = screen ? screen->availableGeometry() : QRect(globalPos, size());
    move(skillPopupPosition(globalPos, size(), available));
}

QPixmap SkillInfoPopup::designPicture(int id) const {
    // A picture that fails to load gives a null pixmap; the constructor replaces a null figure
    // icon with the drawn disc.
    const std::optional<QImage> picture = loadPictureResource(engines_.libraries, DesignLibrary, id);
    return picture ? QPixmap::fromImage(*picture) : QPixmap();
}

// Fills the tool-tip background, then draws the grey frame.
void SkillInfoPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    QPen frame(greyText(palette()), FrameWidth);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    // The rectangle is inset by half the pen width, so the 2-pixel stroke stays inside the widget.
    painter.drawRect(
        QRectF(rect()).adjusted(FrameWidth / 2.0, FrameWidth / 2.0, -FrameWidth / 2.0, -FrameWidth / 2.0));
}

void SkillInfoPopup::enterEvent(QEnterEvent*) {
    // The popup never stands between the mouse and what it points at.
    hidePopup();
}

} // namespace tessel
