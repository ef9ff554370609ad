#pragma once

#include <QString>
#include <cstdint>

namespace tessel {

// The three folders of the game's Templates folder that hold templates, each
// with its subfolders at any depth: "Equipment", "Skills" and "Teambuilds".
enum class TemplateRoot : std::uint8_t { None, Equipment, Skill, Team };

// The root a folder lies in (the root folder itself or any folder below it,
// names compared ignoring case), or none.
TemplateRoot templateRootOf(const QString& templateFolder, const QString& folder);

// The folder of a root below the template folder ("<folder>/Skills").
QString templateRootFolder(const QString& templateFolder, TemplateRoot root);

// The name the browser's tree gives a folder: "Guild Wars Templates" for the
// template folder, "Equipment Templates", "Skill Templates" and "Team Builds"
// for the roots; empty for every other folder.
QString templateFolderLabel(const QString& templateFolder, const QString& folder);

// The masks of the files a root lists: "*.txt" for skill and equipment
// templates; "*.tesl", "*.gtb" and "*.myt" for team builds.
QStringList templateFileMasks(TemplateRoot root);

} // namespace tessel
