/*
 * Implements the team commands: decoding a team from a team file or TESL code text, converting
 * between file formats, building a team from --character values, and exporting text forms. Every
 * command checks its arguments before startCliEngines, reads teams through readTeam, and writes
 * them through saveTeamFile. make-team also writes the team into the format's bytes, reads them
 * back and compares the two with firstLoss, so it saves only when the format keeps every field
 * given. Input that cannot be read gives exit status 2, while engine and write failures give 1.
 */
#include "app/cli/team_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/ordered_json.h"
#include "app/cli/terminal_text.h"
#include "engine/base/template_bits.h"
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

// Only the prefix is tested. decodeTeslCode decides whether the rest is a valid code.
bool isTeslText(const QString& text) {
    return text.startsWith(QStringLiteral("tesl"));
}

// The team a file or a TESL code text holds; nothing (with the message on
// stderr) when it cannot be read.
std::optional<Team> readTeam(CliContext& context, const CliEngines& engines, MessageService& messages,
                             const QString& argument) {
    Team team;
    // A path to an existing file is read as a team file, even when its name also starts with the
    // prefix.
    if (QFileInfo(argument).isFile()) {
        // The last TeamEngines member is the one convert sets from --old-format; reading passes
        // false.
        const TeamEngines teamEngines{engines.skills, engines.items, engines.base.attributes, messages,
                                      false};
        if (const Result<void> loaded = loadTeamFile(argument, teamEngines, team); !loaded) {
            // An empty loader error is replaced by a generic message that names the file.
            context.err << "tessel-cli: "
                        << (loaded.error().isEmpty() ? argument + QStringLiteral(": Unable to open file.")
                                                     : loaded.error())
                        << "\n";
            return std::nullopt;
        }
        return team;
    }
    if (const Result<void> decoded = decodeTeslCode(argument, engines.skills.skills(), team); !decoded) {
        // The decoder's own reason follows the fixed sentence, separated by a space, only when it
        // gives one.
        context.err << "tessel-cli: The TESL code is invalid and could not be decoded."
                    << (decoded.error().isEmpty() ? QString() : u' ' + decoded.error()) << "\n";
        return std::nullopt;
    }
    return team;
}

// which is 1 for the main equipment and 2 to 4 for the weapon sets. A set the character lacks
// gives an empty code.
QString equipmentCode(const TeamCharacter& character, int which) {
    const EquipmentTemplate* equipment = characterEquipmentSet(character, which);
    return equipment ? equipTemplateCode(*equipment, false) : QString();
}

void printTeam(CliContext& context, const CliEngines& engines, const Team& team) {
    QTextStream& out = context.out;
    out << "Team build of " << team.count << " characters (" << engines.skillDatabase << ")\n";
    // Characters are numbered from 1 because characterTitle takes that number.
    for (int c = 1; c <= team.count; ++c) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(c - 1)];
        out << "\n"
            << terminalText(characterTitle(engines.items, team, c, true), TerminalLines::Replace) << "\n";
        out << "  Skills:      " << skillTemplateCode(character.skillTemplate, false) << "\n";
        // Entry 0 is unused so which can index the array directly. The first label already ends in
        // spaces, so only weapon sets get the extra space before the code.
        static const char* const Labels[] = {
            "", "  Equipment:   ", "  Weapon set 2:", "  Weapon set 3:", "  Weapon set 4:"};
        for (int which = 1; which <= 4; ++which) {
            const QString code = equipmentCode(character, which);
            // Empty codes are skipped, so only the sets a character has are listed.
            if (!code.isEmpty())
                out << Labels[which] << (which == 1 ? "" : " ") << code << "\n";
        }
        if (!characterAssignee(character).isEmpty())
            out << "  Assignee:    " << terminalText(characterAssignee(character), TerminalLines::Replace)
                << "\n";
        if (!characterDescription(character).isEmpty()) {
            // The description keeps its line breaks. Each further line is indented by 15 spaces,
            // the width of "  Description: ", so it lines up under the first.
            QString description = terminalText(characterDescription(character));
            description.replace(u'\n', QStringLiteral("\n               "));
            out << "  Description: " << description << "\n";
        }
    }
}

