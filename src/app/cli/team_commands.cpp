#include "app/cli/team_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/ordered_json.h"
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

bool IsTeslText(const QString& text) {
    return text.startsWith(QStringLiteral("tesl"));
}

// The team a file or a TESL code text holds; nothing (with the message on
// stderr) when it cannot be read.
std::optional<TBank> ReadTeam(CliContext& context, const CliEngines& engines, MessageService& messages,
                              const QString& argument) {
    TBank team;
    QString error;
    if (QFileInfo(argument).isFile()) {
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages,
                                      false};
        if (!LoadTeamFile(argument, teamEngines, team, &error)) {
            context.err << "tessel-cli: " << argument << ": "
                        << (error.isEmpty() ? QStringLiteral("Unable to open file.") : error) << "\n";
            return std::nullopt;
        }
        return team;
    }
    if (!DecodeTeslCode(argument, engines.skills.skills(), team, &error)) {
        context.err << "tessel-cli: The TESL code is invalid and could not be decoded."
                    << (error.isEmpty() ? QString() : u' ' + error) << "\n";
        return std::nullopt;
    }
    return team;
}

const TEquipTemplate* EquipmentOf(const TCharakter& character, int which) {
    switch (which) {
    case 1:
        return character.HasEquipment ? &character.Equipment : nullptr;
    case 2:
        return character.HasWeaponSet2 ? &character.WeaponSet2 : nullptr;
    case 3:
        return character.HasWeaponSet3 ? &character.WeaponSet3 : nullptr;
    case 4:
        return character.HasWeaponSet4 ? &character.WeaponSet4 : nullptr;
    default:
        return nullptr;
    }
}

QString EquipmentCode(const TCharakter& character, int which) {
    const TEquipTemplate* equipment = EquipmentOf(character, which);
    return equipment ? EquipTemplateCode(*equipment, false) : QString();
}

void PrintTeam(CliContext& context, const CliEngines& engines, const TBank& team) {
    QTextStream& out = context.out;
    out << "Team build of " << team.Count << " characters (" << engines.skillDatabase << ")\n";
    for (int c = 1; c <= team.Count; ++c) {
        const TCharakter& character = team.Characters[static_cast<std::size_t>(c - 1)];
        out << "\n" << CharacterTitle(engines.items, team, c, true) << "\n";
        out << "  Skills:      " << SkillTemplateCode(character.SkillTemplate, false) << "\n";
        static const char* const Labels[] = {
            "", "  Equipment:   ", "  Weapon set 2:", "  Weapon set 3:", "  Weapon set 4:"};
        for (int which = 1; which <= 4; ++which) {
            const QString code = EquipmentCode(character, which);
            if (!code.isEmpty())
                out << Labels[which] << (which == 1 ? "" : " ") << code << "\n";
        }
        if (!CharacterAssignee(character).isEmpty())
            out << "  Assignee:    " << CharacterAssignee(character) << "\n";
        if (!CharacterDescription(character).isEmpty()) {
            QString description = CharacterDescription(character);
            description.replace(u'\n', QStringLiteral("\n               "));
            out << "  Description: " << description << "\n";
        }
    }
}

QByteArray TeamJson(const TBank& team) {
    QByteArray characters;
    for (int c = 1; c <= team.Count; ++c) {
        const TCharakter& character = team.Characters[static_cast<std::size_t>(c - 1)];
        const QJsonArray sets{EquipmentCode(character, 2), EquipmentCode(character, 3),
                              EquipmentCode(character, 4)};
        characters += (characters.isEmpty() ? "" : ",") +
                      OrderedJsonObject()
                          .add(u"skill"_qs, SkillTemplateCode(character.SkillTemplate, false))
                          .add(u"equipment"_qs, EquipmentCode(character, 1))
                          .add(u"sets"_qs, sets)
                          .add(u"assignee"_qs, CharacterAssignee(character))
                          .add(u"name"_qs, CharacterName(character))
                          .add(u"description"_qs, CharacterDescription(character))
                          .toJson();
    }
    return OrderedJsonObject()
        .add(u"kind"_qs, u"team"_qs)
        .add(u"count"_qs, team.Count)
        .addRaw(u"characters"_qs, "[" + characters + "]")
        .toJson();
}

