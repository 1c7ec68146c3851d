// The command loop: the prompt, the empty-line repeat, the split of a line
// into its command code and parameters, and the dispatch table.
#include "files/files.h"
#include "isa/entry.h"
#include "isa/isa.h"
#include "machine/engine.h"
#include "machine/state.h"
#include "monitor/monitor.h"
#include "panel/editor.h"
#include "panel/help.h"
#include "panel/panel.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/program.h"
#include "platform/sound.h"
#include "platform/text_conversions.h"
#include "text/text.h"

// Splits the upper-cased line in cmdArgs into cmdCode and its parameters.
void SplitCommand() {
    cmdCode = Text::Left(cmdArgs, 1);
    cmdArgs = Text::Mid(cmdArgs, 2);
    char first = cmdCode[0];
    char second = cmdArgs.empty() ? '\0' : cmdArgs[0];
    // F takes any following character as its second letter, while L, G, S and M do so only with
    // the listed partners. "L100" therefore stays L with "100", but "FZ" becomes the code FZ.
    bool twoLetters = (first == 'F' && !cmdArgs.empty()) || (first == 'L' && second == 'L') ||
                      (first == 'G' && second == 'O') || (first == 'S' && second == 'S') ||
                      (first == 'M' && (second == 'C' || second == 'M'));
    if (twoLetters) {
        cmdCode += second;
        cmdArgs = Text::Mid(cmdArgs, 2);
        return;
    }
    // The longer C codes are told apart by what follows the C. CLR and CLS allow only blanks
    // behind them, so "CLR 5" stays a calculator command with "LR 5".
    if (cmdCode != "C") return;
    if (Text::Left(cmdArgs, 2) == "LM") {
        cmdCode = "CLM";
        cmdArgs = Trim(Text::Mid(cmdArgs, 3));
    }
    if (Text::TrimRight(cmdArgs) == "LR") {
        cmdCode = "CLR";
        cmdArgs = "";
    }
    if (Text::TrimRight(cmdArgs) == "LS") {
        cmdCode = "CLS";
        cmdArgs = "";
    }
}

