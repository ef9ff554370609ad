/*
 * Implements the skill-template commands: decode, encode, points and validate-db. decode tries a
 * team file or TESL text first, then a skill code, then an equipment code, and reports an error
 * only when none of them matches. Each command parses and checks its own arguments before it
 * starts the engines, so bad input fails without loading any database. Skill templates are printed
 * either as aligned text or as one JSON object whose keys keep a fixed order through
 * OrderedJsonObject.
 */
#include "app/cli/skill_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/equipment_commands.h"
#include "app/cli/ordered_json.h"
#include "app/cli/team_commands.h"
#include "app/cli/terminal_text.h"
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_database_validator.h"
#include "engine/skills/skill_template.h"

#include <QJsonArray>

namespace tessel::cli {

namespace {

// An id the base tables do not know yields a fixed placeholder name instead of failing, so points
// and decode can still print every entry.
QString attributeText(const BaseTables& base, int id) {
    const AttributeRecord* attribute = base.attributes.find(id);
    return attribute ? attribute->name : QStringLiteral("Unknown attribute");
}

// Gives an empty name for an id the table does not hold. skillTemplateJson relies on this to keep
// the names array as long as the skills array.
QString skillName(const SkillEngine& skills, int id) {
    const SkillRecord* skill = skills.skills().find(id);
    return skill ? skill->name : QString();
}

// Prints the human-readable form of a decoded template. Names from the database pass through
// terminalText, so line breaks in them cannot split the aligned layout.
void printSkillTemplate(CliContext& context, const CliEngines& engines, const SkillTemplate& bar,
                        const QString& code) {
    QTextStream& out = context.out;
    out << "Skill template (" << engines.skillDatabase << ")\n";
    out << "Code:       " << code << "\n";
    out << "Primary:    " << engines.professionName(bar.primary) << " (" << bar.primary << ")\n";
    out << "Secondary:  " << engines.professionName(bar.secondary) << " (" << bar.secondary << ")\n";
    out << "Attributes:\n";
    // Only the first attributeCount entries of the fixed attribute array are in use.
    for (int i = 0; i < bar.attributeCount; ++i) {
        const AttributeRank& attribute = bar.attributes[static_cast<std::size_t>(i)];
        out << "  "
            << terminalText(attributeText(engines.base, attribute.attributeId), TerminalLines::Replace)
            << " (" << attribute.attributeId << "): " << attribute.rank << "\n";
    }
    out << "Skills:\n";
    // All SlotCount slots are printed and numbered from 1, including empty ones.
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
        const int id = bar.skills[static_cast<std::size_t>(slot)];
        out << "  " << slot + 1 << ": ";
        // An id of 0 marks an empty slot and is not looked up.
        if (id == 0)
            out << "(empty)\n";
        else
            out << terminalText(skillName(engines.skills, id), TerminalLines::Replace) << " (" << id << ")\n";
    }
}

// The attributes become [id, rank] pairs. skills and skill_names hold one entry per slot, with 0
// and an empty name for empty slots unless the table has a skill with id 0.
QByteArray skillTemplateJson(const CliEngines& engines, const SkillTemplate& bar) {
    QJsonArray attributes;
    for (int i = 0; i < bar.attributeCount; ++i) {
        const AttributeRank& attribute = bar.attributes[static_cast<std::size_t>(i)];
        attributes.append(QJsonArray{attribute.attributeId, attribute.rank});
    }
    QJsonArray skills;
    QJsonArray names;
    for (const int id : bar.skills) {
        skills.append(id);
        names.append(skillName(engines.skills, id));
    }
    // The keys are added in the order they should appear in the output, because OrderedJsonObject
    // keeps that order.
    return OrderedJsonObject()
        .add(u"kind"_qs, u"skill"_qs)
        .add(u"type"_qs, bar.templateType)
        .add(u"primary"_qs, bar.primary)
        .add(u"secondary"_qs, bar.secondary)
        .add(u"attributes"_qs, attributes)
        .add(u"skills"_qs, skills)
        .add(u"skill_names"_qs, names)
        .toJson();
}

} // namespace

// Resolves the argument as a team, then a skill code, then an equipment code. --db only chooses
// the skill database for the team and skill cases.
int decodeCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {u"--json"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 1)
        return context.badInput(QStringLiteral("decode takes one code or file"));

    const QString argument = options.positional().first();
    const bool json = options.flag(u"--json"_qs);
    // decodeTeam gives nothing when the argument is not a team file or TESL text, so decoding
    // falls through to the code kinds.
    if (const std::optional<int> status = decodeTeam(context, argument, options.value(u"--db"_qs), json))
        return *status;
    const QString code = codeFromArgument(argument);
    // A skill code first (its header alone tells), then an equipment code.
    SkillTemplate bar;
    // Decoding against an empty SkillTable only recognises the code, so the engines are started
    // only once the argument is known to be a skill template.
    if (decodeSkillTemplate(code, SkillTable(), bar)) {
        // A failed start has already reported why, so its exit status is 1.
        const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
        if (!engines)
            return 1;
        // It decoded without names above; with them it decodes the same.
        (void)decodeSkillTemplate(code, engines->skills.skills(), bar);
        // JSON output is one object on a single line.
        if (json)
            context.out << skillTemplateJson(*engines, bar) << "\n";
        else
            printSkillTemplate(context, *engines, bar, code);
        return 0;
    }
    // decodeEquipmentCode gives nothing when the text is not an equipment code either, so the
    // final error is reached.
    if (const std::optional<int> status = decodeEquipmentCode(context, code, json))
        return *status;
    return context.badInput(notACodeMessage(argument, code));
}

