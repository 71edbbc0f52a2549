// The script parser: every bad line is reported with its file and line, good
// lines keep paths, quoted text and comments apart.
#include <gtest/gtest.h>

#include "app/ScenarioScript.h"
#include "app/ScenarioValues.h"

namespace sc {
namespace {

using Kind = ScenarioCommand::Kind;

// The parser has to put reason somewhere in its message, so a row can quote only the wording that
// matters and survive changes to the rest.
struct BadLine {
    const char* line;
    const char* reason;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. Without it a failing parameter is printed as raw bytes instead of the script line.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }

class BadLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsReportedWithFileAndLine) {
    const BadLine& c = GetParam();
    // The tested line is the third: "load Sandbox" is 1, the empty line is 2 and still counts.
    // Valid lines stand on both sides, so the one error has to come from the row itself.
    auto s = ScenarioScript::Parse(std::string("load Sandbox\n\n") + c.line + "\nframes 1\n", "dir/x.scenario");
    // A row must hold exactly one fault. The assertion also stops the test before errors[0] is
    // read from an empty list.
    ASSERT_EQ(s.errors.size(), 1u) << c.line;
    EXPECT_TRUE(s.errors[0].starts_with("dir/x.scenario:3: ")) << s.errors[0];
    EXPECT_NE(s.errors[0].find(c.reason), std::string::npos) << s.errors[0];
}

// A new row needs a single fault and a fragment of its message. Several rows sit just past a
// limit: 4294967296 is 2^32, one more than 32 unsigned bits hold, and 2026-02-30 has the right
// shape but no such day. C++ escapes apply first, so "\\q" reaches the parser as \q.
INSTANTIATE_TEST_SUITE_P(
    Parser, BadLineTest,
    testing::Values(
        BadLine{"frobnicate /X", "unknown command \"frobnicate\""},
        BadLine{"\"load\" Sandbox", "starts with a command"}, BadLine{"load", "load SCENE"},
        BadLine{"set /X Text.text", "set /Path Component.field VALUE"},
        BadLine{"set Canvas/X Text.text \"a\"", "expected an object path"},
        BadLine{"set /X Text \"a\"", "expected Component.field"}, BadLine{"set /X Text.text Hello", "write \"Hello\""},
        BadLine{"set /X Text.text {\"a\": }", "bad JSON value"},
        BadLine{"set /X Text.a..b 1", "expected a field name after \".\""},
        BadLine{"get /X Text.a[x]", "expected [index]"}, BadLine{"get /X Text#x.a", "expected a number after #"},
        BadLine{"get /X Text.text extra", "get /Path Component.field"},
        BadLine{"call /X Text.a[0]", "expected Component.Operation"}, BadLine{"click", "click /Path"},
        BadLine{"active /X maybe", "expected true or false"}, BadLine{"button Jump sideways", "expected down or up"},
        BadLine{"axis Horizontal 2", "from -1 to 1"}, BadLine{"axis Horizontal fast", "expected a number"},
        BadLine{"type /X \"unterminated", "unterminated quoted text"},
        BadLine{"type /X \"bad \\q escape\"", "bad escape"}, BadLine{"frames -1", "out of range"},
        BadLine{"frames 1.5", "whole number"}, BadLine{"seconds forever", "expected a number"},
        BadLine{"framerate 0", "out of range"}, BadLine{"timescale -1", "out of range"},
        BadLine{"seed 4294967296", "out of range"}, BadLine{"clock 2026-02-30 10:00:00", "no such date"},
        BadLine{"clock tomorrow", "clock YYYY-MM-DD HH:MM:SS"}, BadLine{"clock advance 3w", "ends in s, m, h or d"},
        BadLine{"platform Amiga", "unknown platform \"Amiga\""}, BadLine{"language", "language en|zh"},
        BadLine{"prefs K 1.5", "integer"}, BadLine{"host dance", "expected \"host answer\""},
        BadLine{"host answer ShowVideo", "host answer NOTICE METHOD"}, BadLine{"log", "log clear"},
        BadLine{"expect", "expect ..."}, BadLine{"expect frobs /X", "unknown expectation \"frobs\""},
        BadLine{"expect exists X", "expected an object path"},
        BadLine{"expect /X Text.text = 1", "expected a comparison"},
        BadLine{"expect /X Text.text ==", "expect /Path Component.field OP VALUE"},
        BadLine{"expect /X Text.size == 1 ~abc", "tolerance"},
        BadLine{"expect host count ShowAd many", "expected a count"}, BadLine{"expect prefs K lots", "integer"},
        BadLine{"expect notification soon", "integer"}, BadLine{"expect log", "expect log TEXT"},
        BadLine{"expect app mood == 1", "unknown application fact \"mood\""},
        BadLine{"expect app platform is \"Android\"", "expected a comparison"},
        BadLine{"expect app platform == Android", "write \"Android\""},
        BadLine{"expect count Gangster", "expect count Component [OP] N"},
        BadLine{"expect count Gangster.hp 1", "expected a component type"},
        BadLine{"expect count Gangster = 1", "expected a comparison"},
        BadLine{"expect count Gangster many", "expected a count"},
        BadLine{"until /X Text.a == 1", "until /Path Component.field OP VALUE within S"},
        BadLine{"until /X Text.a == 1 within never", "time in seconds after within"},
        BadLine{"until /X Text.a == within 2", "until /Path Component.field OP VALUE within S"}));

TEST(ScenarioScript, ReportsEveryBadLineAndKeepsTheGoodOnes) {
    auto s = ScenarioScript::Parse("load Sandbox\nbogus\nframes 2\nexpect /X Text.text ~ 1\n", "a.scenario");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_TRUE(s.errors[0].starts_with("a.scenario:2: "));
    EXPECT_TRUE(s.errors[1].starts_with("a.scenario:4: "));
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[1].line, 3);
}

