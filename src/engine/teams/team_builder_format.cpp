/*
 * Reads and writes Team Builder XML team files. On reading, walkTeamBuilderXml turns the XML
 * tokens into a TeamBuilderFile of per-build profession and skill names.
 * teamBuilderCharacterTemplate then maps each build to a SkillTemplate through the skill engine's
 * name lists, and readTeamBuilderTeam collects the builds that are not blanked. Every read fills a
 * local value and assigns it only on success, so a failed read leaves the target as it was.
 * Writing emits fixed-shape XML with CRLF line ends and always exactly
 * TeamBuilderFile::MaxCharacters player builds.
 */
#include "engine/teams/team_builder_format.h"

#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_names.h"
#include "engine/teams/team_builder_xml.h"
#include "platform/message_service.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tessel {

namespace {

const QString TeamElement = QStringLiteral("gwteambuild");
const QString PlayerElement = QStringLiteral("gwplayerbuild");
const QString ClassSetupElement = QStringLiteral("classsetup");
const QString SkillElement = QStringLiteral("skill");

// Version 1.0 writes a skill name as its lower-case letters a to z.
QString oldSkillName(const QString& text) {
    // Only a to z survive the lowering, so "Fire Storm!" becomes "firestorm"; digits, spaces,
    // punctuation and non-ASCII letters are dropped.
    QString name;
    for (const QChar c : text.toLower()) {
        if (c >= u'a' && c <= u'z')
            name.append(c);
    }
    return name;
}

// Walks the XML of a team (the gwteambuild root, its player builds in order)
// or of one player (the first gwplayerbuild).
Result<void> walkTeamBuilderXml(const QByteArray& bytes, bool player, TeamBuilderFile& file) {
    // In a player file the player build is itself the root, so its end tag ends both the build and
    // the walk.
    const QString& rootElement = player ? PlayerElement : TeamElement;
    TeamBuilderXmlReader reader(bytes);
    bool root = false;
    bool oldNames = false;
    // Counts the ended player builds; builds beyond MaxCharacters are still walked but nothing of
    // them is stored.
    int character = 0; // 0 to 7: the player build being read
    // Skills past the eighth still advance the slot but are not stored.
    int slot = 0;      // 0 to 7: the skill slot being read
    bool inSkill = false;
    QString skillText;

    // Every skill element fills one slot, whichever way it is written.
    const auto endSkill = [&] {
        if (!inSkill)
            return;
        inSkill = false;
        if (character < TeamBuilderFile::MaxCharacters && slot < 8) {
            file.characters[static_cast<std::size_t>(character)].skillNames[static_cast<std::size_t>(slot)] =
                oldNames ? oldSkillName(skillText) : skillText.trimmed();
        }
        ++slot;
    };

    // done stops the loop; closed tells a complete document from one that ends early.
    bool done = false;
    bool closed = false; // the root element's end was read
    while (!done && reader.readNext()) {
        const XmlToken& token = reader.token();
        switch (token.kind) {
        case XmlToken::Kind::StartTag:
        case XmlToken::Kind::EmptyTag:
            // Only the first root element counts; an empty root such as <gwteambuild /> ends the
            // walk at once with no builds.
            if (token.name == rootElement && !root) {
                root = true;
                closed = token.kind == XmlToken::Kind::EmptyTag;
                done = closed;
                oldNames = token.attribute(QStringLiteral("version")) == u"1.0";
            } else if (!root) {
                // Elements before the root are passed over.
                break;
            } else if (token.name == SkillElement) {
                endSkill();
                // An empty <skill /> leaves its slot as the fresh file had it and moves on.
                if (token.kind == XmlToken::Kind::EmptyTag) {
                    ++slot;
                } else {
                    inSkill = true;
                    skillText.clear();
                }
            } else if (token.name == ClassSetupElement && character < TeamBuilderFile::MaxCharacters) {
                TeamBuilderCharacter& setup = file.characters[static_cast<std::size_t>(character)];
                // "blanked" is compared case-insensitively with "true"; a blanked build keeps
                // empty profession names, and a later classsetup in the same build overwrites an
                // earlier one.
                setup.blanked = token.attribute(QStringLiteral("blanked")).toLower() == u"true";
                if (!setup.blanked) {
                    setup.primaryName = token.attribute(QStringLiteral("primary"));
                    setup.secondaryName = token.attribute(QStringLiteral("secondary"));
                }
            }
            break;
        case XmlToken::Kind::Text:
            // Text is gathered across tokens until the skill element ends.
            if (inSkill)
                skillText += token.text;
            break;
        case XmlToken::Kind::EndTag:
            if (!root)
                break;
            if (token.name == SkillElement) {
                endSkill();
            } else if (token.name == PlayerElement) {
                endSkill();
                // In a team file the walk moves on to the next build and restarts at slot 0.
                if (player) {
                    closed = done = true;
                } else {
                    ++character;
                    slot = 0;
                }
            } else if (token.name == rootElement) {
                closed = done = true;
            }
            break;
        }
    }
    // A reader error is reported before the structural checks.
    if (reader.hasError())
        return Failure(reader.errorString());
    if (!root)
        return Failure(player ? QStringLiteral("This is no Team Builder player file.")
                              : QStringLiteral("This is no Team Builder team file."));
    if (!closed)
        return Failure(QStringLiteral("The file ends before </%1>.").arg(rootElement));
    // Stores a skill that was still open when the root's end tag was read.
    endSkill();
    return {};
}

QString skillLine(const std::map<int, QString>& names, int id) {
    // Ids missing from the name map, for example those the name list does not know, are written as
    // an empty skill.
    const auto name = names.find(id);
    if (name == names.end())
        return QStringLiteral("      <skill />");
    return QStringLiteral("      <skill>") + escapeXml(name->second) + QStringLiteral("</skill>");
}

} // namespace