// Builds a SkillTemplate from the options and prints its code. Every value is range-checked before
// it is stored, so the template is never partly filled when an error is returned.
int encodeCommand(CliContext& context) {
    CliOptions options(context.args, {u"--primary"_qs, u"--secondary"_qs, u"--attr"_qs, u"--skills"_qs},
                       {u"--old-format"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (!options.positional().isEmpty())
        return context.badInput(
            QStringLiteral("unexpected argument \"%1\"").arg(quotedInput(options.positional().first())));

    SkillTemplate bar;
    // options.integer gives nothing when the option is missing or falls outside 0 to 15, so both
    // professions are required.
    const auto primary = options.integer(u"--primary"_qs, 0, 15);
    const auto secondary = options.integer(u"--secondary"_qs, 0, 15);
    if (!primary || !secondary)
        return context.badInput(
            QStringLiteral("--primary and --secondary take a profession id from 0 to 15"));
    bar.primary = *primary;
    bar.secondary = *secondary;

    const QStringList attributes = options.values(u"--attr"_qs);
    // Checking the count first keeps the attributeCount++ below inside the fixed attribute array.
    if (attributes.size() > SkillTemplate::MaxAttributes)
        return context.badInput(QStringLiteral("at most 15 attributes fit a template"));
    for (const QString& attribute : attributes) {
        const QStringList parts = attribute.split(u'=');
        bool idOk = false;
        bool rankOk = false;
        const int id = parts.value(0).toInt(&idOk);
        const int rank = parts.value(1).toInt(&rankOk);
        // "3=12" passes these checks. "3", "3=12=1", "x=12" and "3=16" all fail with the same
        // message.
        if (parts.size() != 2 || !idOk || !rankOk || id < 0 || id > 255 || rank < 0 || rank > 15)
            return context.badInput(
                QStringLiteral(
                    "--attr takes ID=RANK with an id from 0 to 255 and a rank from 0 to 15, not \"%1\"")
                    .arg(quotedInput(attribute)));
        // Attributes are stored in the order the --attr options were given.
        bar.attributes[static_cast<std::size_t>(bar.attributeCount++)] = {id, rank};
    }

    const QString skillList = options.value(u"--skills"_qs);
    // An empty or missing --skills gives no skills rather than one empty entry, which would fail
    // the id check.
    const QStringList skills = skillList.isEmpty() ? QStringList() : skillList.split(u',');
    if (skills.size() > SkillTemplate::SlotCount)
        return context.badInput(QStringLiteral("a bar holds at most 8 skills"));
    // Slots past the given list keep the template's default value.
    for (qsizetype slot = 0; slot < skills.size(); ++slot) {
        bool ok = false;
        // Each id is trimmed, so "1, 2, 3" is accepted.
        const int id = skills[slot].trimmed().toInt(&ok);
        if (!ok || id < 0 || id > 65535)
            return context.badInput(QStringLiteral("\"%1\" is no skill id").arg(quotedInput(skills[slot])));
        bar.skills[static_cast<std::size_t>(slot)] = id;
    }
    // --old-format is passed straight to the encoder.
    context.out << skillTemplateCode(bar, options.flag(u"--old-format"_qs)) << "\n";
    return 0;
}

// Reads the raw arguments without CliOptions, so every argument must be ID=RANK, and option-like
// text is rejected as bad input.
int pointsCommand(CliContext& context) {
    if (context.args.isEmpty())
        return context.badInput(QStringLiteral("points takes ID=RANK for each attribute"));
    // Only the base tables are needed to name attributes, so the skill database is not loaded.
    const auto engines = startCliEngines(context, WithSkills::No);
    if (!engines)
        return 1;
    PointsSpent spent;
    for (const QString& argument : context.args) {
        const QStringList parts = argument.split(u'=');
        bool idOk = false;
        bool rankOk = false;
        const int id = parts.value(0).toInt(&idOk);
        const int rank = parts.value(1).toInt(&rankOk);
        // The id is not range-checked. An unknown id is still counted and printed with the
        // placeholder name.
        if (parts.size() != 2 || !idOk || !rankOk || rank < 0 || rank > 15)
            return context.badInput(
                QStringLiteral("\"%1\" is not ID=RANK with a rank from 0 to 15").arg(quotedInput(argument)));
        // The cost of each attribute is added to the running total, and each attribute's cost is
        // printed as soon as it is parsed.
        const int cost = attributePointCost(rank);
        spent.points += cost;
        context.out << attributeText(engines->base, id) << " (" << id << ") " << rank << ": " << cost << "\n";
    }
    // The budget note follows the total only when overBudget says the sum exceeds the budget.
    context.out << spent.text() << (spent.overBudget() ? " (over the budget)" : "") << "\n";
    return 0;
}

// Takes exactly one path, with no options. The file is checked for readability before the engines
// start.
int validateDatabaseCommand(CliContext& context) {
    CliOptions options(context.args, {}, {});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 1)
        return context.badInput(QStringLiteral("validate-db takes one database file"));
    if (const QString problem = fileProblem(options.positional().first()); !problem.isEmpty())
        return context.badInput(problem);
    const auto engines = startCliEngines(context, WithSkills::Yes);
    if (!engines)
        return 1;
    // The validator checks the file against the attributes and skill types of the loaded engines.
    const QStringList findings = validateSkillDatabase(options.positional().first(), engines->base.attributes,
                                                       engines->skills.skillTypes());
    // A finding quotes the file; one line each, cut where it would flood the terminal.
    for (const QString& finding : findings)
        context.out << terminalText(finding, TerminalLines::Replace, 300) << "\n";
    // Printing findings alone does not fail the command; the exit status is 1 only when
    // hasValidationErrors finds an error among them.
    return hasValidationErrors(findings) ? 1 : 0;
}

} // namespace tessel::cli
