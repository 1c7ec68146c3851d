// The C command: the front end of an expression calculator that does not
// evaluate yet. It answers "Not yet implemented.", then shows its help (CH),
// sets or shows its sign and size mode (CM), or lists the tokens of an
// expression, which GetCalcToken takes off one at a time.
#include <string>

#include "monitor/monitor.h"
#include "platform/console.h"
#include "platform/text_conversions.h"
#include "text/text.h"

std::string calcSignMode;
std::string calcSizeMode;

namespace {

// The characters that end a number, a hexadecimal number or a value.
const std::string kOperatorSet = "+-*/<>&.|^)";

enum class TokenMode { None, Decimal, Hex, Character, Value };

bool EndsToken(const std::string& ch) {
    return ch.empty() || ch == " " || Text::Find(kOperatorSet, ch) > 0;
}

bool IsDigit(const std::string& ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }

void ShowCalculatorHelp() {
    static const char* const kLines[] = {
        "",
        "Calculator Help",
        "",
        "Operators: (most are binary and need a second operand after the operator, unless noted below)",
        "  +, -, *, /",
        "  <  =  Shift Left X times",
        "  >  =  Shift Right X times",
        "  !  =  Logical Not  (unary prefix operator)",
        "  &  =  Logical And",
        "  .  =  Logical Or  (or '|')",
        "  ^  =  Logical Xor",
        "  '  =  Character  (prefix specifier)",
        "",
        "Parentheses can be used for grouping and operator precedence, otherwise it is left to right.",
        "Numeric values are always decimal, unless prefixed with 'H' or '\\'.",
        "",
    };
    for (const char* line : kLines) Console::Print(line, true);
}

// The red error, the grey list of valid letters on the same line, the tone.
void ReportModeError(const std::string& what, const std::string& letter, const std::string& validValues) {
    Console::SetColor(4, 0);
    Console::Print("Error: Illegal Mode " + what + ": '" + letter + "'");
    Console::SetColor(7, 0);
    Console::Print(" -- Valid Values: " + validValues, true);
    ErrorBeep();
}

// CM: "M" alone shows the mode; a sign letter and a size letter set it.
void ModeCommand(const std::string& expression) {
    const std::string modeText = Text::TrimLeft(Text::Mid(expression, 2));
    const std::string sign = Text::Mid(modeText, 1, 1);
    const std::string size = Text::Mid(modeText, 2, 1);
    if (modeText == "M") {
        const std::string sizeName = calcSizeMode == "B" ? "Byte" : calcSizeMode == "L" ? "Long" : "Word";
        Console::Print("Calculator Sign & Size Mode = " + calcSignMode + calcSizeMode + "  (" +
                           (calcSignMode == "S" ? "Signed" : "Unsigned") + " " + sizeName + ")",
                       true);
    } else if (sign != "S" && sign != "U") {
        ReportModeError("Sign", sign, "S[igned], U[nsigned]");
    } else if (size != "B" && size != "W" && size != "L") {
        ReportModeError("Size", size, "B[yte], W[ord], L[ong]");
    } else {
        calcSignMode = sign;
        calcSizeMode = size;
    }
}

}  // namespace

std::string GetCalcToken(std::string& expression, std::string& tokenType, std::string& tokenError) {
    std::string token;
    tokenType = "";
    tokenError = "";
    expression = Trim(expression);
    if (expression.empty()) return token;

    const int64_t length = int64_t(expression.size());
    int64_t position = 1;
    TokenMode mode = TokenMode::None;
    bool done = false;
    // The rest of the expression from the current position, for the error texts.
    auto rest = [&] { return Text::Mid(expression, position); };

    while (!done && tokenError.empty()) {
        const std::string ch = Text::Mid(expression, position, 1);
        if (position <= length) ++position;
        switch (mode) {
            case TokenMode::None:
                if (ch.empty()) {
                    done = true;
                } else if (ch == " ") {
                    // Blanks only separate tokens.
                } else if (IsDigit(ch)) {
                    token = ch;
                    tokenType = "NUMBER";
                    mode = TokenMode::Decimal;
                } else if (ch == "!") {
                    token = ch;
                    tokenType = "UNARY";
                    done = true;
                } else if (ch == "H" || ch == "\\") {
                    tokenType = "HEX";
                    mode = TokenMode::Hex;
                } else if (ch == "\"" || ch == "'") {
                    tokenType = "CHAR";
                    mode = TokenMode::Character;
                } else if (ch == "(") {
                    token = ch;
                    tokenType = "GROUP";
                    done = true;
                } else if (ch == ")") {
                    token = ch;
                    tokenType = "DEGROUP";
                    done = true;
                } else if (Text::Find(kOperatorSet, ch) > 0) {
                    token = ch;
                    tokenType = "OPERATOR";
                    done = true;
                } else {
                    token = ch;
                    tokenType = "VALUE";
                    mode = TokenMode::Value;
                }
                break;
            case TokenMode::Decimal:
            case TokenMode::Hex:
                // Hexadecimal digits in upper case alone, as the parameters arrive.
                if (mode == TokenMode::Decimal ? IsDigit(ch) : ch.size() == 1 && UpperHexDigitValue(ch[0]) >= 0) {
                    token += ch;
                    break;
                }
                // The character that ends the number belongs to what follows.
                if (!ch.empty()) --position;
                if (EndsToken(ch)) {
                    done = true;
                } else {
                    tokenType = "ERROR";
                    tokenError = std::string(mode == TokenMode::Decimal ? "Illegal decimal number: '"
                                                                        : "Illegal hex number: '") +
                                 token + "'  (near '" + rest() + "')";
                }
                break;
            case TokenMode::Character:
                if (!ch.empty()) {
                    token = ch;
                    done = true;
                } else {
                    // A quote at the end has no character: the rest shows the quote itself.
                    --position;
                    tokenType = "ERROR";
                    tokenError = "Illegal character: '" + ch + "'  (near '" + rest() + "')";
                }
                break;
            case TokenMode::Value:
                if (ch == "!" || ch == "(" || ch == ")") {
                    --position;
                    tokenType = "ERROR";
                    tokenError = "Illegal value: '" + token + "' (near '" + rest() + "')";
                } else if (EndsToken(ch)) {
                    if (!ch.empty()) --position;
                    done = true;
                } else {
                    token += ch;
                }
                break;
        }
    }
    expression = Text::Mid(expression, position);
    return token;
}

void CalculatorCommand(std::string& args) {
    Console::Print("Not yet implemented.", true);
    Console::Print("", true);
    if (calcSignMode.empty()) {
        calcSignMode = "U";
        calcSizeMode = "W";
    }

    std::string expression = args;
    const std::string first = Text::Left(expression, 1);
    if (expression == "H") {
        ShowCalculatorHelp();
    } else if (first == "M") {
        ModeCommand(expression);
    } else {
        // One line per token, up to the end or the first token in error.
        std::string tokenType, tokenError;
        do {
            const std::string token = GetCalcToken(expression, tokenType, tokenError);
            Console::Print("Token = '");
            Console::Print(token);
            Console::Print("',  Token Type = '");
            Console::Print(tokenType);
            Console::Print("',  Error = '");
            Console::Print(tokenError);
            Console::Print("'", true);
        } while (tokenError.empty() && !expression.empty());
    }
    Console::SetColor(7, 0);
}
