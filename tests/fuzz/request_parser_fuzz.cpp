// ostrel-cli's command line: any argument list gives a usage error, a text to show, another
// command to run, or a request whose every value is one the device and the program can take.

#include "cli/ProgramCommandLine.h"
#include "cli/RequestParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t MaxArguments = 16;
// Counted in raw input bytes, before the UTF-8 is decoded.
constexpr size_t MaxArgumentLength = 24;
constexpr int MaxVerifyTimeoutMs = 600'000;

// Words the parser knows, so that the fuzzer reaches past the first refusal.
const char *const Words[] = {
    "ports",
    "read",
    "write",
    "--port",
    "--line",
    "--model",
    "--json",
    "--trace",
    "--quiet",
    "--set-line",
    "--set-address",
    "--set-channel",
    "--set-frequency",
    "--address-step",
    "--allow-same-address",
    "--no-verify",
    "--verify-timeout",
    "--force",
    "--dry-run",
    "--help",
    "--version",
    "--language",
    "zh_TW",
    "plan",
    "19200-8N1",
    "9600 8e1",
    "433",
    "915",
    "$1F",
    "0x10",
    "65535",
    "415",
    "31",
    "ttyDEV",
};

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// The format is looked up in the device's list separately, so this part of the check does not rest
// on isDeviceSetting alone.
void checkLine(const DeviceModel::LineSettings &line)
{
    check(line.isDeviceSetting(), "a line setting is one of the device's");
    check(std::find(DeviceModel::Formats.begin(), DeviceModel::Formats.end(), line.format)
              != DeviceModel::Formats.end(),
          "a format is one of the device's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer calls this function many times in one process, but Qt allows only one application
    // object at a time, so it is built on the first call and kept. QCoreApplication holds on to
    // argc and argv for its whole life, which is why they are static as well.
    static int argc = 1;
    static char name[] = "ostrel-cli";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    FuzzedDataProvider provider(data, size);
    QStringList arguments{QStringLiteral("ostrel-cli")};
    const size_t count = provider.ConsumeIntegralInRange<size_t>(0, MaxArguments);
    // Stops early when the input runs out, so a count of 16 may still give fewer arguments.
    for (size_t i = 0; i < count && provider.remaining_bytes() > 0; ++i) {
        // One bit chooses between a known word and free text. Free text goes through c_str(), so
        // it ends at the first zero byte: "ab", zero, "cd" becomes "ab", and an empty argument is
        // possible.
        if (provider.ConsumeBool())
            arguments << QString::fromLatin1(provider.PickValueInArray(Words));
        else
            arguments << QString::fromUtf8(
                provider.ConsumeRandomLengthString(MaxArgumentLength).c_str());
    }

    const QString program = QStringLiteral("ostrel-cli");
    const ProgramCommandLine given = ProgramCommandLine::read(program, arguments);
    if (given.action != ProgramCommandLine::Action::Run) {
        check(!given.text.isEmpty(), "a usage error, help or version has its text");
        return 0;
    }
    check(!given.arguments.contains(QStringLiteral("--language")),
          "the language is taken out before the command reads its options");
    const std::optional<CliRequest::Command> command = RequestParser::command(given.command);
    // A command name RequestParser does not know ends the run here; the optional must hold a value
    // before it is dereferenced below.
    if (!command)
        return 0;
    const ParseResult result = RequestParser(program, *command).parse(given.arguments);
    if (result.action != CommandLine::Parsed::Run) {
        check(!result.text.isEmpty(), "a usage error, help or version has its text");
        return 0;
    }
    const CliRequest &request = result.request;
    // Has to come before the port check, which demands at least one port.
    if (request.command == CliRequest::Command::Ports)
        return 0;
    check(!request.ports.isEmpty(), "a read or write names a port");
    // A blank name fails, and so does one starting with two dashes, which would mean an option was
    // swallowed as a port. A single leading dash passes.
    for (const PortAddress &port : request.ports)
        check(!port.text.trimmed().isEmpty() && !port.text.startsWith(QStringLiteral("--")),
              "a port is a name, not an option");
    for (const DeviceModel::LineSettings &line : request.lines)
        checkLine(line);
    check(request.band == DeviceModel::Band433 || request.band == DeviceModel::Band915,
          "the band is a model's");
    // What follows concerns the settings to be written, so a read is done here.
    if (request.command == CliRequest::Command::Read)
        return 0;

    const SettingsChange &change = request.change;
    check(!change.isEmpty(), "a write changes something");
    if (change.line)
        checkLine(*change.line);
    if (change.channel)
        check(*change.channel >= 0 && *change.channel < DeviceModel::ChannelCount,
              "a channel is one of the band's");
    // Addresses can differ from port to port, so each port's own change is checked; a valid
    // address in the shared change would not prove the later ones are in range.
    for (int i = 0; i < request.ports.size(); ++i) {
        const SettingsChange forPort = request.changeForPort(i);
        if (forPort.address)
            check(*forPort.address >= 0 && *forPort.address <= DeviceModel::MaxAddress,
                  "every port's address is 0 to 65535");
    }
    // Zero is allowed here, but with an address and two or more ports it also needs the explicit
    // option checked next. One port, or a write without an address, needs no such permission.
    check(request.addressStep >= 0, "the address step is not negative");
    // The radios of one network need addresses of their own.
    if (change.address && request.ports.size() > 1 && request.addressStep == 0)
        check(given.arguments.contains(QStringLiteral("--allow-same-address")),
              "several ports get one address only when that is allowed");
    // The limits are in milliseconds: 1 and 600000 pass, 0 and 600001 abort.
    check(request.verifyTimeoutMs > 0 && request.verifyTimeoutMs <= MaxVerifyTimeoutMs,
          "the verify timeout is more than 0 and at most 600 s");
    return 0;
}
