#pragma once

// Tests of what happens when permissions refuse a read or a write need a user
// whom permissions stop; a superuser passes every such check. While an
// OrdinaryFileAccess lives, a superuser's thread reaches files as the ordinary
// user "nobody" (65534): its file-system user and group change, which takes
// the superuser's file capabilities from it (capabilities(7)), and the folder
// tree given is handed to that user first, so that it owns what the test made.
// Other threads keep their rights, and the destructor gives this one its own
// back. For any other user it changes nothing.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace tessel::test {

class OrdinaryFileAccess {
public:
    static constexpr uid_t User = 65534;
    static constexpr gid_t Group = 65534;

    explicit OrdinaryFileAccess(const QString& tree) {
        if (geteuid() != 0)
            return;
        QStringList entries{tree};
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        for (const QString& entry : entries) {
            if (lchown(QFile::encodeName(entry).constData(), User, Group) != 0) {
                failure_ = QStringLiteral("cannot hand %1 to an ordinary user: %2")
                               .arg(entry, QString::fromLocal8Bit(std::strerror(errno)));
                return;
            }
        }
        // setfsuid and setfsgid report the previous value; -1 changes nothing.
        previousGroup_ = static_cast<gid_t>(setfsgid(Group));
        previousUser_ = static_cast<uid_t>(setfsuid(User));
        switched_ = true;
        if (static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) != User ||
            static_cast<gid_t>(setfsgid(static_cast<gid_t>(-1))) != Group) {
            failure_ = QStringLiteral("the thread's file-system user cannot be changed (no CAP_SETUID?)");
            return;
        }
        if (faccessat(AT_FDCWD, QFile::encodeName(tree).constData(), R_OK | W_OK | X_OK, AT_EACCESS) != 0)
            failure_ = QStringLiteral("an ordinary user cannot reach %1: %2")
                           .arg(tree, QString::fromLocal8Bit(std::strerror(errno)));
    }

    ~OrdinaryFileAccess() {
        if (switched_) {
            setfsuid(previousUser_);
            setfsgid(previousGroup_);
        }
    }

    OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
    OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

    // Empty when permissions now stop this thread as they stop an ordinary user.
    const QString& failure() const { return failure_; }

    // Whether this thread may write into the folder, judged by the same
    // identity the file system uses for it.
    static bool canWrite(const QString& path) {
        return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
    }

private:
    QString failure_;
    bool switched_ = false;
    uid_t previousUser_ = 0;
    gid_t previousGroup_ = 0;
};

} // namespace tessel::test