namespace {

// What cmdCode keeps after a command, for an empty line to repeat.
enum class Repeat {
    Same,     // the code as the handler leaves it (L and LL may change it)
    Nothing,  // "": an empty line prints the quick command list
    AsG,      // "G": G and GO repeat as G
    AsX,      // "X": X, S and SS repeat as one step
    RLine,    // the R line as typed (or as parsed again), parsed again by an empty line
};

// When the command makes the panel refresh mark, so that the next DrawPanel
// recomputes the instruction windows.
enum class Mark {
    None,
    BeforeRun,     // T: the first redraw of the trace already recomputes them
    AfterCommand,  // after the run (G, GO, X, S, SS) or the command (CLR, R)
    InHandler,     // FL makes it itself, at its start
};

struct CommandRow {
    const char* code;
    void (*handler)();
    Repeat repeat;
    Mark mark;
};

// The quick command list, after the error tone for a code the loop does not know.
void ShowQuickHelp(bool withTone) {
    if (withTone) ErrorBeep();
    Console::Print(cursorLeft + " Commands: " + quickHelpText, true);
}

// Any code without a row; the empty code and "?" print the list without the tone.
void UnknownCommand() { ShowQuickHelp(cmdCode != "" && cmdCode != "?"); }

// B: BP is the same command as B.
void BreakpointLine() {
    if (Text::Left(cmdArgs, 1) == "P") cmdArgs = Text::Mid(cmdArgs, 2);
    BreakpointCommand(cmdArgs);
}

// D without an address starts its row on a line of its own.
void DumpLine() {
    if (cmdArgs.empty()) Console::Print("", true);
    DumpOrEnterMemory();
}

// G and GO ignore their parameters: a run without count limit.
void RunWithoutLimit() {
    cmdArgs = "0";
    ExecuteInstructions();
}

// T: the trace delay from the parameters, 100 ms when it is out of 1-1000; a
// run without count limit in trace mode, then no trace again.
void TraceCommand() {
    traceDelayMs = int16_t(Text::LowBits16(Text::ParseNumber(cmdArgs)));
    if (traceDelayMs < 1 || traceDelayMs > 1000) traceDelayMs = 100;
    cmdArgs = "0";
    ExecuteInstructions();
    traceDelayMs = 0;
}

// One row per command code; a code without a row is UnknownCommand's.
constexpr CommandRow kCommands[] = {
    {"A",   ShowAbout,                             Repeat::Same,    Mark::None},
    {"B",   BreakpointLine,                        Repeat::Nothing, Mark::None},
    {"C",   [] { CalculatorCommand(cmdArgs); },    Repeat::Nothing, Mark::None},
    {"CLM", [] { ClearMemoryCommand(cmdArgs); },   Repeat::Nothing, Mark::None},
    {"CLR", ResetCpu,                              Repeat::Nothing, Mark::AfterCommand},
    {"CLS", Console::Clear,                        Repeat::Nothing, Mark::None},
    {"D",   DumpLine,                              Repeat::Same,    Mark::None},
    {"E",   DumpOrEnterMemory,                     Repeat::Nothing, Mark::None},
    {"FD",  [] { DirectoryCommand(cmdArgs); },     Repeat::Nothing, Mark::None},
    {"FL",  [] { LoadFileCommand(cmdArgs); },      Repeat::Nothing, Mark::InHandler},
    {"FS",  SaveIntelHex,                          Repeat::Nothing, Mark::None},
    {"G",   RunWithoutLimit,                       Repeat::AsG,     Mark::AfterCommand},
    {"GO",  RunWithoutLimit,                       Repeat::AsG,     Mark::AfterCommand},
    {"H",   [] { ShowHelp(quickHelpText); },       Repeat::Nothing, Mark::None},
    {"I",   [] { InstructionCommand(cmdArgs); },   Repeat::Nothing, Mark::None},
    {"L",   [] { ListCommand(cmdArgs, cmdCode); }, Repeat::Same,    Mark::None},
    {"LL",  [] { ListCommand(cmdArgs, cmdCode); }, Repeat::Same,    Mark::None},
    {"MC",  [] { MemoryCopyCommand(cmdArgs); },    Repeat::Same,    Mark::None},
    {"MM",  [] { MaxMemoryCommand(cmdArgs); },     Repeat::Same,    Mark::None},
    {"Q",   Program::End,                          Repeat::Same,    Mark::None},  // never returns
    {"R",   [] { RegisterCommand(cmdArgs); },      Repeat::RLine,   Mark::AfterCommand},
    {"T",   TraceCommand,                          Repeat::Same,    Mark::BeforeRun},
    {"X",   ExecuteInstructions,                   Repeat::AsX,     Mark::AfterCommand},
    {"S",   ExecuteInstructions,                   Repeat::AsX,     Mark::AfterCommand},
    {"SS",  ExecuteInstructions,                   Repeat::AsX,     Mark::AfterCommand},
};

constexpr CommandRow kUnknownCommand = {"", UnknownCommand, Repeat::Same, Mark::None};

const CommandRow& FindCommand(const std::string& code) {
    for (const CommandRow& row : kCommands)
        if (code == row.code) return row;
    return kUnknownCommand;
}

// Runs cmdCode's handler with the mark where its row puts it, then leaves in
// cmdCode what an empty line is to repeat.
void DispatchCommand() {
    const CommandRow& row = FindCommand(cmdCode);
    if (row.mark == Mark::BeforeRun) MarkPanelRefresh();
    row.handler();
    switch (row.repeat) {
        case Repeat::Same: break;
        case Repeat::Nothing: cmdCode = ""; break;
        case Repeat::AsG: cmdCode = "G"; break;
        case Repeat::AsX: cmdCode = "X"; break;
        case Repeat::RLine: cmdCode = cmdLine; break;
    }
    cmdCodeIsRLine = row.repeat == Repeat::RLine;
    if (row.mark == Mark::AfterCommand) MarkPanelRefresh();
}

}  // namespace

void ReportNotImplemented() {
    Console::Print("Not yet implemented.", true);
    ErrorBeep();
}

void MemoryCopyCommand(std::string&) { ReportNotImplemented(); }
void MaxMemoryCommand(std::string&) { ReportNotImplemented(); }

void RunCommandLine(const std::string& line) {
    cmdLine = line;
    cmdArgs = Text::ToUpper(Trim(cmdLine));
    if (!cmdLine.empty()) lastCmdLine = cmdLine;
    if (!cmdArgs.empty() && cmdArgs != "X") Console::Print("", true);
    if (cmdArgs.empty()) {
        if (cmdCodeIsRLine) {
            cmdLine = cmdCode;
            cmdArgs = Text::ToUpper(Trim(cmdLine));
        } else {
            // L and LL continue their listing in place of the prompt (ListCommand).
            if (cmdCode != "L" && cmdCode != "LL") Console::Print(cursorUp + cursorLeft);
            DispatchCommand();
            DrawPanel();
            return;
        }
    }
    if (cmdArgs == "VANTREL") {
        DrawPanel();
        std::string wav = FileSystem::JoinPath(kProgramFolder, "vantrel.wav");
        if (FileSystem::FileExists(wav)) Sound::PlayWavFile(FileSystem::ResolvePath(wav), 0.5);
        return;
    }
    SplitCommand();
    DispatchCommand();
    DrawPanel();
}

void RunCommandLoop() {
    for (;;) {
        Console::Locate(49, 1);
        Console::ShowCursor(true);
        Console::Print(">");
        std::string terminators;
        RunCommandLine(EditLine("", lastCmdLine, terminators, kEditPlain));
    }
}