// Each character's object is built as raw text and joined into the array by hand, so its keys keep
// their order. sets always holds three codes, with empty strings for missing weapon sets.
QByteArray teamJson(const Team& team) {
    QByteArray characters;
    for (int c = 1; c <= team.count; ++c) {
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(c - 1)];
        const QJsonArray sets{equipmentCode(character, 2), equipmentCode(character, 3),
                              equipmentCode(character, 4)};
        // A comma goes before every object except the first.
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

// names and forum cover the whole team in one text. The other kinds give one block per character,
// joined by CRLF, and an unknown kind gives empty text.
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
        // A characters block starts with its title, which the wiki form leaves out.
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

// The format a team is written in, or nullptr (with the message on stderr and
// exit status 2 to give) when the path names none that can be written.
const TeamFileFormat* writableFormat(CliContext& context, const QString& output) {
    // A name with no known extension gives nullptr, and a format that can only be read is refused
    // in the same way.
    const TeamFileFormat* format = teamFileFormatFor(output);
    if (format && format->canWrite())
        return format;
    context.badInput(QStringLiteral("cannot write \"%1\": the output must be .tesl, .gtb or .myt")
                         .arg(quotedInput(output)));
    return nullptr;
}

// The fields of a --character value, in this order; the assignee may be left out.
enum CharacterField {
    NameField,
    DescriptionField,
    SkillField,
    EquipmentField,
    Set2Field,
    Set3Field,
    Set4Field,
    AssigneeField,
    CharacterFieldCount
};

// Splits a --character value at "|"; "\|" and "\\" stand for "|" and "\"
// inside a field, any other "\" is kept as it is.
QStringList characterFields(const QString& text) {
    // The list starts with one empty field, so empty text gives one field and "a|" gives two.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // For example, "a\|b|c\\d" splits into "a|b" and "c\d". A trailing "\" or "\x" is copied
        // as written.
        if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'|' || text[i + 1] == u'\\'))
            fields.last() += text[++i];
        else if (c == u'|')
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

// A code field holds template alphabet characters only: the decoders stop at
// the first other character, and what follows it would be lost unseen.
bool isCodeText(QStringView text) {
    // A negative templateCharValue means the character is outside the alphabet. Empty text passes,
    // but callers skip empty fields before this check.
    for (const QChar c : text) {
        if (templateCharValue(c.unicode()) < 0)
            return false;
    }
    return true;
}

// Member pointers let one loop decode, flag and compare the main equipment and the three weapon
// sets alike.
struct EquipmentPart {
    CharacterField field;
    bool TeamCharacter::*present;
    EquipmentTemplate TeamCharacter::*equipment;
    const char* label;
};

const EquipmentPart EquipmentParts[] = {
    {EquipmentField, &TeamCharacter::hasEquipment, &TeamCharacter::equipment, "the equipment"},
    {Set2Field, &TeamCharacter::hasWeaponSet2, &TeamCharacter::weaponSet2, "weapon set 2"},
    {Set3Field, &TeamCharacter::hasWeaponSet3, &TeamCharacter::weaponSet3, "weapon set 3"},
    {Set4Field, &TeamCharacter::hasWeaponSet4, &TeamCharacter::weaponSet4, "weapon set 4"},
};

// The character a --character value describes; number (from 1) names it in
// the messages.
Result<TeamCharacter> characterFromArgument(const QString& argument, int number, const SkillTable& skills) {
    const QStringList fields = characterFields(argument);
    // Only 7 or 8 fields are accepted. The message gives the count found and the value itself.
    if (fields.size() != CharacterFieldCount - 1 && fields.size() != CharacterFieldCount)
        return Failure(QStringLiteral("character %1 has %2 fields, not "
                                      "NAME|DESCRIPTION|SKILL|EQUIPMENT|SET2|SET3|SET4[|ASSIGNEE]: \"%3\"")
                           .arg(number)
                           .arg(fields.size())
                           .arg(quotedInput(argument)));
    TeamCharacter character;
    const QString& name = fields[NameField];
    // Only the name is limited to one line; the description may span several.
    if (name.contains(u'\n') || name.contains(u'\r'))
        return Failure(QStringLiteral("character %1: a name is one line").arg(number));
    setCharacterText(character, name, fields[DescriptionField]);

    const QString skillCode = fields[SkillField].trimmed();
    // An empty skill field leaves the character's default skill template.
    if (!skillCode.isEmpty()) {
        // Text outside the alphabet fails with an empty reason, so it gets the same message with
        // no detail added.
        const Result<void> decoded = isCodeText(skillCode)
                                         ? decodeSkillTemplate(skillCode, skills, character.skillTemplate)
                                         : Result<void>(Failure(QString()));
        if (!decoded)
            return Failure(
                QStringLiteral("character %1: \u201c%2\u201d is not a valid skill template code.%3")
                    .arg(number)
                    .arg(quotedInput(skillCode))
                    .arg(decoded.error().isEmpty() ? QString() : u' ' + decoded.error()));
    }
    // Each non-empty field is decoded into its set and marks that set present. An empty field
    // leaves the set absent.
    for (const EquipmentPart& set : EquipmentParts) {
        const QString code = fields[set.field].trimmed();
        if (code.isEmpty())
            continue;
        if (!isCodeText(code) || !decodeEquipTemplate(code, character.*set.equipment))
            return Failure(
                QStringLiteral("character %1: %2 \u201c%3\u201d is not a valid equipment template code.")
                    .arg(number)
                    .arg(QLatin1String(set.label))
                    .arg(quotedInput(code)));
        character.*set.present = true;
    }

    // The assignee is applied only when the eighth field was given.
    if (fields.size() == CharacterFieldCount) {
        const QString& assignee = fields[AssigneeField];
        // The length limit and the single-line rule are checked before setCharacterAssignee is
        // called.
        if (assignee.size() > MaxAssigneeLength || assignee.contains(u'\n') || assignee.contains(u'\r'))
            return Failure(QStringLiteral("character %1: an assignee is one line of at most %2 characters")
                               .arg(number)
                               .arg(MaxAssigneeLength));
        setCharacterAssignee(character, assignee);
    }
    return character;
}

