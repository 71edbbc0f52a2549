/*
 * Turns scenario text into a list of ScenarioCommand records and a list of error messages, without
 * touching a scene. Parse cuts the text into lines and gives them one by one to ParseLine, which
 * strips the comment and hands the rest to a LineParser made for that line. The parser splits the
 * line into tokens, picks a handler by the first word, and the handler checks its arguments, fills
 * the command and sets its kind last through Done. Tokens keep their offsets, so JSON values and
 * free text can be cut from the line as written. A bad line adds one error and parsing goes on.
 */
#include "app/ScenarioScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

namespace sc {
namespace {

using Kind = ScenarioCommand::Kind;

// One word or quoted text of a line. The offsets count bytes in the tokenized line and take in the
// quotes, so the length of a quoted token need not match that of its decoded text.
struct Token {
    std::string text;  // decoded for quoted tokens
    size_t begin = 0;
    size_t end = 0;
    bool quoted = false;
};

// Counting '\r' as a blank lets scripts with CRLF line ends parse like those with plain line
// feeds, since lines are cut at '\n' alone.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the same memory as the argument, so it is valid only as long as that
// text lives.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// "#" starts a comment at the start of a line or after a blank, outside quotes,
// so "/Cars/Car#1" and "#ff0000" inside a JSON string stay what they are.
std::string_view StripComment(std::string_view line) {
    bool inQuote = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            // Skips the escaped character, so the \" in "a\"b #c" does not end the quote and the #
            // after it stays text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inQuote = false;
        } else if (c == '"') {
            inQuote = true;
        } else if (c == '#' && (i == 0 || IsSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits at blanks, but keeps a quoted text with blanks in it as one token. A quote opens such a
// token only where a token starts; in a word such as a"b it is an ordinary character. On failure
// `out` may already hold the tokens before the bad one.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size()) break;
        Token t;
        t.begin = i;
        if (line[i] == '"') {
            size_t j = i + 1;
            // A backslash takes the next character with it, so \" does not close the text. If the
            // backslash is the last character, j ends up beyond line.size(), which is why the test
            // below uses >= and not ==.
            for (; j < line.size() && line[j] != '"'; ++j)
                if (line[j] == '\\') ++j;
            if (j >= line.size()) {
                error = "unterminated quoted text";
                return false;
            }
            t.end = j + 1;
            t.quoted = true;
            try {
                t.text = Json::parse(line.substr(i, t.end - i)).get<std::string>();
            } catch (const std::exception&) {
                error = "bad escape in quoted text " + std::string(line.substr(i, t.end - i));
                return false;
            }
        } else {
            size_t j = i;
            while (j < line.size() && !IsSpace(line[j])) ++j;
            t.end = j;
            t.text = std::string(line.substr(i, j - i));
        }
        i = t.end;
        out.push_back(std::move(t));
    }
    return true;
}

// Accepts a string only if the whole of it is one finite number: "1.5x" fails the end test, while
// "inf", "nan" and an overflowing "1e999" fail isfinite. `out` may be changed even when the result
// is false.
bool ParseDouble(const std::string& s, double& out) {
    // Without this test an empty string would pass, because strtod reads nothing, gives 0 and
    // leaves `end` at the start, which is also the end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Whole decimal integers only. from_chars takes no leading blank or plus sign and reports overflow
// through ec. For "12x" it stores 12 and stops at the x, so the result is false although `out` was
// written.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string CleanJsonError(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> the part after the tag.
    auto close = what.find("] ");
    // Skips the two characters of "] ". A message without that tag is passed on whole.
    return close == std::string::npos ? what : what.substr(close + 2);
}

// Parses one line into one command. It holds a view of the line and references to the caller's
// command and error text, so these must outlive it. Handlers return false after storing a reason;
// by then the command may be partly filled and must not be used.
class LineParser {
public:
    LineParser(std::string_view line, ScenarioCommand& cmd, std::string& error)
        : line_(line), cmd_(cmd), error_(error) {}

