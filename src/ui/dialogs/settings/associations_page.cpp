/*
 * Builds the settings page that chooses which file types and links the desktop opens with this
 * program, plus free helpers that prepare and register those associations. boxFor gives each
 * association one object name and caption, used both for its check box and for its failure line.
 * load() reads the desktop's state into recorded_ and the boxes; save() then acts only on boxes
 * that differ from recorded_, updating it on success and putting the box back on failure.
 * makeAssociations only ever registers what is missing and never removes anything.
 */
#include "ui/dialogs/settings/associations_page.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tessel {

namespace {

// One association's check box: its object name, and the caption that also begins each of its
// failure lines.
struct Box {
    const char* name;
    QString text;
};

// Myt breaks out to the final return, so Myt and any value not named in the switch get the MYT
// box.
Box boxFor(Association association) {
    switch (association) {
    case Association::LinkScheme:
        return {"AssociateProtocol", QStringLiteral("Links to templates and channels (tesl://)")};
    case Association::TextAction:
        return {"AssociateAltTXT", QStringLiteral("Text files: add \u201cEdit Guild Wars template\u201d")};
    case Association::Tesl:
        return {"AssociateTESL", QStringLiteral("%1 team build files (.tesl)").arg(productDisplayName())};
    case Association::Gtb:
        return {"AssociateGTB", QStringLiteral("Team Builder files (.gtb)")};
    case Association::Myt:
        break;
    }
    return {"AssociateMYT", QStringLiteral("MyTeammanager files (.myt)")};
}

// For example, a failed Gtb with reason R gives "Team Builder files (.gtb): R".
QString failureLine(Association association, const QString& reason) {
    return QStringLiteral("%1: %2").arg(boxFor(association).text, reason);
}

} // namespace

// Associations that are already registered are skipped, so a second call registers nothing new. A
// failure does not stop the loop; each failure adds one line.
QStringList makeAssociations(Associations& associations, const QList<Association>& wanted) {
    QStringList failures;
    for (const Association association : wanted) {
        if (associations.isRegistered(association))
            continue;
        if (const Result<void> done = associations.registerAssociation(association); !done)
            failures << failureLine(association, done.error());
    }
    return failures;
}

// For index 0 to 2, resources 601+index and 611+index are tried; Gtb (index 1), for example, gets
// 602 and 612. A picture that fails to load is left out, so a type may end up with one image or
// none.
Associations::Setup associationSetup(const Engines& engines) {
    Associations::Setup setup;
    setup.program = QCoreApplication::applicationFilePath();
    const std::array<Association, 3> types = {Association::Tesl, Association::Gtb, Association::Myt};
    for (int index = 0; index < 3; ++index) {
        QList<QImage> sizes;
        for (const int id : {601 + index, 611 + index})
            if (const std::optional<QImage> picture =
                    loadPictureResource(engines.libraries, QStringLiteral("design.dll"), id))
                sizes << *picture;
        setup.icons.insert(types[static_cast<std::size_t>(index)], sizes);
    }
    return setup;
}

AssociationsPage::AssociationsPage(Associations::Setup setup, IniFile& settings, QWidget* parent)
    : SettingsPage(parent), associations_(std::move(setup), settings) {
    setObjectName(QStringLiteral("AssociationsPage"));
    setAccessibleName(QStringLiteral("Associations"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Open with %1").arg(productDisplayName()), this);
    auto* groupLayout = new QVBoxLayout(group);
    // boxes_[index], recorded_[index] and AllAssociations[index] always refer to the same
    // association.
    for (std::size_t index = 0; index < AllAssociations.size(); ++index) {
        const Box box = boxFor(AllAssociations[index]);
        boxes_[index] = new QCheckBox(box.text, group);
        boxes_[index]->setObjectName(QString::fromLatin1(box.name));
        boxes_[index]->setAccessibleName(box.text);
        // The page listens to clicked rather than toggled, so only a user's click marks it
        // changed; setChecked in load() and save() does not.
        connect(boxes_[index], &QCheckBox::clicked, this, &SettingsPage::changed);
        groupLayout->addWidget(boxes_[index]);
    }
    layout->addWidget(group);
    errors_ = new QLabel(this);
    errors_->setObjectName(QStringLiteral("AssociationErrors"));
    errors_->setWordWrap(true);
    // Plain text, so a reason that contains markup characters is shown exactly as written.
    errors_->setTextFormat(Qt::PlainText);
    errors_->hide();
    layout->addWidget(errors_);
    layout->addStretch();
}

void AssociationsPage::load() {
    for (std::size_t index = 0; index < AllAssociations.size(); ++index) {
        // recorded_ is the baseline that save() compares against; until load() runs, every entry
        // is false.
        recorded_[index] = associations_.isRegistered(AllAssociations[index]);
        boxes_[index]->setChecked(recorded_[index]);
    }
    errors_->clear();
    errors_->hide();
}

bool AssociationsPage::save(QString* error) {
    QStringList failures;
    for (std::size_t index = 0; index < AllAssociations.size(); ++index) {
        const bool wanted = boxes_[index]->isChecked();
        // An unchanged box is skipped, so the desktop is asked nothing for it.
        if (wanted == recorded_[index])
            continue;
        const Association association = AllAssociations[index];
        const Result<void> done = wanted ? associations_.registerAssociation(association)
                                         : associations_.removeAssociation(association);
        if (done) {
            recorded_[index] = wanted;
        } else {
            failures << failureLine(association, done.error());
            // The box goes back to the recorded state so it shows what the desktop really has;
            // setChecked emits no clicked, so the page is not marked changed again.
            boxes_[index]->setChecked(recorded_[index]);
        }
    }
    // An empty failure list clears and hides the label.
    errors_->setText(failures.join(u'\n'));
    errors_->setVisible(!failures.isEmpty());
    if (error)
        *error = errors_->text();
    return failures.isEmpty();
}

// The engines are not used: the page reads the desktop's state directly.
void AssociationsPage::load(const Engines& /*engines*/) {
    load();
}

void AssociationsPage::save(Engines& /*engines*/) {
    save(nullptr);
}

} // namespace tessel
