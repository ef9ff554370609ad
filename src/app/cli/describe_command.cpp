/*
 * Runs the describe command. It checks every argument before any engine starts, so bad input is
 * reported without loading data. It then starts the engines with the chosen skill database, finds
 * the skill, sets the title rank if one was given and composes the description at the given ranks.
 * Last it prints the name, the text and the figures as plain lines.
 */
#include "app/cli/describe_command.h"

#include "app/cli/cli_engines.h"
#include "app/cli/cli_options.h"
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_description.h"

namespace tessel::cli {

namespace {

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

int describeCommand(CliContext& context) {
    // Only value options are known and there are no flags, so any other argument starting with
    // "--" is an error.
    CliOptions options(context.args,
                       {u"--rank"_qs, u"--title-rank"_qs, u"--primary"_qs, u"--primary-rank"_qs, u"--db"_qs},
                       {});
    if (!options.error().isEmpty())
        return context.badInput(options.error());
    if (options.positional().size() != 1)
        return context.badInput(QStringLiteral("describe takes one skill id"));
    bool isNumber = false;
    // toInt accepts only a whole number, so "12a" or "" is rejected here.
    const int id = options.positional().first().toInt(&isNumber);
    if (!isNumber)
        return context.badInput(QStringLiteral("\"%1\" is no skill id").arg(options.positional().first()));
    const QString rank = options.value(u"--rank"_qs);
    // The rank is passed on as text without being parsed here, so both a single rank and a range
    // such as "0..12..15" reach composeSkillDescription.
    if (rank.isEmpty())
        return context.badInput(QStringLiteral("describe needs --rank R (for example 12 or 0..12..15)"));
    const QString titleRank = options.value(u"--title-rank"_qs);
    const std::optional<int> title = options.integer(u"--title-rank"_qs, 0, MaxBaseRank);
    // Only a given but invalid value is an error; an absent --title-rank leaves title empty.
    if (!titleRank.isEmpty() && !title)
        return context.badInput(QStringLiteral("--title-rank takes a rank from 0 to 12"));
    const QString primaryText = options.value(u"--primary"_qs);
    const std::optional<int> primary = options.integer(u"--primary"_qs, 0, 10);
    if (!primaryText.isEmpty() && !primary)
        return context.badInput(QStringLiteral("--primary takes a profession id from 0 to 10"));
    const QString primaryRankText = options.value(u"--primary-rank"_qs);
    const std::optional<int> primaryRank =
        options.integer(u"--primary-rank"_qs, 0, MaxBaseRank + MaxBonusRank);
    if (!primaryRankText.isEmpty() && !primaryRank)
        return context.badInput(QStringLiteral("--primary-rank takes a rank from 0 to 18"));

    const auto engines = startCliEngines(context, WithSkills::Yes, options.value(u"--db"_qs));
    if (!engines)
        return 1;
    const SkillRecord* skill = engines->skills.skills().find(id);
    if (!skill) {
        context.err << QStringLiteral("No skill has the id %1 in %2.").arg(id).arg(engines->skillDatabase)
                    << "\n";
        return 1;
    }

    // Title tracks show the whole range, or the given rank alone.
    TitleRanks titles = makeTitleRanks(TitleSettings{});
    // Without --title-rank every track keeps its default from makeTitleRanks; with it, only the
    // track of the skill's attribute is set, clamped to that track's maxRank (a rank of 12 on a
    // track whose maxRank is 10 becomes 10).
    for (auto& track : titles) {
        if (title && track.get() == titleRankOfAttribute(titles, skill->attribute)) {
            track->mode = TitleMode::RankOnly;
            track->rank = std::min(*title, track->maxRank());
        }
    }
    // The engine gets a pointer to the local titles; it is reset to null right after composing,
    // before titles goes out of scope.
    engines->skills.setTitleRanks(&titles);

    const SkillDescriptionLists lists = SkillDescriptionLists::read(engines->libraries);
    const SkillDescription description =
        composeSkillDescription(engines->skills, lists, engines->base.attributes, id, rank,
                                primary.value_or(0), primaryRank.value_or(12));
    engines->skills.setTitleRanks(nullptr);

    context.out << skill->name << "\n";
    const QString text = skillDescriptionPlain(description.text);
    // The attribute suffix is printed even when the text is empty and the placeholder is shown.
    context.out << (text.isEmpty() ? QStringLiteral("(no description in this database)") : text)
                << skillDescriptionPlain(description.attributeSuffix) << "\n";
    if (!description.primarySentence.isEmpty())
        context.out << description.primarySentence << (description.primaryApplies ? "" : " [general]")
                    << "\n";
    context.out << "energy: " << description.energy.text() << "\n"
                << "activation: " << description.activation.text() << "\n"
                << "recharge: " << description.recharge.text() << "\n"
                << "adrenaline: " << skill->adrenaline << "\n"
                << "sacrifice: " << skill->sacrifice << "%\n"
                << "upkeep: " << yesNo(skill->upkeep) << "\n"
                << "elite: " << yesNo(skill->elite) << "\n";
    const AttributeRecord* attribute = engines->base.attributes.find(skill->attribute);
    context.out << "attribute: " << skill->attribute;
    // The attribute id is always printed; its name only when the base attribute table has it.
    if (attribute)
        context.out << " " << attribute->name;
    context.out << "\n";
    return 0;
}

} // namespace tessel::cli