    bool Run() {
        // t_[0] below exists only because ParseLine passes a trimmed line that is not empty; a
        // line of blanks would give no tokens and still succeed here.
        if (!Tokenize(line_, t_, error_)) return false;
        const std::string& verb = t_[0].text;
        if (t_[0].quoted) return Fail("a line starts with a command, not quoted text");
        if (verb == "load") return Load();
        if (verb == "set") return Set();
        if (verb == "get" || verb == "print") return Get();
        if (verb == "call") return Call();
        if (verb == "click") return PathOnly(Kind::Click, "click /Path");
        if (verb == "pointer") return Pointer();
        if (verb == "type") return Type();
        if (verb == "active") return Active();
        if (verb == "dump") return Dump();
        if (verb == "press" || verb == "release") return Key(verb == "press" ? Kind::Press : Kind::Release);
        if (verb == "button") return Button();
        if (verb == "axis") return Axis();
        if (verb == "host") return Host();
        if (verb == "language") return Language();
        if (verb == "platform") return Platform();
        if (verb == "clock") return Clock();
        if (verb == "prefs") return Prefs();
        if (verb == "timescale") return Number(Kind::TimeScale, "timescale X", 0, 100);
        if (verb == "seconds") return Number(Kind::Seconds, "seconds S", 0, 1e6);
        if (verb == "framerate") return Number(Kind::FrameRate, "framerate N", 1, 1000);
        if (verb == "frames") return Integer(Kind::Frames, "frames N", 0, 100000000);
        // The upper bound is the largest uint32_t, the type of ScenarioOptions::seed. Integer
        // works in long long, so the bound fits.
        if (verb == "seed") return Integer(Kind::Seed, "seed N", 0, 4294967295LL);
        if (verb == "log") {
            if (t_.size() == 2 && t_[1].text == "clear") return Done(Kind::LogClear);
            return Fail("expected \"log clear\"");
        }
        if (verb == "expect") return Expect();
        if (verb == "until") return Until();
        // Short form of "expect opened URL". The argument is the index of the URL token: 1 here, 2
        // when Expect makes the call.
        if (verb == "opened") return Opened(1);
        return Fail("unknown command \"" + verb + "\"");
    }

private:
    // Returns false so that a handler can store the reason and leave in one statement. A later
    // call replaces an earlier reason.
    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }
    bool Done(Kind k) {
        cmd_.kind = k;
        return true;
    }
    // n includes the command word, so "get /Path Component.field" counts as 3. Use this for fixed
    // forms, and AtLeast where the tail may contain blanks.
    bool Count(size_t n, const char* usage) {
        if (t_.size() != n) return Fail(std::string("expected \"") + usage + "\"");
        return true;
    }
    bool AtLeast(size_t n, const char* usage) {
        if (t_.size() < n) return Fail(std::string("expected \"") + usage + "\"");
        return true;
    }
    // Everything from token k to the end of the line, as written.
    std::string Rest(size_t k) const { return std::string(Trim(line_.substr(t_[k].begin))); }
    // Free text: one quoted token is decoded, anything else is taken as written.
    std::string Text(size_t k) const {
        // A missing token gives empty text, which lets handlers with an optional last argument
        // call this without checking the count first.
        if (k >= t_.size()) return {};
        // Decodes only if the quoted token is the last one. For "a b" c the quotes are kept and
        // the whole tail is taken as written.
        if (t_[k].quoted && k + 1 == t_.size()) return t_[k].text;
        return Rest(k);
    }
    // Works on the decoded text, so a quoted path passes the same test as a bare one. "/" alone is
    // refused, because at least one character must follow the slash.
    bool PathAt(size_t k) {
        const Token& t = t_[k];
        // Quote a path with blanks in it: "/Main Camera".
        // "@" names the program-wide records (the session state) instead of an object.
        if (t.text != "@" && (!t.text.starts_with("/") || t.text.size() < 2))
            return Fail("expected an object path such as /Canvas/Title (or @), got \"" + t.text + "\"");
        cmd_.path = t.text;
        return true;
    }
    // Checks the form of a member path and stores it. Handlers that can do with a bare component
    // name pass needField as false and look at the empty field themselves.
    bool MemberAt(size_t k, bool needField) {
        std::string err;
        auto m = MemberPath::Parse(t_[k].text, err);
        if (!m) return Fail(err);
        if (needField && m->field.empty()) return Fail("expected Component.field, got \"" + t_[k].text + "\"");
        cmd_.member = std::move(*m);
        return true;
    }
    // Parses the text as exactly one JSON value; anything left over after it is an error. `out` is
    // assigned only on success.
    bool JsonAt(std::string_view text, Json& out) {
        text = Trim(text);
        if (text.empty()) return Fail("expected a JSON value");
        try {
            out = Json::parse(text);
            return true;
        } catch (const std::exception& e) {
            std::string hint;
            // A value that starts with a letter is probably text without its quotes: for hello the
            // hint says to write "hello". The cast is needed because isalpha is undefined for
            // negative char values, which bytes above 127 can be.
            if (std::isalpha(static_cast<unsigned char>(text.front())))
                hint = " (text values are JSON strings: write \"" + std::string(text) + "\")";
            return Fail("bad JSON value " + std::string(text) + ": " + CleanJsonError(e.what()) + hint);
        }
    }
    bool Bool(size_t k, const char* yes, const char* no) {
        if (t_[k].text == yes)
            cmd_.flag = true;
        else if (t_[k].text == no)
            cmd_.flag = false;
        else
            return Fail(std::string("expected ") + yes + " or " + no + ", got \"" + t_[k].text + "\"");
        return true;
    }

