/*
 * Keeps each fault under the step set last, can echo it to stderr at once, and lists every fault
 * one per line.
 */
#include "tools/journey/JourneyLog.h"

#include <cstdio>

void JourneyLog::fault(const std::string& screen, const std::string& what) {
    m_faults.push_back({m_step, screen, what});
    if (echo)
        std::fprintf(stderr, "FAULT %s [%s]: %s\n", m_step.c_str(), screen.c_str(), what.c_str());
}

std::string JourneyLog::describe() const {
    std::string text;
    for (const Fault& fault : m_faults)
        text += fault.step + " [" + fault.screen + "]: " + fault.what + "\n";
    return text;
}