// A # opens a comment at the start of a line or after a blank. Inside Car#1 it belongs to the
// path, and inside quotes it is plain text, even straight after the opening quote.
TEST(ScenarioScript, CommentsStopAtBlanksOnly) {
    auto s = ScenarioScript::Parse(
        "# a comment\n"
        "   # an indented comment\n"
        "expect /Cars/Car#1 Text.text == \"#1 car\" # the second car\n"
        "set /Canvas/Title Text.color \"#ff0000\"\n",
        "c.scenario");
    // The streamed errors[0] is evaluated only when the assertion fails, that is, when the list
    // has an element.
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    ASSERT_EQ(s.commands.size(), 2u);
    const auto& e = s.commands[0];
    EXPECT_EQ(e.kind, Kind::ExpectField);
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.path, "/Cars/Car#1");
    // The value is the text between the quotes, and the trailing comment is gone.
    EXPECT_EQ(e.value, Json("#1 car"));
    EXPECT_EQ(s.commands[1].value, Json("#ff0000"));
}

// Each script line yields one command, so c[i] comes from line i + 1. A line inserted in the
// middle shifts every index after it; add new forms at the end and raise the count of 13.
TEST(ScenarioScript, ReadsArgumentsOfEachForm) {
    auto s = ScenarioScript::Parse(
        "load 3\n"
        "load Main Menu\n"
        "expect \"/Main Camera\" Camera.fieldOfView <= 60.5 ~0.25\n"
        "type /Field \"  two  spaces \"\n"
        "type /Field plain words  \n"
        "press left shift\n"
        "host answer ShowVideo callMsg {\"ok\": true}\n"
        "expect host order ShowAd ShowVideo Quit\n"
        "call /Director LevelManager.OnLevelCheck\n"
        "call /Director PauseGame 1\n"
        "clock advance 2d\n"
        "opened mailto:help@example.com\n"
        "expect count Gangster >= 2\n",
        "f.scenario");
    ASSERT_TRUE(s.errors.empty()) << s.errors[0];
    ASSERT_EQ(s.commands.size(), 13u);
    auto& c = s.commands;
    // A numeric argument to load selects a scene by index. Otherwise the rest of the line is the
    // name, blanks included.
    EXPECT_TRUE(c[0].hasIndex);
    EXPECT_EQ(c[0].integer, 3);
    EXPECT_FALSE(c[1].hasIndex);
    EXPECT_EQ(c[1].name, "Main Menu");
    // Quotes let a path contain a blank; they are not part of the stored path.
    EXPECT_EQ(c[2].path, "/Main Camera");
    EXPECT_EQ(c[2].op, CompareOp::Le);
    EXPECT_EQ(c[2].value, Json(60.5));
    // The tolerance is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(c[2].tolerance);
    EXPECT_DOUBLE_EQ(*c[2].tolerance, 0.25);
    // Quoted text keeps its leading, double and trailing blanks. Unquoted text, in the next check,
    // loses the blanks at the end of the line but keeps those between words.
    EXPECT_EQ(c[3].text, "  two  spaces ");
    EXPECT_EQ(c[4].text, "plain words");
    EXPECT_EQ(c[5].name, "left shift");
    // One line fills three fields: the notice goes to name, the method to names[0], and the JSON
    // argument stays as raw text with its spacing.
    EXPECT_EQ(c[6].name, "ShowVideo");
    EXPECT_EQ(c[6].names.at(0), "callMsg");
    EXPECT_EQ(c[6].text, "{\"ok\": true}");
    EXPECT_EQ(c[7].names, (std::vector<std::string>{"ShowAd", "ShowVideo", "Quit"}));
    // The dot decides the kind: "LevelManager.OnLevelCheck" names a component and becomes a Call,
    // while the bare "PauseGame 1" becomes a Send with 1 as its value.
    EXPECT_EQ(c[8].kind, Kind::Call);
    EXPECT_EQ(c[8].member.field, "OnLevelCheck");
    EXPECT_EQ(c[9].kind, Kind::Send);
    EXPECT_EQ(c[9].name, "PauseGame");
    EXPECT_EQ(c[9].value, Json(1));
    // Durations are stored in seconds, so 2d is 2 * 86400 = 172800.
    EXPECT_EQ(c[10].number, 2 * 86400.0);
    EXPECT_EQ(c[11].kind, Kind::ExpectOpened);
    EXPECT_EQ(c[11].name, "mailto:help@example.com");
    EXPECT_EQ(c[12].kind, Kind::ExpectCount);
    EXPECT_EQ(c[12].name, "Gangster");
    EXPECT_EQ(c[12].op, CompareOp::Ge);
    EXPECT_EQ(c[12].integer, 2);
}