// What of the team the format did not keep, as "the name of character 2", or
// empty when every character read back has every field it was given. A format
// may fill a short team up with fresh characters; that loses nothing.
QString firstLoss(const Team& given, const Team& back) {
    // Fewer characters read back is reported as a loss, while extra characters are not checked.
    if (back.count < given.count)
        return QStringLiteral("more than %1 characters").arg(back.count);
    for (int c = 1; c <= given.count; ++c) {
        const TeamCharacter& a = given.characters[static_cast<std::size_t>(c - 1)];
        const TeamCharacter& b = back.characters[static_cast<std::size_t>(c - 1)];
        // Names the lost field and, when it reads back as non-empty, quotes what came back.
        const auto lost = [c](const char* what, const QString& readBack) {
            const QString field = QStringLiteral("%1 of character %2").arg(QLatin1String(what)).arg(c);
            return readBack.isEmpty()
                       ? field
                       : field +
                             QStringLiteral(" (it reads back as \u201c%1\u201d)").arg(quotedInput(readBack));
        };
        if (characterName(a) != characterName(b))
            return lost("the name", characterName(b));
        if (characterDescription(a) != characterDescription(b))
            return lost("the description", characterDescription(b));
        if (characterAssignee(a) != characterAssignee(b))
            return lost("the assignee", characterAssignee(b));
        // A second comparison, with the given attributes removed, tells the two losses apart. If
        // the read-back template matches the bar without ranks, only the ranks were dropped;
        // otherwise the skill bar itself changed.
        if (!sameSkillTemplate(a.skillTemplate, b.skillTemplate)) {
            SkillTemplate withoutRanks = a.skillTemplate;
            withoutRanks.attributeCount = 0;
            return lost(sameSkillTemplate(withoutRanks, b.skillTemplate) ? "the attribute ranks"
                                                                         : "the skill bar",
                        skillTemplateCode(b.skillTemplate, false));
        }
        for (const EquipmentPart& set : EquipmentParts) {
            const bool present = a.*set.present;
            // A set counts as lost when its presence differs, or when it is present in both but
            // encodes to a different code.
            if (present != b.*set.present || (present && equipTemplateCode(a.*set.equipment, false) !=
                                                             equipTemplateCode(b.*set.equipment, false)))
                return lost(set.label,
                            b.*set.present ? equipTemplateCode(b.*set.equipment, false) : QString());
        }
    }
    return {};
}

// The character the format cannot write on its own, with the format's words
// for it, when writing the whole team failed with whole.
QString writeFailure(const TeamFileFormat& format, const CliEngines& engines, const Team& team,
                     const QString& whole) {
    // Writes each character alone into a fresh one-character team. The first one that fails is
    // named with the last notice the format gave, or with the write error when there was no
    // notice.
    for (int c = 1; c <= team.count; ++c) {
        Team one;
        one.count = 1;
        one.characters[0] = team.characters[static_cast<std::size_t>(c - 1)];
        // Notices are gathered here rather than shown, so that the last one can go into the
        // message.
        ScriptedMessageService notices;
        const TeamEngines oneEngines{engines.skills, engines.items, engines.base.attributes, notices, false};
        if (const Result<QByteArray> bytes = format.write(one, oneEngines); !bytes)
            return QStringLiteral("character %1: %2")
                .arg(c)
                .arg(notices.shown().empty() ? bytes.error() : notices.shown().back().text);
    }
    // When every character writes alone, the failure of the whole team is returned unchanged.
    return whole;
}

} // namespace

