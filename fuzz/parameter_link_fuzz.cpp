// Command-line arguments and tesl:// links: any text is read without harm, and
// what it asks for stays within its bounds.
#include "ui/shell/parameter_link.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::ParsedParameter parsed = tessel::parseParameter(text);
    switch (parsed.action) {
    case tessel::ParameterAction::DownloadFile:
        // The download's name is one safe file name.
        if (parsed.fileName.isEmpty() || parsed.fileName.contains(u'/') || parsed.fileName == u".." ||
            parsed.fileName == u"." || parsed.address.size() > 7 + tessel::MaxLinkRestLength)
            std::abort();
        break;
    case tessel::ParameterAction::OpenTemplate:
        if (parsed.code.size() > tessel::MaxLinkRestLength)
            std::abort();
        break;
    case tessel::ParameterAction::JoinChannel:
        if (parsed.channel.contains(u':') && parsed.passwordKind == tessel::ChannelPassword::StoredHash &&
            parsed.password.isEmpty())
            std::abort();
        break;
    default:
        break;
    }
    tessel::parseProgramSwitches(text.split(u' '));
    return 0;
}
