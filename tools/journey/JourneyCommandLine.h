#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/journey/JourneySettings.h"

// The journey the command line asks for:
// velmora-journey [--difficulty 0|1|both] [--strength good|strong] [--seed N]
//                 [--short | --bot-levels N,N,...] [--no-compare] [--log] [--help]
// None, with the reason in the error, when the arguments make no sense.
std::optional<JourneySettings> parseJourneyCommandLine(const std::vector<std::string>& arguments,
                                                       std::string& error);
// A line for each option.
const char* journeyUsage();
