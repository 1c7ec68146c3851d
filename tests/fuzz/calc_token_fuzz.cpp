// Fuzz target: the calculator's tokenizer takes any text apart as the C
// command does, each sound token shortening what is left, and the command
// itself prints any text without fault.
#include <cstdlib>
#include <string>

#include "monitor/monitor.h"
#include "tests/fuzz/fuzz_support.h"
#include "text/text.h"

namespace {

bool IsTypeName(const std::string& type) {
    for (const char* name : {"", "NUMBER", "UNARY", "HEX", "CHAR", "OPERATOR", "GROUP", "DEGROUP", "VALUE", "ERROR"})
        if (type == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::PrepareInput();
    const std::string text = Fuzz::AsText(data, size);

    std::string expression = text;
    std::string type, error;
    do {
        const std::string trimmed = Trim(expression);
        GetCalcToken(expression, type, error);
        if (!IsTypeName(type) || error.empty() != (type != "ERROR")) std::abort();
        // What is left is the end of the trimmed expression.
        if (expression.size() > trimmed.size() ||
            trimmed.compare(trimmed.size() - expression.size(), expression.size(), expression) != 0)
            std::abort();
        if (error.empty() && !expression.empty() && expression.size() >= trimmed.size()) std::abort();
    } while (error.empty() && !expression.empty());

    std::string args = text;
    CalculatorCommand(args);
    if (calcSignMode != "U" && calcSignMode != "S") std::abort();
    return 0;
}