    bool Load() {
        if (!AtLeast(2, "load SCENE")) return false;
        // Text takes the rest of the line, so a scene name with blanks needs no quotes.
        cmd_.name = Text(1);
        // A local variable, because ParseInt can write to its output and still fail: a scene named
        // "2nd" would otherwise leave 2 in the command.
        long long idx = 0;
        // A name that is a whole number selects by build position: "load 3" sets hasIndex and
        // integer 3, and name keeps "3". Quotes do not change this, since Text has already decoded
        // them.
        if (ParseInt(cmd_.name, idx)) {
            if (idx < 0) return Fail("a build position is 0 or more");
            cmd_.hasIndex = true;
            cmd_.integer = idx;
        }
        return Done(Kind::Load);
    }
    bool Set() {
        if (!AtLeast(4, "set /Path Component.field VALUE")) return false;
        if (!PathAt(1) || !MemberAt(2, true)) return false;
        // Takes everything after the member, so a value with blanks such as [1, 2] stays whole
        // although it was split into several tokens.
        if (!JsonAt(Rest(3), cmd_.value)) return false;
        cmd_.hasValue = true;
        return Done(Kind::Set);
    }
    bool Get() {
        if (!Count(3, "get /Path Component.field")) return false;
        if (!PathAt(1) || !MemberAt(2, true)) return false;
        return Done(Kind::Get);
    }
    bool Call() {
        if (!AtLeast(3, "call /Path Component.Operation [ARG]")) return false;
        if (!PathAt(1) || !MemberAt(2, false)) return false;
        // An operation has to sit directly on a component, so a member with further steps is
        // refused here, before the command can run.
        if (!cmd_.member.steps.empty() || cmd_.member.componentIndex < 0)
            return Fail("expected Component.Operation, got \"" + t_[2].text + "\"");
        if (t_.size() > 3) {
            // The argument is kept in two forms: as text and, if it parses, as JSON. For 5 both
            // are set; for a bare hello the parse throws, hasValue stays false and only the text
            // remains.
            cmd_.text = Text(3);
            cmd_.hasText = true;
            // The argument's kind is checked against the operation when it runs.
            try {
                cmd_.value = Json::parse(Rest(3));
                cmd_.hasValue = true;
            } catch (const std::exception&) {
            }
        }
        // Without a field there is no operation on a given component: "call /Door Open" becomes a
        // Send with the name "Open", while "call /Door Lock.Open" stays a Call.
        if (cmd_.member.field.empty()) {
            cmd_.name = cmd_.member.component;
            return Done(Kind::Send);
        }
        return Done(Kind::Call);
    }
    bool PathOnly(Kind k, const char* usage) {
        if (!Count(2, usage) || !PathAt(1)) return false;
        return Done(k);
    }
    bool Pointer() {
        if (!Count(3, "pointer /Path down|up") || !PathAt(1) || !Bool(2, "down", "up")) return false;
        return Done(Kind::Pointer);
    }
    bool Type() {
        if (!AtLeast(3, "type /Path TEXT") || !PathAt(1)) return false;
        cmd_.text = Text(2);
        cmd_.hasText = true;
        return Done(Kind::Type);
    }
    bool Active() {
        if (!Count(3, "active /Path true|false") || !PathAt(1) || !Bool(2, "true", "false")) return false;
        return Done(Kind::Active);
    }
    bool Dump() {
        if (t_.size() != 2 && t_.size() != 3) return Fail("expected \"dump /Path [Component]\"");
        if (!PathAt(1)) return false;
        if (t_.size() == 3 && !MemberAt(2, false)) return false;
        if (t_.size() == 3 && !cmd_.member.field.empty()) return Fail("expected a component type after the path");
        // Dump has no free text; hasText here tells whether a component was given, so that an
        // unset member is not taken for one.
        cmd_.hasText = t_.size() == 3;
        return Done(Kind::Dump);
    }
    bool Key(Kind k) {
        if (!AtLeast(2, k == Kind::Press ? "press KEY" : "release KEY")) return false;
        cmd_.name = Text(1);
        return Done(k);
    }
    bool Button() {
        if (!Count(3, "button NAME down|up") || !Bool(2, "down", "up")) return false;
        cmd_.name = t_[1].text;
        return Done(Kind::Button);
    }
    bool Axis() {
        if (!Count(3, "axis NAME VALUE")) return false;
        cmd_.name = t_[1].text;
        if (!ParseDouble(t_[2].text, cmd_.number)) return Fail("expected a number, got \"" + t_[2].text + "\"");
        // ParseDouble has already refused NaN, which would slip through these comparisons because
        // both of them are false for it.
        if (cmd_.number < -1 || cmd_.number > 1) return Fail("an axis runs from -1 to 1");
        return Done(Kind::Axis);
    }
    // The four forms share the fields name, names and text. hasText is not set here, so an omitted
    // TEXT and an empty one look the same to whoever runs the command.
    bool Host() {
        if (!AtLeast(2, "host answer|send|fail|clear ...")) return false;
        const std::string& sub = t_[1].text;
        if (sub == "answer") {
            if (!AtLeast(4, "host answer NOTICE METHOD [TEXT]")) return false;
            cmd_.name = t_[2].text;
            // The method goes into names, because name already holds the notice it answers.
            cmd_.names = {t_[3].text};
            cmd_.text = Text(4);
            return Done(Kind::HostAnswer);
        }
        if (sub == "send") {
            if (!AtLeast(3, "host send METHOD [TEXT]")) return false;
            cmd_.name = t_[2].text;
            cmd_.text = Text(3);
            return Done(Kind::HostSend);
        }
        if (sub == "fail") {
            if (!AtLeast(3, "host fail NOTICE [MESSAGE]")) return false;
            cmd_.name = t_[2].text;
            cmd_.text = t_.size() > 3 ? Text(3) : "no such method on the host";
            return Done(Kind::HostFail);
        }
        if (sub == "clear") return Count(2, "host clear") && Done(Kind::HostClear);
        return Fail("expected \"host answer\", \"host send\", \"host fail\" or \"host clear\"");
    }
    bool Language() {
        if (!Count(2, "language en|zh|LOCALE")) return false;
        const std::string& l = t_[1].text;
        // Named languages are tried first; any other word is read as a locale. There is no failure
        // path, so an unknown word is not reported as an error.
        if (auto named = ParseDeviceLanguage(l))
            cmd_.language = *named;
        else
            cmd_.language = DeviceLanguageFromLocale(l);
        return Done(Kind::Language);
    }
    bool Platform() {
        if (!Count(2, "platform NAME")) return false;
        auto p = ParsePlatformKind(t_[1].text);
        if (!p)
            return Fail("unknown platform \"" + t_[1].text +
                        "\" (LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer)");
        cmd_.platform = *p;
        return Done(Kind::Platform);
    }
    bool Clock() {
        // "advance" is looked for before the date form because both have three tokens.
        if (t_.size() == 3 && t_[1].text == "advance") {
            std::string a = t_[2].text;
            double unit = 1;
            // Splits off a unit letter: "1.5h" gives 1.5 and 3600, so number becomes 5400 seconds.
            // "90" ends in a digit and counts as seconds. A lone "h" leaves an empty string, which
            // ParseDouble refuses.
            if (!a.empty() && std::isalpha(static_cast<unsigned char>(a.back()))) {
                char u = a.back();
                a.pop_back();
                if (u == 's')
                    unit = 1;
                else if (u == 'm')
                    unit = 60;
                else if (u == 'h')
                    unit = 3600;
                else if (u == 'd')
                    unit = 86400;
                else
                    return Fail("a clock step ends in s, m, h or d");
            }
            double n = 0;
            if (!ParseDouble(a, n)) return Fail("expected \"clock advance N[s|m|h|d]\"");
            cmd_.number = n * unit;
            return Done(Kind::ClockAdvance);
        }
        if (!Count(3, "clock YYYY-MM-DD HH:MM:SS")) return false;
        // The date and the time are separate tokens, so they are joined again with one blank to be
        // read by a single pattern.
        std::string s = t_[1].text + " " + t_[2].text;
        LocalDateTime w;
        int used = 0;
        // %n stores how many characters were read and is not counted in the result, hence 6.
        // Comparing it with the length catches trailing text: for "2024-01-02 10:20:305" the last
        // %2d stops after 30, so used is 19 and the size is 20.
        if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &w.year, &w.month, &w.day, &w.hour, &w.minute,
                        &w.second, &used) != 6 ||
            used != static_cast<int>(s.size()))
            return Fail("expected \"clock YYYY-MM-DD HH:MM:SS\", got \"" + s + "\"");
        // The pattern checks only the form; numbers such as month 13 get through it and are left
        // to IsValid.
        if (!w.IsValid()) return Fail("no such date or time: " + s);
        cmd_.when = w;
        return Done(Kind::Clock);
    }
    bool Prefs() {
        // Only the form with two tokens clears everything, so a key named "clear" can still be set
        // with "prefs clear 1".
        if (t_.size() == 2 && t_[1].text == "clear") return Done(Kind::PrefsDeleteAll);
        if (!Count(3, "prefs KEY VALUE|delete")) return false;
        cmd_.name = t_[1].text;
        if (t_[2].text == "delete") return Done(Kind::PrefsDelete);
        // ParseInt reads a long long, so the 32-bit range is checked separately.
        if (!ParseInt(t_[2].text, cmd_.integer) || cmd_.integer < INT32_MIN || cmd_.integer > INT32_MAX)
            return Fail("a prefs value is an integer, got \"" + t_[2].text + "\"");
        return Done(Kind::Prefs);
    }
    // Both bounds are allowed values. The usage text also starts the range message, as in
    // "timescale X: out of range (0 to 100)".
    bool Number(Kind k, const char* usage, double lo, double hi) {
        if (!Count(2, usage)) return false;
        if (!ParseDouble(t_[1].text, cmd_.number)) return Fail("expected a number, got \"" + t_[1].text + "\"");
        if (cmd_.number < lo || cmd_.number > hi)
            return Fail(std::string(usage) + ": out of range (" + FormatNum(lo) + " to " + FormatNum(hi) + ")");
        return Done(k);
    }
    bool Integer(Kind k, const char* usage, long long lo, long long hi) {
        if (!Count(2, usage)) return false;
        if (!ParseInt(t_[1].text, cmd_.integer)) return Fail("expected a whole number, got \"" + t_[1].text + "\"");
        if (cmd_.integer < lo || cmd_.integer > hi)
            return Fail(std::string(usage) + ": out of range (" + std::to_string(lo) + " to " + std::to_string(hi) +
                        ")");
        return Done(k);
    }
    // Stream output keeps bounds short: 100 prints as "100", where std::to_string would give
    // "100.000000". Large values switch to exponent form, so 1e6 prints as "1e+06".
    static std::string FormatNum(double d) {
        std::ostringstream o;
        o << d;
        return o.str();
    }
    bool Opened(size_t k) {
        if (t_.size() <= k) return Fail("expected \"expect opened URL\"");
        cmd_.name = Text(k);
        return Done(Kind::ExpectOpened);
    }

    bool Expect() {
        if (!AtLeast(2, "expect ...")) return false;
        const std::string& what = t_[1].text;
        // Keywords count only without quotes; quoted text skips this block and has to be an object
        // path, such as "/Main Camera". A new keyword also has to be added to the error message
        // below.
        if (!t_[1].quoted) {
            if (what == "exists") return PathOnlyAt2(Kind::ExpectExists, "expect exists /Path");
            if (what == "missing") return PathOnlyAt2(Kind::ExpectMissing, "expect missing /Path");
            if (what == "active") return PathOnlyAt2(Kind::ExpectActive, "expect active /Path");
            if (what == "inactive") return PathOnlyAt2(Kind::ExpectInactive, "expect inactive /Path");
            if (what == "log" || what == "nolog") {
                if (!AtLeast(3, "expect log TEXT")) return false;
                cmd_.text = Text(2);
                // Needed besides the token count: expect log "" has three tokens, but the last one
                // decodes to nothing.
                if (cmd_.text.empty()) return Fail("expect log needs the text to look for");
                return Done(what == "log" ? Kind::ExpectLog : Kind::ExpectNoLog);
            }
            if (what == "count") return ExpectCount();
            if (what == "app") return ExpectApp();
            if (what == "noerrors") return Count(2, "expect noerrors") && Done(Kind::ExpectNoErrors);
            if (what == "host") return ExpectHost();
            if (what == "opened") return Opened(2);
            if (what == "prefs") {
                if (!Count(4, "expect prefs KEY VALUE|missing")) return false;
                cmd_.name = t_[2].text;
                if (t_[3].text == "missing") return Done(Kind::ExpectPrefsMissing);
                if (!ParseInt(t_[3].text, cmd_.integer))
                    return Fail("a prefs value is an integer, got \"" + t_[3].text + "\"");
                return Done(Kind::ExpectPrefs);
            }
            if (what == "notification" || what == "nonotification") {
                if (!Count(3, "expect notification ID")) return false;
                if (!ParseInt(t_[2].text, cmd_.integer)) return Fail("a notification id is an integer");
                return Done(what == "notification" ? Kind::ExpectNotification : Kind::ExpectNoNotification);
            }
        }
        if (!what.starts_with("/") && what != "@")
            return Fail("unknown expectation \"" + what +
                        "\" (exists, missing, active, inactive, count, log, nolog, noerrors, host, opened, prefs, "
                        "notification, nonotification, app, or an object path)");
        return Comparison(t_.size(), Kind::ExpectField, "expect /Path Component.field OP VALUE");
    }
    bool Until() {
        const char* usage = "until /Path Component.field OP VALUE within S";
        // Seven tokens is the shortest form: until, path, member, operator, a value of one token,
        // within, and the time. "within" is looked for from the end, because the value may span
        // several tokens.
        if (!AtLeast(7, usage) || t_[t_.size() - 2].text != "within")
            return Fail(std::string("expected \"") + usage + "\"");
        if (!ParseDouble(t_.back().text, cmd_.number) || cmd_.number <= 0 || cmd_.number > 1e6)
            return Fail("expected a time in seconds after within, got \"" + t_.back().text + "\"");
        // Leaves the last two tokens, "within" and the time, out of the comparison. The time limit
        // is already in number.
        return Comparison(t_.size() - 2, Kind::Until, usage);
    }
    // Tokens 1 .. n-1: PATH MEMBER OP VALUE [~TOL].
    bool Comparison(size_t n, Kind kind, const char* usage) {
        // Five tokens are the command word, path, member, operator and at least one token of
        // value, so t_[4] below exists.
        if (n < 5) return Fail(std::string("expected \"") + usage + "\"");
        if (!PathAt(1) || !MemberAt(2, true)) return false;
        if (!OpAt(3)) return false;
        // For `until` the value stops where "within" begins; for `expect` it runs to the end of
        // the line.
        size_t endOfValue = n < t_.size() ? t_[n].begin : line_.size();
        const Token& last = t_[n - 1];
        // With n equal to 5 the last token is the value itself, so it is not read as a tolerance.
        // In "expect /A B.c == 1.5 ~0.01" n is 6: t_[5] gives the tolerance 0.01 and the value
        // ends where that token begins, leaving "1.5 ", which JsonAt trims.
        if (n > 5 && !last.quoted && last.text.starts_with("~")) {
            double tol = 0;
            if (!ParseDouble(last.text.substr(1), tol) || tol < 0)
                return Fail("expected a tolerance such as ~0.01, got \"" + last.text + "\"");
            cmd_.tolerance = tol;
            endOfValue = last.begin;
        }
        // Cut from the line by offsets and not joined from tokens, because quoted tokens have lost
        // their quotes and escapes and would no longer be valid JSON.
        if (!JsonAt(line_.substr(t_[4].begin, endOfValue - t_[4].begin), cmd_.value)) return false;
        cmd_.hasValue = true;
        return Done(kind);
    }
    bool OpAt(size_t k) {
        static const std::pair<const char*, CompareOp> ops[] = {{"==", CompareOp::Eq}, {"!=", CompareOp::Ne},
                                                                {"<", CompareOp::Lt},  {"<=", CompareOp::Le},
                                                                {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
        if (!t_[k].quoted)
            for (auto& [s, o] : ops)
                if (t_[k].text == s) {
                    cmd_.op = o;
                    return true;
                }
        return Fail("expected a comparison (== != < <= > >=), got \"" + t_[k].text + "\"");
    }
    bool ExpectApp() {
        if (!AtLeast(5, "expect app FACT OP VALUE")) return false;
        cmd_.name = t_[2].text;
        // Keep this table and the names in the error message below in step. What type of value
        // fits a fact is not checked here.
        static const char* const facts[] = {"quitRequested", "targetFrameRate", "platform", "productName",
                                            "identifier",    "language",        "clock"};
        bool known = false;
        for (auto* f : facts) known = known || cmd_.name == f;
        if (!known)
            return Fail("unknown application fact \"" + cmd_.name +
                        "\" (quitRequested, targetFrameRate, platform, productName, identifier, language, clock)");
        // The value is the whole rest of the line. Unlike Comparison, this form takes no
        // tolerance: "1 ~0.01" is refused as bad JSON.
        if (!OpAt(3) || !JsonAt(Rest(4), cmd_.value)) return false;
        cmd_.hasValue = true;
        return Done(Kind::ExpectApp);
    }
    bool ExpectCount() {
        const char* usage = "expect count Component [OP] N";
        if (t_.size() != 4 && t_.size() != 5) return Fail(std::string("expected \"") + usage + "\"");
        // The argument must be a plain component type. If MemberAt has already stored a reason,
        // Fail replaces it with this more fitting one.
        if (!MemberAt(2, false) || !cmd_.member.field.empty() || cmd_.member.componentIndex != 0)
            return Fail("expected a component type, got \"" + t_[2].text + "\"");
        cmd_.name = t_[2].text;
        // With four tokens no operator was given and op keeps the Eq of a fresh command: "expect
        // count Door 3" means the same as "expect count Door == 3".
        if (t_.size() == 5 && !OpAt(3)) return false;
        if (!ParseInt(t_.back().text, cmd_.integer) || cmd_.integer < 0)
            return Fail("expected a count, got \"" + t_.back().text + "\"");
        return Done(Kind::ExpectCount);
    }
    bool PathOnlyAt2(Kind k, const char* usage) {
        if (!Count(3, usage) || !PathAt(2)) return false;
        return Done(k);
    }
    // The words count and order choose special forms only when unquoted, so a notice with such a
    // name can be reached by quoting it.
    bool ExpectHost() {
        if (!AtLeast(3, "expect host NOTICE [PARAM]")) return false;
        if (t_[2].text == "count" && !t_[2].quoted) {
            if (!Count(5, "expect host count NOTICE N")) return false;
            cmd_.name = t_[3].text;
            if (!ParseInt(t_[4].text, cmd_.integer) || cmd_.integer < 0)
                return Fail("expected a count, got \"" + t_[4].text + "\"");
            return Done(Kind::ExpectHostCount);
        }
        if (t_[2].text == "order" && !t_[2].quoted) {
            if (!AtLeast(4, "expect host order NOTICE NOTICE...")) return false;
            for (size_t i = 3; i < t_.size(); ++i) cmd_.names.push_back(t_[i].text);
            return Done(Kind::ExpectHostOrder);
        }
        cmd_.name = t_[2].text;
        if (t_.size() > 3) {
            cmd_.text = Text(3);
            // Separates an empty parameter from none: expect host X "" sets hasText, expect host X
            // does not.
            cmd_.hasText = true;
        }
        return Done(Kind::ExpectHost);
    }

    std::string_view line_;
    ScenarioCommand& cmd_;
    std::string& error_;
    std::vector<Token> t_;
};

}  // namespace

