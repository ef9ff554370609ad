#include "app/cli/skill_commands.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "app/cli/equipment_commands.h"
#include "app/cli/ordered_json.h"
#include "app/cli/team_commands.h"
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_database_validator.h"
#include "engine/skills/skill_template.h"

#include <QJsonArray>

namespace tessel::cli {

namespace {

QString AttributeText(const BaseTables& base, int id) {
    const TAttributszuordnung* attribute = base.attributes.find(id);
    return attribute ? attribute->Name : QStringLiteral("Unknown attribute");
}

QString SkillName(const TTesselSkillEngine& skills, int id) {
    const TFertigkeitszuordnung* skill = skills.skills().find(id);
    return skill ? skill->Name : QString();
}

void PrintSkillTemplate(CliContext& context, const CliEngines& engines, const TSkillTemplate& bar,
                        const QString& code) {
    QTextStream& out = context.out;
    out << "Skill template (" << engines.skillDatabase << ")\n";
    out << "Code:       " << code << "\n";
    out << "Primary:    " << engines.professionName(bar.Primary) << " (" << bar.Primary << ")\n";
    out << "Secondary:  " << engines.professionName(bar.Secondary) << " (" << bar.Secondary << ")\n";
    out << "Attributes:\n";
    for (int i = 0; i < bar.AttributeCount; ++i) {
        const TSkillAttribute& attribute = bar.Attributes[static_cast<std::size_t>(i)];
        out << "  " << AttributeText(engines.base, attribute.AttributeID) << " (" << attribute.AttributeID
            << "): " << attribute.Rank << "\n";
    }
    out << "Skills:\n";
    for (int slot = 0; slot < TSkillTemplate::SlotCount; ++slot) {
        const int id = bar.Skills[static_cast<std::size_t>(slot)];
        out << "  " << slot + 1 << ": ";
        if (id == 0)
            out << "(empty)\n";
        else
            out << SkillName(engines.skills, id) << " (" << id << ")\n";
    }
}

QByteArray SkillTemplateJson(const CliEngines& engines, const TSkillTemplate& bar) {
    QJsonArray attributes;
    for (int i = 0; i < bar.AttributeCount; ++i) {
        const TSkillAttribute& attribute = bar.Attributes[static_cast<std::size_t>(i)];
        attributes.append(QJsonArray{attribute.AttributeID, attribute.Rank});
    }
    QJsonArray skills;
    QJsonArray names;
    for (const int id : bar.Skills) {
        skills.append(id);
        names.append(SkillName(engines.skills, id));
    }
    return OrderedJsonObject()
        .add(u"kind"_qs, u"skill"_qs)
        .add(u"type"_qs, bar.TemplateType)
        .add(u"primary"_qs, bar.Primary)
        .add(u"secondary"_qs, bar.Secondary)
        .add(u"attributes"_qs, attributes)
        .add(u"skills"_qs, skills)
        .add(u"skill_names"_qs, names)
        .toJson();
}

} // namespace

int DecodeCommand(CliContext& context) {
    CliOptions options(context.args, {u"--db"_qs}, {u"--json"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 1)
        return context.badInput(QStringLiteral("decode takes one code or file"));

    const QString argument = options.positional().first();
    const bool json = options.flag(u"--json"_qs);
    if (const std::optional<int> status = DecodeTeam(context, argument, options.value(u"--db"_qs), json))
        return *status;
    const QString code = CodeFromArgument(argument);
    // A skill code first (its header alone tells), then an equipment code.
    TSkillTemplate bar;
    if (DecodeSkillTemplate(code, SkillTable(), bar)) {
        const auto engines = StartCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
        if (!engines)
            return 1;
        DecodeSkillTemplate(code, engines->skills.skills(), bar);
        if (json)
            context.out << SkillTemplateJson(*engines, bar) << "\n";
        else
            PrintSkillTemplate(context, *engines, bar, code);
        return 0;
    }
    if (const std::optional<int> status = DecodeEquipmentCode(context, code, json))
        return *status;
    return context.badInput(QStringLiteral("\u201c%1\u201d is not a valid template code.").arg(code));
}

int EncodeCommand(CliContext& context) {
    CliOptions options(context.args, {u"--primary"_qs, u"--secondary"_qs, u"--attr"_qs, u"--skills"_qs},
                       {u"--old-format"_qs});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (!options.positional().isEmpty())
        return context.badInput(
            QStringLiteral("unexpected argument \"%1\"").arg(options.positional().first()));

    TSkillTemplate bar;
    const auto primary = options.integer(u"--primary"_qs, 0, 15);
    const auto secondary = options.integer(u"--secondary"_qs, 0, 15);
    if (!primary || !secondary)
        return context.badInput(
            QStringLiteral("--primary and --secondary take a profession id from 0 to 15"));
    bar.Primary = *primary;
    bar.Secondary = *secondary;

    const QStringList attributes = options.values(u"--attr"_qs);
    if (attributes.size() > TSkillTemplate::MaxAttributes)
        return context.badInput(QStringLiteral("at most 15 attributes fit a template"));
    for (const QString& attribute : attributes) {
        const QStringList parts = attribute.split(u'=');
        bool idOk = false;
        bool rankOk = false;
        const int id = parts.value(0).toInt(&idOk);
        const int rank = parts.value(1).toInt(&rankOk);
        if (parts.size() != 2 || !idOk || !rankOk || id < 0 || id > 255 || rank < 0 || rank > 15)
            return context.badInput(
                QStringLiteral(
                    "--attr takes ID=RANK with an id from 0 to 255 and a rank from 0 to 15, not \"%1\"")
                    .arg(attribute));
        bar.Attributes[static_cast<std::size_t>(bar.AttributeCount++)] = {id, rank};
    }

    const QString skillList = options.value(u"--skills"_qs);
    const QStringList skills = skillList.isEmpty() ? QStringList() : skillList.split(u',');
    if (skills.size() > TSkillTemplate::SlotCount)
        return context.badInput(QStringLiteral("a bar holds at most 8 skills"));
    for (qsizetype slot = 0; slot < skills.size(); ++slot) {
        bool ok = false;
        const int id = skills[slot].trimmed().toInt(&ok);
        if (!ok || id < 0 || id > 65535)
            return context.badInput(QStringLiteral("\"%1\" is no skill id").arg(skills[slot]));
        bar.Skills[static_cast<std::size_t>(slot)] = id;
    }
    context.out << SkillTemplateCode(bar, options.flag(u"--old-format"_qs)) << "\n";
    return 0;
}

int PointsCommand(CliContext& context) {
    if (context.args.isEmpty())
        return context.badInput(QStringLiteral("points takes ID=RANK for each attribute"));
    const auto engines = StartCliEngines(context, WithSkills::No);
    if (!engines)
        return 1;
    PointsSpent spent;
    for (const QString& argument : context.args) {
        const QStringList parts = argument.split(u'=');
        bool idOk = false;
        bool rankOk = false;
        const int id = parts.value(0).toInt(&idOk);
        const int rank = parts.value(1).toInt(&rankOk);
        if (parts.size() != 2 || !idOk || !rankOk || rank < 0 || rank > 15)
            return context.badInput(
                QStringLiteral("\"%1\" is not ID=RANK with a rank from 0 to 15").arg(argument));
        const int cost = AttributePointCost(rank);
        spent.points += cost;
        context.out << AttributeText(engines->base, id) << " (" << id << ") " << rank << ": " << cost << "\n";
    }
    context.out << spent.text() << (spent.overBudget() ? " (over the budget)" : "") << "\n";
    return 0;
}

int ValidateDatabaseCommand(CliContext& context) {
    if (context.args.size() != 1)
        return context.badInput(QStringLiteral("validate-db takes one database file"));
    const auto engines = StartCliEngines(context, WithSkills::Yes);
    if (!engines)
        return 1;
    const QStringList findings =
        ValidateSkillDatabase(context.args.first(), engines->base.attributes, engines->skills.skillTypes());
    for (const QString& finding : findings)
        context.out << finding << "\n";
    return HasValidationErrors(findings) ? 1 : 0;
}

} // namespace tessel::cli