QString TeamExport(const QString& kind, const CliEngines& engines, MessageService& messages,
                   const TBank& team) {
    const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages, false};
    if (kind == u"names")
        return TeamSkillNamesText(team, engines.skills.skills(), engines.items);
    if (kind == u"forum")
        return TeamForumText(team, teamEngines, ForumTextSettings{});
    QStringList blocks;
    for (int c = 1; c <= team.Count; ++c) {
        const TCharakter& character = team.Characters[static_cast<std::size_t>(c - 1)];
        const QString title = CharacterTitle(engines.items, team, c, true);
        if (kind == u"attributes")
            blocks << title + QStringLiteral(": ") +
                          AttributeListText(character.SkillTemplate, engines.base.attributes);
        else if (kind == u"wiki")
            blocks << WikiBuildTag(character.SkillTemplate, engines.skills.skills(), engines.base.attributes,
                                   engines.items.professions);
        else if (kind == u"equipment" && character.HasEquipment)
            blocks << title + QStringLiteral("\r\n") + EquipItemsText(engines.items, character.Equipment);
    }
    return blocks.join(QStringLiteral("\r\n"));
}

} // namespace

std::optional<int> DecodeTeam(CliContext& context, const QString& argument, const QString& database,
                              bool json) {
    const bool isFile = QFileInfo(argument).isFile();
    if (isFile ? TeamFileFormatFor(argument) == nullptr : !IsTeslText(argument.trimmed()))
        return std::nullopt;
    const auto engines = StartCliEngines(context, WithSkills::Yes, database);
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const std::optional<TBank> team =
        ReadTeam(context, *engines, messages, isFile ? argument : argument.trimmed());
    if (!team)
        return 2;
    if (json)
        context.out << TeamJson(*team) << "\n";
    else
        PrintTeam(context, *engines, *team);
    return 0;
}

int ConvertCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {u"--old-format"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 2)
        return context.badInput(QStringLiteral("convert takes an input and an output file"));
    const QString input = options.positional()[0];
    const QString output = options.positional()[1];
    if (!TeamFileFormatFor(input) || !QFileInfo(input).isFile())
        return context.badInput(
            QStringLiteral("\"%1\" is no team file (.tesl, .gtb, .gpb or .myt)").arg(input));
    const TeamFileFormat* target = TeamFileFormatFor(output);
    if (!target || !target->canWrite())
        return context.badInput(
            QStringLiteral("cannot write \"%1\": the output must be .tesl, .gtb or .myt").arg(output));

    const auto engines = StartCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const std::optional<TBank> team = ReadTeam(context, *engines, messages, input);
    if (!team)
        return 2;
    const TeamEngines teamEngines{engines->skills, engines->items, engines->base.attributes, messages,
                                  options.flag(u"--old-format"_qs)};
    QString error;
    if (!SaveTeamFile(output, *team, true, teamEngines, &error)) {
        context.err << "tessel-cli: " << output << ": "
                    << (error.isEmpty() ? QStringLiteral("not written") : error) << "\n";
        return 1;
    }
    context.out << "wrote " << output << " (" << team->Count << " characters)\n";
    return 0;
}

int ExportCommand(CliContext& context) {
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

    const auto engines = StartCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const bool teamInput = QFileInfo(argument).isFile() ? TeamFileFormatFor(argument) != nullptr
                                                        : IsTeslText(argument.trimmed());
    if (teamInput) {
        const std::optional<TBank> team = ReadTeam(context, *engines, messages, argument);
        if (!team)
            return 2;
        context.out << TeamExport(kind, *engines, messages, *team) << "\n";
        return 0;
    }

    const QString code = CodeFromArgument(argument);
    TSkillTemplate bar;
    if (DecodeSkillTemplate(code, engines->skills.skills(), bar)) {
        if (kind == u"names")
            context.out << SkillNamesText(bar, engines->skills.skills()) << "\n";
        else if (kind == u"attributes")
            context.out << AttributeListText(bar, engines->base.attributes) << "\n";
        else if (kind == u"wiki")
            context.out << WikiBuildTag(bar, engines->skills.skills(), engines->base.attributes,
                                        engines->items.professions)
                        << "\n";
        else
            return context.badInput(QStringLiteral("a skill template has no %1 text").arg(kind));
        return 0;
    }
    TEquipTemplate equipment;
    if (DecodeEquipTemplate(code, equipment)) {
        if (kind != u"equipment")
            return context.badInput(QStringLiteral("an equipment template has no %1 text").arg(kind));
        context.out << EquipItemsText(engines->items, equipment) << "\r\n\r\n"
                    << EquipPartsText(engines->items, equipment) << "\r\n\r\n"
                    << EquipStatsText(engines->items, equipment) << "\n";
        return 0;
    }
    return context.badInput(QStringLiteral("\u201c%1\u201d is not a valid template code.").arg(code));
}

} // namespace tessel::cli