std::optional<int> decodeTeam(CliContext& context, const QString& argument, const QString& database,
                              bool json) {
    const bool isFile = QFileInfo(argument).isFile();
    // Gives nothing when the file has no team format, or when the text lacks the TESL prefix, so
    // the caller can try other kinds. The engines start only after this test.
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

// Checks the input file, its format and the output format, in that order, before it starts the
// engines.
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
    // writableFormat has already printed the reason.
    if (!writableFormat(context, output))
        return 2;

    const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    ConsoleMessageService messages;
    const std::optional<Team> team = readTeam(context, *engines, messages, input);
    if (!team)
        return 2;
    // --old-format reaches the writer through the TeamEngines flag.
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

// Builds a team from one --character per character and saves it only if the chosen format keeps
// every field given.
int makeTeamCommand(CliContext& context) {
    CliOptions options(context.args, {u"--character"_qs, u"--db"_qs}, {});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 1)
        return context.badInput(
            QStringLiteral("make-team takes one output file and a --character for each character"));
    const QString output = options.positional()[0];
    const TeamFileFormat* format = writableFormat(context, output);
    if (!format)
        return 2;
    const QStringList arguments = options.values(u"--character"_qs);
    // Zero characters, or more than Team::MaxCharacters, are refused before the engines start.
    if (arguments.isEmpty() || arguments.size() > Team::MaxCharacters)
        return context.badInput(QStringLiteral("a team has 1 to %1 characters (--character), not %2")
                                    .arg(Team::MaxCharacters)
                                    .arg(arguments.size()));

    const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    Team team;
    for (const QString& argument : arguments) {
        // The number is the next slot counted from 1, and it is used in the field messages.
        Result<TeamCharacter> character =
            characterFromArgument(argument, team.count + 1, engines->skills.skills());
        if (!character)
            return context.badInput(character.error());
        // team.count grows only after a character parses, so the count stays equal to the number
        // of filled slots.
        team.characters[static_cast<std::size_t>(team.count++)] = std::move(character).value();
    }

    // The format's notices of what it leaves out are not shown: the team is
    // written only when reading the format's bytes back gives every field.
    ScriptedMessageService notices;
    const TeamEngines teamEngines{engines->skills, engines->items, engines->base.attributes, notices, false};
    // The bytes are produced in memory only, so nothing is written to disk until the read-back has
    // been checked.
    const Result<QByteArray> bytes = format->write(team, teamEngines);
    if (!bytes)
        return context.badInput(writeFailure(*format, *engines, team, bytes.error()));
    Team back;
    // A team whose bytes do not read back is reported as a write failure, with status 1, not as
    // bad input.
    if (const Result<void> read = format->read(*bytes, teamEngines, back); !read) {
        context.err << "tessel-cli: " << output << " would not read back: " << read.error() << "\n";
        return 1;
    }
    // The message reads, for example, "<extension> files cannot carry the name of character 2".
    if (const QString loss = firstLoss(team, back); !loss.isEmpty())
        return context.badInput(QStringLiteral("%1 files cannot carry %2").arg(format->extension(), loss));
    // Saving uses the same engines as the check, so the format's notices stay hidden here too.
    if (const Result<void> saved = saveTeamFile(output, team, true, teamEngines); !saved) {
        context.err << "tessel-cli: " << saved.error() << "\n";
        return 1;
    }
    context.out << "wrote " << output << " (" << team.count << " characters)\n";
    return 0;
}

int exportCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    // The kind must be one of these words and must come first, followed by the file or code.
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
    // Team input is recognised by the same test decodeTeam uses.
    const bool teamInput = QFileInfo(argument).isFile() ? teamFileFormatFor(argument) != nullptr
                                                        : isTeslText(argument.trimmed());
    if (teamInput) {
        const std::optional<Team> team = readTeam(context, *engines, messages, argument);
        if (!team)
            return 2;
        context.out << teamExport(kind, *engines, messages, *team) << "\n";
        return 0;
    }

    // Non-team input is tried as a skill template first, then as an equipment template.
    const QString code = codeFromArgument(argument);
    SkillTemplate bar;
    if (decodeSkillTemplate(code, engines->skills.skills(), bar)) {
        // A skill template has only names, attributes and wiki texts. Asking for the forum or
        // equipment kind is bad input.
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
        // The item, part and stat texts are separated by blank lines with CRLF breaks.
        context.out << equipItemsText(engines->items, equipment) << "\r\n\r\n"
                    << equipPartsText(engines->items, equipment) << "\r\n\r\n"
                    << equipStatsText(engines->items, equipment) << "\n";
        return 0;
    }
    // Text that is neither kind of code gets the same message as in decode.
    return context.badInput(notACodeMessage(argument, code));
}

} // namespace tessel::cli
