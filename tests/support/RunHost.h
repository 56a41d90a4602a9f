// Runs pavhost.exe, or another program, as a child process in the sandbox.
#pragma once

#include <string>
#include <vector>

#include "core/text/KvString.h"

struct ProgramResult {
    int status;
    std::string output;  ///< In UTF-8, as is `errors`.
    std::string errors;
};

/// Waits for the program. Throws when it cannot be started, or has to be ended because it takes too long.
ProgramResult RunProgram(const KvString& program, const std::vector<KvString>& arguments);

ProgramResult RunHost(const std::vector<KvString>& arguments);
