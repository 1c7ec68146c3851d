// vantrel-script: runs the monitor on the headless backend from a key script
// on standard input and prints the final screen.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "monitor/monitor.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/program.h"
#include "platform/random.h"
#include "text/text.h"

namespace {

void Usage() {
    std::cerr << "usage: vantrel-script [--seed N] [--attrs] [--events] [--clipboard FILE] [--guard MS] < script\n";
}

// Reads a number option's value as strtod does: false when anything follows
// the number or the number is beyond what a double holds.
bool ReadNumber(const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return end && *end == '\0' && errno != ERANGE;
}

}  // namespace

int main(int argc, char** argv) {
    bool attrs = false, showEvents = false;
    std::string clipboardFile;
    bool seeded = false;
    double seed = 0;
    // How long a run may go on without asking for a key while keys of the
    // script are still to come.
    double guardMs = Headless::kStalledGuardMs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--attrs") {
            attrs = true;
        } else if (arg == "--events") {
            showEvents = true;
        } else if (arg == "--seed" && i + 1 < argc) {
            if (!ReadNumber(argv[++i], seed)) {
                std::cerr << "vantrel-script: --seed takes a number\n";
                return 2;
            }
            seeded = true;
        } else if (arg == "--guard" && i + 1 < argc) {
            const std::string ms = argv[++i];
            if (ms.empty() || !IsDecimalString(ms) || !ReadNumber(ms.c_str(), guardMs)) {
                std::cerr << "vantrel-script: --guard takes a whole number of milliseconds\n";
                return 2;
            }
        } else if (arg == "--clipboard" && i + 1 < argc) {
            clipboardFile = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }

    Headless::Install();
    Headless::SetGuards(Headless::kUsedUpGuardMs, guardMs);
    if (!clipboardFile.empty()) {
        std::ifstream in(clipboardFile, std::ios::binary);
        if (!in) {
            std::cerr << "vantrel-script: cannot read " << clipboardFile << "\n";
            return 2;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Headless::SetClipboardText(Cp437::FromUtf8(text));
    }
    std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string error;
    if (!Headless::LoadScript(Cp437::FromUtf8(script), error)) {
        std::cerr << "vantrel-script: " << error << "\n";
        return 2;
    }
    if (seeded) Random::FixSeed(seed);

    bool stalled = false;
    try {
        MonitorMain();
    } catch (const Headless::ScriptEnded&) {
        // Keys still to come mean the program ran on without asking for one.
        stalled = !Headless::ScriptUsedUp();
    } catch (const Headless::ProgramEnded&) {
    } catch (...) {
        // Nothing else is meant to leave the monitor. The backend's own thread
        // still runs, so the process ends without running destructors.
        Program::EndOnUncaughtException("vantrel-script");
    }

    std::cout << Headless::ScreenText();
    if (attrs) std::cout << Headless::AttrText();
    if (showEvents)
        for (const std::string& line : Headless::Events()) std::cout << line << "\n";
    if (stalled) {
        std::cerr << "vantrel-script: the program ran on without waiting for a key; the rest of the script "
                     "was not typed (use {Wait N} to type into a run, {Esc} to stop it)\n";
        return 1;
    }
    return 0;
}
