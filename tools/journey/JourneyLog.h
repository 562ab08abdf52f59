#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a journey found: each fault with the step it was met in and the screen in front, and the
// step the journey is at, for its progress line.
class JourneyLog {
public:
    struct Fault {
        std::string step;
        std::string screen;
        std::string what;
    };

    // The step from now on: "Hard, level 1.3, shop".
    void setStep(std::string step) { m_step = std::move(step); }
    const std::string& step() const { return m_step; }
    void fault(const std::string& screen, const std::string& what);
    const std::vector<Fault>& faults() const { return m_faults; }
    // A fault a line: "step [screen]: what".
    std::string describe() const;

    // Each fault on the error stream as it is found.
    bool echo = false;

private:
    std::string m_step;
    std::vector<Fault> m_faults;
};