// The first name after the component is the field and is not repeated in steps.
// "Levels[10].Objective" therefore gives field Levels and two steps, index 10 and key Objective.
TEST(MemberPath, ParsesComponentIndexAndNestedSteps) {
    std::string err;
    auto m = MemberPath::Parse("LevelManager#2.Levels[10].Objective", err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->component, "LevelManager");
    EXPECT_EQ(m->componentIndex, 2);
    EXPECT_EQ(m->field, "Levels");
    ASSERT_EQ(m->steps.size(), 2u);
    EXPECT_TRUE(m->steps[0].isIndex);
    EXPECT_EQ(m->steps[0].index, 10u);
    EXPECT_EQ(m->steps[1].key, "Objective");
    // Printing a parsed path gives back the same text, component number included.
    EXPECT_EQ(m->ToString(), "LevelManager#2.Levels[10].Objective");

    // Each string breaks the grammar in one place: a missing name, an unclosed, empty or stray
    // bracket, a # without a number, or a character that a name cannot contain or start with.
    for (const char* bad : {"", ".x", "A.", "A.b.", "A.b[", "A.b[]", "A.b[1", "A.b]", "A#.b", "A.b-c", "9A.b"})
        EXPECT_FALSE(MemberPath::Parse(bad, err)) << bad;
}