Result<void> readTeamBuilderXml(const QByteArray& bytes, TeamBuilderFile& file) {
    TeamBuilderFile read;
    if (Result<void> walked = walkTeamBuilderXml(bytes, false, read); !walked)
        return walked;
    file = std::move(read);
    return {};
}

Result<void> readTeamBuilderPlayerXml(const QByteArray& bytes, TeamBuilderCharacter& character) {
    TeamBuilderFile read;
    if (Result<void> walked = walkTeamBuilderXml(bytes, true, read); !walked)
        return walked;
    // A player walk only fills the first build.
    character = std::move(read.characters[0]);
    return {};
}

Result<void> teamBuilderCharacterTemplate(const TeamBuilderCharacter& character, const TeamEngines& engines,
                                          SkillTemplate& result) {
    const ProfessionTable& professions = engines.items.professions;
    SkillTemplate read;
    read.primary = professionOfTeamBuilderName(professions, character.primaryName);
    // A primary name that maps to 0 fails the whole build.
    if (read.primary == 0)
        return Failure(
            QStringLiteral("Unknown primary profession \u201C%1\u201D.").arg(character.primaryName));
    const int secondary = professionOfTeamBuilderName(professions, character.secondaryName);
    // A secondary equal to the primary is dropped, so Warrior/Warrior reads as Warrior with no
    // secondary.
    read.secondary = secondary == read.primary ? 0 : secondary;

    const QStringList& idsByName = engines.skills.teamBuilderNames(SkillIdsByNameList);
    for (std::size_t k = 0; k < character.skillNames.size(); ++k) {
        QString name = character.skillNames[k];
        if (name.isEmpty())
            continue;
        // The PvP variant is looked up under its plain name, so "firestormpvp" is looked up as
        // "firestorm".
        if (name.endsWith(u"pvp"))
            name.chop(3);
        read.skills[k] = skillIdOfTeamBuilderName(idsByName, name);
    }
    result = read;
    return {};
}