// Gives the same spellings that OpAt reads.
const char* CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    // Reached only by a value outside the enum. With no default case in the switch, compilers can
    // warn when a new operator is not handled.
    return "?";
}

// A blank or comment line returns true with `empty` set and leaves `out` as it was, so callers
// have to look at `empty` before using the command. `error` is written only on failure.
bool ScenarioScript::ParseLine(std::string_view line, ScenarioCommand& out, bool& empty, std::string& error) {
    std::string_view body = Trim(StripComment(line));
    empty = body.empty();
    if (empty) return true;
    // Starts from the defaults, so a reused command carries over no flags, tolerance or operator
    // from an earlier line.
    out = ScenarioCommand{};
    out.source = std::string(body);
    LineParser p(body, out, error);
    return p.Run();
}

// Goes through the whole text even after bad lines, so one pass reports them all; `commands` then
// holds just the good lines. Check `errors` before running the result.
ScenarioScript ScenarioScript::Parse(std::string_view text, std::string file) {
    ScenarioScript s;
    s.file = std::move(file);
    int lineNo = 0;
    size_t pos = 0;
    // The bound includes text.size(), where pos lands after a final line feed. This yields one
    // more empty line, which is skipped, and substr still accepts that position.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Blank and comment lines count too, so the numbers match what an editor shows, starting
        // at 1.
        ++lineNo;
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // byte-order mark
        ScenarioCommand cmd;
        bool empty = false;
        std::string error;
        if (!ParseLine(line, cmd, empty, error)) {
            s.errors.push_back(s.file + ":" + std::to_string(lineNo) + ": " + error);
        } else if (!empty) {
            // Set after ParseLine, which resets the whole command and would wipe an earlier line
            // number.
            cmd.line = lineNo;
            s.commands.push_back(std::move(cmd));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return s;
}

ScenarioScript ScenarioScript::ParseFile(const std::string& path) {
    // Binary mode keeps the bytes as they are on every platform; a '\r' left at a line end is
    // trimmed later as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScenarioScript s;
        s.file = path;
        // This entry has no line number, since no line was read.
        s.errors.push_back(path + ": cannot open the script");
        return s;
    }
    std::ostringstream text;
    // For an empty file this sets the fail state of `text`, but str() still gives an empty string,
    // so the result is a script with no commands and no errors.
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace sc