TEST(ScenarioValues, ComparesByKind) {
    // The outcome is the answer to the comparison. Whether there is an answer at all is checked
    // separately below, so a false outcome is still a successful comparison.
    struct Case {
        Json actual;
        CompareOp op;
        Json expected;
        std::optional<double> tol;
        bool outcome;
    };
    const float tenth = 0.1f;
    // Without a tolerance numbers still get some slack that grows with their size: 100000.5 equals
    // 100000, off by 5 parts in a million, but 1.0002 does not equal 1. The slack also helps >=,
    // so 0.99995 passes against 1. Different kinds are unequal rather than an error, arrays need
    // equal lengths, and the order of object keys does not matter.
    const Case cases[] = {
        {Json(static_cast<double>(tenth)), CompareOp::Eq, Json(0.1), {}, true},  // floats read back as doubles
        {Json(1.0002), CompareOp::Eq, Json(1.0), {}, false},
        {Json(1.0002), CompareOp::Eq, Json(1.0), 0.001, true},
        {Json(100000.5), CompareOp::Eq, Json(100000.0), {}, true},  // relative tolerance for large values
        {Json(3), CompareOp::Eq, Json(3), {}, true},
        {Json(3), CompareOp::Ne, Json(4), {}, true},
        {Json(2000), CompareOp::Ge, Json(2000), {}, true},
        {Json(1999), CompareOp::Ge, Json(2000), {}, false},
        {Json(0.99995), CompareOp::Ge, Json(1.0), {}, true},
        {Json(1.0), CompareOp::Lt, Json(1.0), {}, false},
        {Json("abc"), CompareOp::Lt, Json("abd"), {}, true},
        {Json("abc"), CompareOp::Eq, Json("abc"), {}, true},
        {Json(true), CompareOp::Eq, Json(true), {}, true},
        {Json(true), CompareOp::Eq, Json(1), {}, false},
        {Json("3"), CompareOp::Eq, Json(3), {}, false},
        {Json("3"), CompareOp::Ne, Json(3), {}, true},
        {Json(nullptr), CompareOp::Eq, Json(nullptr), {}, true},
        {Json::array({1.00001, 2.0, 3.0}), CompareOp::Eq, Json::array({1, 2, 3}), {}, true},
        {Json::array({1, 2}), CompareOp::Eq, Json::array({1, 2, 3}), {}, false},
        {Json{{"ref", "/A"}, {"component", "B"}}, CompareOp::Eq, Json{{"component", "B"}, {"ref", "/A"}}, {}, true},
        {Json{{"ref", "/A"}, {"component", "B"}}, CompareOp::Eq, Json{{"ref", "/A"}}, {}, false},
    };
    for (const auto& c : cases) {
        std::string why;
        auto r = ScenarioValues::Compare(c.actual, c.op, c.expected, c.tol, why);
        // This checks that Compare gave an answer; only then may *r be read.
        ASSERT_TRUE(r) << c.actual << " " << CompareOpText(c.op) << " " << c.expected << ": " << why;
        EXPECT_EQ(*r, c.outcome) << c.actual << " " << CompareOpText(c.op) << " " << c.expected;
    }
}

// EXPECT_FALSE here means that no answer came back, not that the answer was false. Booleans,
// arrays and values of different kinds can be tested for equality but have no order.
TEST(ScenarioValues, RefusesToOrderWhatHasNoOrder) {
    std::string why;
    EXPECT_FALSE(ScenarioValues::Compare(Json(true), CompareOp::Lt, Json(false), {}, why));
    EXPECT_NE(why.find("use == or !="), std::string::npos);
    EXPECT_FALSE(ScenarioValues::Compare(Json("a"), CompareOp::Gt, Json(1), {}, why));
    EXPECT_FALSE(ScenarioValues::Compare(Json::array({1}), CompareOp::Le, Json::array({2}), {}, why));
}

// Widened to double, 0.1f is about 0.10000000149. Format has to print it as 0.1, the same as a
// true double 0.1.
TEST(ScenarioValues, PrintsFloatsAsWritten) {
    EXPECT_EQ(ScenarioValues::Format(Json::array({static_cast<double>(0.1f), 2, "x"})), "[0.1,2,\"x\"]");
    EXPECT_EQ(ScenarioValues::Format(Json(0.1)), "0.1");
}

}  // namespace
}  // namespace sc
