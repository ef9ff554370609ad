#pragma once

#include "platform/result.h"

#include <QImage>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <array>

namespace tessel {

class IniFile;

// The five things the desktop can hand to this program.
enum class Association {
    LinkScheme, // tesl:// links (x-scheme-handler/tesl)
    TextAction, // "Edit Guild Wars template" in a text file's "Open with"
    Tesl,       // .tesl team builds
    Gtb,        // .gtb Team Builder files
    Myt,        // .myt MyTeammanager files
};

inline constexpr std::array<Association, 5> AllAssociations = {
    Association::LinkScheme, Association::TextAction, Association::Tesl, Association::Gtb, Association::Myt};

// The MIME type an association makes this program the default for; empty for
// the text action, which only offers itself and never becomes the default.
QString associationMimeType(Association association);

// Registers, detects and removes the associations for the current user with the
// desktop's own means, as the freedesktop.org standards have them:
// - tessel.desktop in $XDG_DATA_HOME/applications, listing the MIME types of the
//   associations that are made; tessel-edit-template.desktop for the text action;
// - the team file types in the shared-mime-info package
//   $XDG_DATA_HOME/mime/packages/tessel.xml, with their icons in the hicolor theme;
// - the defaults through `xdg-mime default`, asked back with `xdg-mime query default`;
//   a default without anyone to give it back to is taken out of
//   $XDG_CONFIG_HOME/mimeapps.list;
// - update-mime-database and update-desktop-database run where they are installed.
// The default a type had before (another program's .desktop file) is kept in
// settings.ini, [AssociationRestore], and given back on removal, only while the
// default is still this program's. The tools run without a shell and with a
// time limit; a failure is returned with its reason.
class Associations {
public:
    struct Setup {
        QString program; // absolute path of the executable the desktop starts
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QMap<Association, QList<QImage>> icons; // file type icons by size; missing ones are left out
        int toolTimeoutMs = 15000;
    };

    // `settings` is settings.ini; a change to it is saved at once.
    Associations(Setup setup, IniFile& settings);

    // Whether the desktop would use this program: for the link and the file types
    // the default that xdg-mime reports, for the text action our entry with the
    // current program. A tool that fails answers "not made".
    bool isRegistered(Association association) const;
    Result<void> registerAssociation(Association association);
    Result<void> removeAssociation(Association association);

    // The program's .desktop file names.
    static QString programEntryName() { return QStringLiteral("tessel.desktop"); }
    static QString textActionEntryName() { return QStringLiteral("tessel-edit-template.desktop"); }

    QString dataHome() const;
    QString configHome() const;

private:
    struct ToolRun {
        bool ran = false;
        int exitCode = -1;
        QString output;
        QString error;
    };
    ToolRun runTool(const QString& tool, const QStringList& arguments) const;
    Result<QString> queryDefault(const QString& mimeType) const;
    Result<void> setDefault(const QString& mimeType, const QString& entry) const;
    Result<void> dropDefault(const QString& mimeType) const;
    // Rewrites our .desktop entry and MIME package for the given set of made
    // associations and refreshes the desktop's caches.
    Result<void> writeEntries(const QList<Association>& made) const;
    Result<void> writeTextAction(bool present) const;
    QList<Association> madeDefaults() const;
    QString execLine(const QString& fieldCode) const;

    Setup setup_;
    IniFile& settings_;
};

} // namespace tessel
