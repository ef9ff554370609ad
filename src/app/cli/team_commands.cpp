#include "app/cli/team_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/ordered_json.h"
#include "app/cli/terminal_text.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "engine/teams/text_exports.h"
#include "platform/message_service.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QJsonArray>

namespace tessel::cli {

namespace {

bool isTeslText(const QString& text) {
    return text.startsWith(QStringLiteral("tesl"));
}

// The team a file or a TESL code text holds; nothing (with the message on
// stderr) when it cannot be read.
std::optional<Team> readTeam(CliContext& context, const CliEngines& engines, MessageService& messages,
                             const QString& argument) {
    Team team;
    if (QFileInfo(argument).isFile()) {
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages,
                                      false};
        if (const Result<void> loaded = loadTeamFile(argument, teamEngines, team); !loaded) {
            context.err << "tessel-cli: "
                        << (loaded.error().isEmpty() ? argument + QStringLiteral(": Unable to open file.")
                                                     : loaded.error())
                        << "\n";
            return std::nullopt;
        }
        return team;
    }
    if (const Result<void> decoded = decodeTeslCode(argument, engines.skills.skills(), team); !decoded) {
        context.err << "tessel-cli: The TESL code is invalid and could not be decoded."
                    << (decoded.error().isEmpty() ? QString() : u' ' + decoded.error()) << "\n";
        return std::nullopt;
    }
    return team;
}

const EquipmentTemplate* equipmentOf(const TeamCharacter& character, int which) {
    switch (which) {
    case 1:
        return character.hasEquipment ? &character.equipment : nullptr;
    case 2:
        return character.hasWeaponSet2 ? &character.weaponSet2 : nullptr;
    case 3:
        return character.hasWeaponSet3 ? &character.weaponSet3 : nullptr;
    case 4:
        return character.hasWeaponSet4 ? &character.weaponSet4 : nullptr;
    default:
        return nullptr;
    }
}

QString equipmentCode(const TeamCharacter& character, int which) {
    const EquipmentTemplate* equipment = equipmentOf(character, which);
    return equipment ? equipTemplateCode(*equipment, false) : QString();
}

void printTeam(CliContext& context, const CliEngines& engines, const Team& team) {
    QTextStream& out = context.out;
    out << "Team build of " << team.count << " characters (" << engines.skillDatabase << ")\n";
    for (int c = 1; c <= team.count; ++c) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(c - 1)];
        out << "\n"
            << terminalText(characterTitle(engines.items, team, c, true), TerminalLines::Replace) << "\n";
        out << "  Skills:      " << skillTemplateCode(character.skillTemplate, false) << "\n";
        static const char* const Labels[] = {
            "", "  Equipment:   ", "  Weapon set 2:", "  Weapon set 3:", "  Weapon set 4:"};
        for (int which = 1; which <= 4; ++which) {
            const QString code = equipmentCode(character, which);
            if (!code.isEmpty())
                out << Labels[which] << (which == 1 ? "" : " ") << code << "\n";
        }
        if (!characterAssignee(character).isEmpty())
            out << "  Assignee:    " << terminalText(characterAssignee(character), TerminalLines::Replace)
                << "\n";
        if (!characterDescription(character).isEmpty()) {
            QString description = terminalText(characterDescription(character));
            description.replace(u'\n', QStringLiteral("\n               "));
            out << "  Description: " << description << "\n";
        }
    }
}

QByteArray teamJson(const Team& team) {
    QByteArray characters;
    for (int c = 1; c <= team.count; ++c) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(c - 1)];
        const QJsonArray sets{equipmentCode(character, 2), equipmentCode(character, 3),
                              equipmentCode(character, 4)};
        characters += (characters.isEmpty() ? "" : ",") +
                      OrderedJsonObject()
                          .add(u"skill"_qs, skillTemplateCode(character.skillTemplate, false))
                          .add(u"equipment"_qs, equipmentCode(character, 1))
                          .add(u"sets"_qs, sets)
                          .add(u"assignee"_qs, characterAssignee(character))
                          .add(u"name"_qs, characterName(character))
                          .add(u"description"_qs, characterDescription(character))
                          .toJson();
    }
    return OrderedJsonObject()
        .add(u"kind"_qs, u"team"_qs)
        .add(u"count"_qs, team.count)
        .addRaw(u"characters"_qs, "[" + characters + "]")
        .toJson();
}

