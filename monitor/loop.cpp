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
    bool twoLetters = (first == 'F' && !cmdArgs.empty()) || (first == 'L' && second == 'L') ||
                      (first == 'G' && second == 'O') || (first == 'S' && second == 'S') ||
                      (first == 'M' && (second == 'C' || second == 'M'));
    if (twoLetters) {
        cmdCode += second;
        cmdArgs = Text::Mid(cmdArgs, 2);
        return;
    }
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

// The quick command list, after the error tone for a code the loop does not know.
void ShowQuickHelp(bool withTone) {
    if (withTone) ErrorBeep();
    Console::Print(cursorLeft + " Commands: " + quickHelpText, true);
}

// T: the trace delay from the parameters, 100 ms when it is out of 1-1000.
void TraceCommand() {
    traceDelayMs = int16_t(Text::LowBits16(Text::ParseNumber(cmdArgs)));
    if (traceDelayMs < 1 || traceDelayMs > 1000) traceDelayMs = 100;
    MarkPanelRefresh();
    cmdArgs = "0";
    ExecuteInstructions();
    traceDelayMs = 0;
}

void DispatchCommand() {
    const std::string code = cmdCode;
    if (code == "A") {
        ShowAbout();
    } else if (code == "B") {
        if (Text::Left(cmdArgs, 1) == "P") cmdArgs = Text::Mid(cmdArgs, 2);
        BreakpointCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "C") {
        CalculatorCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "CLM") {
        ClearMemoryCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "CLR") {
        ResetCpu();
        cmdCode = "";
        MarkPanelRefresh();
    } else if (code == "CLS") {
        Console::Clear();
        cmdCode = "";
    } else if (code == "D") {
        if (cmdArgs.empty()) Console::Print("", true);
        DumpOrEnterMemory();
    } else if (code == "E") {
        DumpOrEnterMemory();
        cmdCode = "";
    } else if (code == "FD") {
        DirectoryCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "FL") {
        LoadFileCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "FS") {
        SaveIntelHex();
        cmdCode = "";
    } else if (code == "G" || code == "GO") {
        cmdArgs = "0";
        ExecuteInstructions();
        cmdCode = "G";
        MarkPanelRefresh();
    } else if (code == "H") {
        ShowHelp(quickHelpText);
        cmdCode = "";
    } else if (code == "I") {
        InstructionCommand(cmdArgs);
        cmdCode = "";
    } else if (code == "L" || code == "LL") {
        ListCommand(cmdArgs, cmdCode);
    } else if (code == "MC") {
        MemoryCopyCommand(cmdArgs);
    } else if (code == "MM") {
        MaxMemoryCommand(cmdArgs);
    } else if (code == "Q") {
        Program::End();
    } else if (code == "R") {
        RegisterCommand(cmdArgs);
        cmdCode = cmdLine;
        cmdCodeIsRLine = true;
        MarkPanelRefresh();
        return;
    } else if (code == "T") {
        TraceCommand();
    } else if (code == "X" || code == "S" || code == "SS") {
        ExecuteInstructions();
        cmdCode = "X";
        MarkPanelRefresh();
    } else {
        ShowQuickHelp(code != "" && code != "?");
    }
    cmdCodeIsRLine = false;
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
        std::string wav = FileSystem::JoinPath("1802programs", "vantrel.wav");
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
        RunCommandLine(EditLine("", lastCmdLine, terminators, 0));
    }
}