Result<void> readTeamBuilderTeam(const QByteArray& bytes, const TeamEngines& engines, Team& team) {
    TeamBuilderFile file;
    if (Result<void> read = readTeamBuilderXml(bytes, file); !read)
        return read;

    Team read;
    for (std::size_t i = 0; i < file.characters.size(); ++i) {
        const TeamBuilderCharacter& character = file.characters[i];
        // Blanked builds are skipped, so later builds move up: build 3 after a blanked build 2
        // becomes character 2. Errors still name the build's number in the file (i + 1).
        if (character.blanked)
            continue;
        SkillTemplate skillTemplate;
        if (const Result<void> made = teamBuilderCharacterTemplate(character, engines, skillTemplate); !made)
            return Failure(QStringLiteral("Player build %1: %2").arg(i + 1).arg(made.error()));
        read.characters[static_cast<std::size_t>(read.count++)].skillTemplate = skillTemplate;
    }
    // A team has at least 4 characters.
    while (read.count < 4) {
        SkillTemplate fresh;
        // A fresh code always decodes.
        (void)decodeSkillTemplate(newSkillTemplateCode(), engines.skills.skills(), fresh);
        read.characters[static_cast<std::size_t>(read.count++)].skillTemplate = fresh;
    }
    team = std::move(read);
    return {};
}

QByteArray writeTeamBuilderTeam(const Team& team, const TeamEngines& engines) {
    engines.messages.showMessageBox(TeamBuilderExportText, TeamBuilderExportCaption, MessageButtons::Ok);
    // The second message appears only when the team has more characters than the file can hold;
    // the extra ones are cut off.
    if (team.count > TeamBuilderFile::MaxCharacters)
        engines.messages.showMessageBox(TeamBuilderTooManyText, TeamBuilderExportCaption, MessageButtons::Ok);

    const int count = std::clamp(team.count, 0, TeamBuilderFile::MaxCharacters);
    // All skill ids of the written characters are gathered so that their names are looked up in
    // one call.
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        const auto& skills = team.characters[static_cast<std::size_t>(i)].skillTemplate.skills;
        ids.insert(ids.end(), skills.begin(), skills.end());
    }
    const std::map<int, QString> names =
        teamBuilderSkillNames(engines.skills.teamBuilderNames(SkillNamesByIdList), ids);
    const ProfessionTable& professions = engines.items.professions;

    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
          << QStringLiteral("<gwteambuild version=\"1.1\">");
    for (int i = 0; i < TeamBuilderFile::MaxCharacters; ++i) {
        lines << QStringLiteral("  <gwplayerbuild version=\"1.1\">");
        // Unused builds get a fixed blanked placeholder with eight empty skills, so every file has
        // the same number of builds.
        if (i >= count) {
            lines << QStringLiteral(
                "    <classsetup blanked=\"true\" primary=\"Assassin\" secondary=\"Elementalist\" />");
            lines << QStringLiteral("    <skillbar>");
            for (int k = 0; k < 8; ++k)
                lines << QStringLiteral("      <skill />");
        } else {
            const SkillTemplate& skillTemplate = team.characters[static_cast<std::size_t>(i)].skillTemplate;
            QString primary = teamBuilderProfessionName(professions, skillTemplate.primary);
            if (primary.isEmpty())
                primary = teamBuilderProfessionName(professions, 0);
            QString setup = QStringLiteral("    <classsetup primary=\"") + escapeXml(primary, true) + u'"';
            const QString secondary = skillTemplate.secondary == 0
                                          ? QString()
                                          : teamBuilderProfessionName(professions, skillTemplate.secondary);
            // With no secondary, or one without a name, the attribute is left out.
            if (!secondary.isEmpty())
                setup += QStringLiteral(" secondary=\"") + escapeXml(secondary, true) + u'"';
            lines << setup + QStringLiteral(" />");
            lines << QStringLiteral("    <skillbar>");
            for (const int id : skillTemplate.skills)
                lines << skillLine(names, id);
        }
        lines << QStringLiteral("    </skillbar>") << QStringLiteral("  </gwplayerbuild>");
    }
    lines << QStringLiteral("</gwteambuild>");
    // Lines are joined with CRLF, with a trailing CRLF, and encoded as the UTF-8 the header
    // declares.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

Result<void> TeamBuilderTeamFileFormat::read(const QByteArray& bytes, const TeamEngines& engines,
                                             Team& team) const {
    return readTeamBuilderTeam(bytes, engines, team);
}

Result<QByteArray> TeamBuilderTeamFileFormat::write(const Team& team, const TeamEngines& engines) const {
    return writeTeamBuilderTeam(team, engines);
}

const TeamFileFormat& teamBuilderTeamFormat() {
    // Built once on the first call; every call returns the same instance.
    static const TeamBuilderTeamFileFormat format;
    return format;
}

} // namespace tessel
