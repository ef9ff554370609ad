#include "platform/atomic_file.h"
#include "platform/native_path.h"

#include <QDir>
#include <QTemporaryDir>
#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace tessel;

namespace {

// The names in a folder as the system lists them, byte for byte.
std::set<std::string> namesIn(const QString& folder) {
    std::set<std::string> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    if (dir)
        ::closedir(dir);
    return names;
}

} // namespace

TEST(NativePath, EveryNameComesBackByteForByte) {
    struct Case {
        QByteArray native;
        bool escaped;
    };
    const Case cases[] = {
        {"team.tesl", false},
        {"caf\xC3\xA9.tesl", false},     // UTF-8 é
        {"caf\xE9.tesl", true},          // Windows-1252 é alone
        {"\x80\xFF\xC3", true},          // stray continuation, 0xFF, a cut sequence
        {"\xC0\xAF", true},              // an overlong "/" is no UTF-8
        {"\xED\xB3\xA9", true},          // an encoded surrogate is no UTF-8 either
        {"\xF0\x90\x82\x80 \xE9", true}, // U+10080, whose low surrogate lies in the escape range
        {"\xF0\x9F\x98\x80", false},     // U+1F600
    };
    for (const Case& c : cases) {
        const QString path = pathFromNative(c.native);
        EXPECT_EQ(nativeFromPath(path), c.native) << c.native.toHex().toStdString();
        EXPECT_EQ(hasEscapedBytes(path), c.escaped) << c.native.toHex().toStdString();
    }
    EXPECT_EQ(pathFromNative("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
}

TEST(NativePath, TheWriterKeepsANameThatIsNotUtf8) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.path() + u'/' + pathFromNative("caf\xE9.tesl");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    ASSERT_TRUE(writeFileAtomically(path, "second"));
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"caf\xE9.tesl"});
}
