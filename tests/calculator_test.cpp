// The C command: the tokens of expressions and their errors, the help, the
// sign and size mode with its errors, and the command through the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/monitor.h"
#include "platform/headless.h"
#include "platform/runtime_errors.h"
#include "tests/harness.h"
#include "text/text.h"

namespace {

using Harness::Row;

struct Token {
    std::string text, type, error;
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << "{'" << t.text << "', " << t.type << ", '" << t.error << "'}";
}

// The tokens as the command lists them: up to the end or the first error.
std::vector<Token> Tokens(std::string expression) {
    std::vector<Token> tokens;
    do {
        Token t;
        t.text = GetCalcToken(expression, t.type, t.error);
        tokens.push_back(t);
    } while (tokens.back().error.empty() && !expression.empty());
    return tokens;
}

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::ResetSystem();
        calcSignMode = calcSizeMode = "";
    }

    // One C command (the parameters after the C) from the top of a blank screen.
    void C(const std::string& args) {
        Console::Reset();
        Headless::ClearEvents();
        std::string argsCopy = args;
        CalculatorCommand(argsCopy);
    }
};

TEST_F(CalculatorTest, TokensOfExpressions) {
    struct Case {
        std::string expression;
        std::vector<Token> tokens;
    };
    const std::vector<Case> cases = {
        {"", {{"", "", ""}}},
        {"   ", {{"", "", ""}}},
        {"(12+H1F)*'A",
         {{"(", "GROUP", ""},
          {"12", "NUMBER", ""},
          {"+", "OPERATOR", ""},
          {"1F", "HEX", ""},
          {")", "DEGROUP", ""},
          {"*", "OPERATOR", ""},
          {"A", "CHAR", ""}}},
        {"!5", {{"!", "UNARY", ""}, {"5", "NUMBER", ""}}},
        {"-5", {{"-", "OPERATOR", ""}, {"5", "NUMBER", ""}}},
        {"12X", {{"12", "ERROR", "Illegal decimal number: '12'  (near 'X')"}}},
        {"12X+3", {{"12", "ERROR", "Illegal decimal number: '12'  (near 'X+3')"}}},
        {"HXY", {{"", "ERROR", "Illegal hex number: ''  (near 'XY')"}}},
        {"HFG", {{"F", "ERROR", "Illegal hex number: 'F'  (near 'G')"}}},
        {"(X)", {{"(", "GROUP", ""}, {"X", "ERROR", "Illegal value: 'X' (near ')')"}}},
        {"AB!", {{"AB", "ERROR", "Illegal value: 'AB' (near '!')"}}},
        {"X1+Y", {{"X1", "VALUE", ""}, {"+", "OPERATOR", ""}, {"Y", "VALUE", ""}}},
        {"XH1", {{"XH1", "VALUE", ""}}},  // digits and H inside a value belong to it
        {"1 2", {{"1", "NUMBER", ""}, {"2", "NUMBER", ""}}},
        {"  7  ", {{"7", "NUMBER", ""}}},
        {"'", {{"", "ERROR", "Illegal character: ''  (near ''')"}}},
        {"\"", {{"", "ERROR", "Illegal character: ''  (near '\"')"}}},
        {"' +1", {{" ", "CHAR", ""}, {"+", "OPERATOR", ""}, {"1", "NUMBER", ""}}},  // a quoted blank
        {"\\FF<2", {{"FF", "HEX", ""}, {"<", "OPERATOR", ""}, {"2", "NUMBER", ""}}},
        {"H+1", {{"", "HEX", ""}, {"+", "OPERATOR", ""}, {"1", "NUMBER", ""}}},  // H alone: an empty number
        {"H", {{"", "HEX", ""}}},
        {"1.2|3^4&5>6/7",
         {{"1", "NUMBER", ""}, {".", "OPERATOR", ""}, {"2", "NUMBER", ""}, {"|", "OPERATOR", ""},
          {"3", "NUMBER", ""}, {"^", "OPERATOR", ""}, {"4", "NUMBER", ""}, {"&", "OPERATOR", ""},
          {"5", "NUMBER", ""}, {">", "OPERATOR", ""}, {"6", "NUMBER", ""}, {"/", "OPERATOR", ""},
          {"7", "NUMBER", ""}}},
        {"5)", {{"5", "NUMBER", ""}, {")", "DEGROUP", ""}}},  // ")" ends a number
        {"5(", {{"5", "ERROR", "Illegal decimal number: '5'  (near '(')"}}},  // "(" does not
        {"1=2", {{"1", "ERROR", "Illegal decimal number: '1'  (near '=2')"}}},
        {std::string("A\0B", 3), {{std::string("A\0B", 3), "VALUE", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.expression), c.tokens) << "C" << c.expression;
}

TEST_F(CalculatorTest, TokenLeavesTheRestOfTheExpression) {
    struct Case {
        std::string before, token, after;
    };
    const std::vector<Case> cases = {
        {"  12 + 3  ", "12", " + 3"},  // the blank that ended it stays with the rest
        {"12+3", "12", "+3"},          // so does an operator
        {"+3", "+", "3"},
        {"HAB)", "AB", ")"},
        {"'QR", "Q", "R"},
        {"12X", "12", "X"},  // an error leaves the rest at the offending character
        {"'", "", "'"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string expression = c.before, type, error;
        EXPECT_EQ(GetCalcToken(expression, type, error), c.token) << c.before;
        EXPECT_EQ(expression, c.after) << c.before;
    }
}

TEST_F(CalculatorTest, CommandListsTokensAfterTheNotice) {
    C("");
    EXPECT_EQ(Row(1), "Not yet implemented.");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), "Token = '',  Token Type = '',  Error = ''");
    EXPECT_EQ(Row(4), "");

    C("12+H1F");
    EXPECT_EQ(Row(3), "Token = '12',  Token Type = 'NUMBER',  Error = ''");
    EXPECT_EQ(Row(4), "Token = '+',  Token Type = 'OPERATOR',  Error = ''");
    EXPECT_EQ(Row(5), "Token = '1F',  Token Type = 'HEX',  Error = ''");
    EXPECT_EQ(Row(6), "");

    // An error ends the listing without a tone.
    C("1X+2");
    EXPECT_EQ(Row(3), "Token = '1',  Token Type = 'ERROR',  Error = 'Illegal decimal number: '1'  (near 'X+2')'");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Harness::ErrorToneCount(), 0);

    // H selects the help only alone; after a blank, or with digits, it is a number.
    C("H1F");
    EXPECT_EQ(Row(3), "Token = '1F',  Token Type = 'HEX',  Error = ''");
    C(" H");
    EXPECT_EQ(Row(3), "Token = '',  Token Type = 'HEX',  Error = ''");
    // So is M: only the first character of the parameters selects the mode.
    C(" MM");
    EXPECT_EQ(Row(3), "Token = 'MM',  Token Type = 'VALUE',  Error = ''");
    EXPECT_EQ(calcSignMode, "U");
    EXPECT_EQ(calcSizeMode, "W");
}

