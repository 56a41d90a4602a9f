// pavhost.exe: stands in for the player, and drives the plug-in from the command line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "standins/host/Commands.h"
#include "standins/host/Console.h"

namespace host {
namespace {

// A faulty command line exits with 2 and every other reported failure with EXIT_FAILURE, so a
// script can tell them apart.
constexpr int kExitUsage = 2;
constexpr size_t kAnyNumber = SIZE_MAX;

// The two limits count the words after the command's name, and both are inclusive. Those same
// words are what run receives.
struct Command {
    const wchar_t* name;
    const wchar_t* synopsis;
    const wchar_t* description;
    size_t minArguments;
    size_t maxArguments;
    void (*run)(Arguments);
};

constexpr Command kCommands[] = {
    {L"decode", L"FILE-OR-URL OUT.wav [--seek MS] [--seconds N]",
     L"Decode to a WAV file. Ctrl+C stops early and keeps what there is.", 2, kAnyNumber, Decode},
    {L"info", L"FILE", L"Describe the format and the metadata.", 1, 1, Info},
    {L"get", L"FILE NAME...", L"Print properties, such as Name, Artist or Duration, as NAME=VALUE.", 2, kAnyNumber,
     Get},
    {L"set", L"FILE NAME=VALUE...",
     L"Store properties. An empty value removes one, but an empty UITS Payload is stored.\n"
     L"      Date is a count of days since 1899-12-30: Date=39948 is 15 May 2009.",
     2, kAnyNumber, Set},
    {L"clear", L"FILE", L"Remove all tags.", 1, 1, Clear},
    {L"options", L"", L"Show the options dialog.", 0, 0, ShowOptions},
};

KvString GetSynopsis(const Command& command) {
    KvString synopsis = KvFormat(L"%s %s", command.name, command.synopsis);
    // Without this, a command with an empty synopsis, such as options, would keep the space after
    // its name.
    synopsis.Trim();
    return synopsis;
}

void PrintHelp() {
    PrintLine(L"Drives pavdec.dll the way the player does.\n\nusage: pavhost COMMAND\n");
    for (const Command& command : kCommands)
        PrintLine(L"  %s\n      %s", GetSynopsis(command), command.description);
}

bool AsksForHelp(Arguments words) {
    // The first word is read unchecked, so Run must rule out an empty list beforehand. --help
    // counts in any place, so "decode --help" prints the help instead of failing for want of
    // arguments; help and -h count only as the first word.
    return words[0] == L"help" || words[0] == L"-h" || std::count(words.begin(), words.end(), L"--help") > 0;
}

void Run(Arguments words) {
    if (words.empty())
        FailUsage(L"no command given");
    if (AsksForHelp(words)) {
        PrintHelp();
        return;
    }

    const Command* command = std::ranges::find_if(kCommands, [&](const Command& c) { return words[0] == c.name; });
    if (command == std::end(kCommands))
        FailUsage(L"unknown command \"%s\"", words[0]);
    const Arguments arguments = words.subspan(1);
    // The tag commands index their arguments without checking, so the count must be settled before
    // the call. "get song.flac" passes one argument where two are needed, and ends here.
    if (arguments.size() < command->minArguments || arguments.size() > command->maxArguments)
        FailUsage(L"usage: pavhost %s", GetSynopsis(*command));
    command->run(arguments);
}

int Report(const KvString& message, int status) {
    Write(Output::Errors, KvFormat(L"pavhost: %s\n", message));
    return status;
}

}  // namespace
}  // namespace host

// The temporary vector lasts until Run returns, so the spans cut from it stay valid throughout.
// UsageError has to be caught before its base Error, or its hint and its exit status would be
// lost.
int wmain(int argc, wchar_t** argv) try {
    host::Run(std::vector<KvString>(argv + 1, argv + argc));
    return EXIT_SUCCESS;
} catch (const host::UsageError& error) {
    return host::Report(error.message + L"\nTry \"pavhost --help\".", host::kExitUsage);
} catch (const host::Error& error) {
    return host::Report(error.message, EXIT_FAILURE);
} catch (const std::exception& error) {
    return host::Report(KvString(error.what()), EXIT_FAILURE);
}