QString teamExport(const QString& kind, const CliEngines& engines, MessageService& messages,
                   const Team& team) {
    const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages, false};
    if (kind == u"names")
        return teamSkillNamesText(team, engines.skills.skills(), engines.items);
    if (kind == u"forum")
        return teamForumText(team, teamEngines, ForumTextSettings{});
    QStringList blocks;
    for (int c = 1; c <= team.count; ++c) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(c - 1)];
        const QString title = characterTitle(engines.items, team, c, true);
        if (kind == u"attributes")
            blocks << title + QStringLiteral(": ") +
                          attributeListText(character.skillTemplate, engines.base.attributes);
        else if (kind == u"wiki")
            blocks << wikiBuildTag(character.skillTemplate, engines.skills.skills(), engines.base.attributes,
                                   engines.items.professions);
        else if (kind == u"equipment" && character.hasEquipment)
            blocks << title + QStringLiteral("\r\n") + equipItemsText(engines.items, character.equipment);
    }
    return blocks.join(QStringLiteral("\r\n"));
}

} // namespace

std::optional<int> decodeTeam(CliContext& context, const QString& argument, const QString& database,
                              bool json) {
    const bool isFile = QFileInfo(argument).isFile();
    if (isFile ? teamFileFormatFor(argument) == nullptr : !isTeslText(argument.trimmed()))
        return std::nullopt;
    const auto engines = startCliEngines(context, WithSkills::Yes, database);
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const std::optional<Team> team =
        readTeam(context, *engines, messages, isFile ? argument : argument.trimmed());
    if (!team)
        return 2;
    if (json)
        context.out << teamJson(*team) << "\n";
    else
        printTeam(context, *engines, *team);
    return 0;
}

int convertCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {u"--old-format"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 2)
        return context.badInput(QStringLiteral("convert takes an input and an output file"));
    const QString input = options.positional()[0];
    const QString output = options.positional()[1];
    if (const QString problem = fileProblem(input); !problem.isEmpty())
        return context.badInput(problem);
    if (!teamFileFormatFor(input))
        return context.badInput(
            QStringLiteral("\"%1\" is no team file (.tesl, .gtb, .gpb or .myt)").arg(quotedInput(input)));
    const TeamFileFormat* target = teamFileFormatFor(output);
    if (!target || !target->canWrite())
        return context.badInput(QStringLiteral("cannot write \"%1\": the output must be .tesl, .gtb or .myt")
                                    .arg(quotedInput(output)));

    const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const std::optional<Team> team = readTeam(context, *engines, messages, input);
    if (!team)
        return 2;
    const TeamEngines teamEngines{engines->skills, engines->items, engines->base.attributes, messages,
                                  options.flag(u"--old-format"_qs)};
    if (const Result<void> saved = saveTeamFile(output, *team, true, teamEngines); !saved) {
        // The message names the file where it is about one.
        context.err << "tessel-cli: " << saved.error() << "\n";
        return 1;
    }
    context.out << "wrote " << output << " (" << team->count << " characters)\n";
    return 0;
}

int exportCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    static const QStringList Kinds = {u"names"_qs, u"attributes"_qs, u"wiki"_qs, u"forum"_qs,
                                      u"equipment"_qs};
    if (options.positional().size() != 2 || !Kinds.contains(options.positional()[0]))
        return context.badInput(
            QStringLiteral("export takes a kind (%1) and a file or code").arg(Kinds.join(u", ")));
    const QString kind = options.positional()[0];
    const QString argument = options.positional()[1];

    const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const bool teamInput = QFileInfo(argument).isFile() ? teamFileFormatFor(argument) != nullptr
                                                        : isTeslText(argument.trimmed());
    if (teamInput) {
        const std::optional<Team> team = readTeam(context, *engines, messages, argument);
        if (!team)
            return 2;
        context.out << teamExport(kind, *engines, messages, *team) << "\n";
        return 0;
    }

    const QString code = codeFromArgument(argument);
    SkillTemplate bar;
    if (decodeSkillTemplate(code, engines->skills.skills(), bar)) {
        if (kind == u"names")
            context.out << skillNamesText(bar, engines->skills.skills()) << "\n";
        else if (kind == u"attributes")
            context.out << attributeListText(bar, engines->base.attributes) << "\n";
        else if (kind == u"wiki")
            context.out << wikiBuildTag(bar, engines->skills.skills(), engines->base.attributes,
                                        engines->items.professions)
                        << "\n";
        else
            return context.badInput(QStringLiteral("a skill template has no %1 text").arg(kind));
        return 0;
    }
    EquipmentTemplate equipment;
    if (decodeEquipTemplate(code, equipment)) {
        if (kind != u"equipment")
            return context.badInput(QStringLiteral("an equipment template has no %1 text").arg(kind));
        context.out << equipItemsText(engines->items, equipment) << "\r\n\r\n"
                    << equipPartsText(engines->items, equipment) << "\r\n\r\n"
                    << equipStatsText(engines->items, equipment) << "\n";
        return 0;
    }
    return context.badInput(notACodeMessage(argument, code));
}

} // namespace tessel::cli