TEST_F(CalculatorTest, Help) {
    C("H");
    const std::vector<std::string> lines = {
        "Not yet implemented.",
        "",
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
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Row(int(i) + 1), lines[i]) << "row " << i + 1;
    // The sixteenth help line is empty: the cursor is below it.
    EXPECT_EQ(Console::GetCursorRow(), 19);
    EXPECT_EQ(Console::GetCursorColumn(), 1);
}

TEST_F(CalculatorTest, SignAndSizeMode) {
    struct Case {
        std::string args, row3, sign, size;
        bool tone;
    };
    const std::vector<Case> cases = {
        {"MM", "Calculator Sign & Size Mode = UW  (Unsigned Word)", "U", "W", false},  // after start-up
        {"MSB", "", "S", "B", false},
        {"MM", "Calculator Sign & Size Mode = SB  (Signed Byte)", "S", "B", false},
        {"M SL", "", "S", "L", false},
        {"M   M", "Calculator Sign & Size Mode = SL  (Signed Long)", "S", "L", false},
        {"MUB", "", "U", "B", false},
        {"MM", "Calculator Sign & Size Mode = UB  (Unsigned Byte)", "U", "B", false},
        {"MSWXYZ", "", "S", "W", false},  // letters after the two are ignored
        {"MM", "Calculator Sign & Size Mode = SW  (Signed Word)", "S", "W", false},
        {"MX", "Error: Illegal Mode Sign: 'X' -- Valid Values: S[igned], U[nsigned]", "S", "W", true},
        {"MS", "Error: Illegal Mode Size: '' -- Valid Values: B[yte], W[ord], L[ong]", "S", "W", true},
        {"MUQ", "Error: Illegal Mode Size: 'Q' -- Valid Values: B[yte], W[ord], L[ong]", "S", "W", true},
        {"M", "Error: Illegal Mode Sign: '' -- Valid Values: S[igned], U[nsigned]", "S", "W", true},
        {"MMX", "Error: Illegal Mode Sign: 'M' -- Valid Values: S[igned], U[nsigned]", "S", "W", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("C" + c.args);
        C(c.args);
        EXPECT_EQ(Row(1), "Not yet implemented.");
        EXPECT_EQ(Row(3), c.row3);
        EXPECT_EQ(Row(4), "");
        EXPECT_EQ(calcSignMode, c.sign);
        EXPECT_EQ(calcSizeMode, c.size);
        EXPECT_EQ(Harness::ErrorToneCount(), c.tone ? 1 : 0);
    }
}

TEST_F(CalculatorTest, ModeErrorColours) {
    C("MX");
    // "Error: Illegal Mode Sign: 'X'" in red, the list of valid values in grey.
    EXPECT_EQ(Harness::Fg(3, 1), 4);
    EXPECT_EQ(Harness::Fg(3, 29), 4);
    EXPECT_EQ(Harness::Fg(3, 31), 7);
    EXPECT_EQ(Harness::Bg(3, 1), 0);
    EXPECT_EQ(Console::CurrentForeground(), 7);
    EXPECT_EQ(Console::CurrentBackground(), 0);
}

TEST_F(CalculatorTest, ThroughTheCommandLoop) {
    Harness::RunMonitor("c12\n");
    EXPECT_EQ(Row(45), ">c12");
    EXPECT_EQ(Row(46), "Not yet implemented.");
    EXPECT_EQ(Row(47), "");
    EXPECT_EQ(Row(48), "Token = '12',  Token Type = 'NUMBER',  Error = ''");
    EXPECT_EQ(Row(49), ">");
    // C is not repeated: the empty line after it prints the quick list without a tone.
    Harness::RunMonitor("c12\n\n");
    EXPECT_EQ(Row(47).substr(0, 11), " Commands: ");
    EXPECT_EQ(cmdCode, "");
    EXPECT_EQ(Harness::ErrorToneCount(), 0);
    // The modes start afresh with the system.
    Harness::RunMonitor("CMSL\nCMM\n");
    EXPECT_EQ(Row(48), "Calculator Sign & Size Mode = SL  (Signed Long)");
    Harness::RunMonitor("CMM\n");
    EXPECT_EQ(Row(48), "Calculator Sign & Size Mode = UW  (Unsigned Word)");
}

}  // namespace
