/*
 * Turns a played level into JSON text and back, captures and restores the state it starts from,
 * and computes the hash that recording and playback compare. Serialize and Parse mirror each other
 * entry by entry, so a change to one needs the same change in the other. TakeStart fills the
 * starting fields from the engine, the global records and the save file, and PutStart writes them
 * back. The recorder and the player both call WorldHash and LevelOutcome at the end of a frame,
 * which makes their results comparable.
 */
#include "game/replay/Replay.h"

#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GlobalRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/AtomicFile.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"

namespace sc {
namespace {

// Read in both directions: KindText finds the text for a kind, and Parse inverts the table to find
// the kind for a text. Renaming a text makes existing replays fail to parse, and a kind without a
// row is written as "?", which Parse refuses.
const std::pair<InputEvent::Kind, const char*> kKinds[] = {
    {InputEvent::Kind::KeyDown, "kd"},  {InputEvent::Kind::KeyUp, "ku"},      {InputEvent::Kind::ButtonDown, "bd"},
    {InputEvent::Kind::ButtonUp, "bu"}, {InputEvent::Kind::Axis, "ax"},       {InputEvent::Kind::UiPress, "up"},
    {InputEvent::Kind::UiRelease, "ur"}, {InputEvent::Kind::UiClick, "uc"}};

const char* KindText(InputEvent::Kind k) {
    for (auto& [kind, text] : kKinds)
        if (kind == k) return text;
    return "?";
}

// Two lowercase digits per byte, high half first, so 0x7b becomes "7b". A JSON string must be
// valid UTF-8 and the save's bytes need not be; hex carries them unchanged.
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// Accepts only what Hex writes: an even number of digits, with lowercase letters. "7b" gives 7 *
// 16 + 11 = 123. After a false return `out` may hold the bytes decoded so far.
bool Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nib(hex[i]), lo = nib(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Padded with zeros to 16 digits, as Parse refuses any other length; 255 becomes
// "00000000000000ff".
std::string HashText(std::uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Each byte is xored in and the state then multiplied, so the order of the values matters as well
// as the values. Changing a constant, the rounding or the order of the Add calls changes the
// hashes, and existing replays would then report mismatches.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    // Rounds to thousandths before hashing: 1.2341 and 1.2344 both become 1234, while 1.2346
    // becomes 1235.
    void Add(float v) { Add(static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1000.0))); }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // The length marks where the string ends; without it "ab" then "c" would feed the same
        // bytes as "a" then "bc".
        Add(std::int64_t{static_cast<std::int64_t>(s.size())});
    }
};

// A strict reader: every missing or mistyped entry stops it with the entry's name.
struct Reader {
    const Json& doc;
    std::string& error;
    // Returns a pointer into `doc`, or null after storing the reason. The caller may fetch several
    // entries and then test `error` once; when several are bad, the last one fetched is the one
    // named.
    const Json* Get(const char* key, bool (Json::*is)() const, const char* what) {
        auto it = doc.find(key);
        if (it == doc.end() || !((*it).*is)()) {
            error = std::string("\"") + key + "\" is missing or not " + what;
            return nullptr;
        }
        return &*it;
    }
};

}  // namespace

std::string Replay::FileName() const {
    return "replay-chapter" + std::to_string(firstChapter ? 1 : 2) + "-level" + std::to_string(level) + ".json";
}

std::filesystem::path Replay::Folder() { return ActiveServices::Get().paths->DataPath() / "Replays"; }

std::string Replay::Serialize() const {
    Json doc = Json::object();
    doc[kFormatKey] = kFormatVersion;
    doc["scene"] = scene;
    doc["chapter"] = firstChapter ? 1 : 2;
    doc["level"] = level;
    doc["seed"] = seed;
    doc["session"] = session;
    doc["save"] = Hex(save);
    doc["clock"] = Json{{"time", clock.time},
                        {"unscaledTime", clock.unscaledTime},
                        {"deltaTime", clock.deltaTime},
                        {"unscaledDeltaTime", clock.unscaledDeltaTime},
                        {"fixedTime", clock.fixedTime},
                        {"fixedAccumulator", clock.fixedAccumulator},
                        {"timeScale", clock.timeScale},
                        {"frameCount", clock.frameCount}};
    Json axes = Json::object();
    for (auto& [n, tv] : held.axes) axes[n] = Json::array({tv.first, tv.second});
    doc["held"] = Json{{"keys", held.keys}, {"buttons", held.buttons}, {"axes", axes}};
    Json out = Json::array();
    for (const Frame& f : frames) {
        // A frame is a flat list, its length first and then its events, such as [0.02, ["kd",
        // "a"], ["ax", "x", 0.5]]. Only an axis event carries a third part, and Parse insists on
        // that.
        Json fr = Json::array({f.dt});
        for (const InputEvent& e : f.events) {
            Json ev = Json::array({KindText(e.kind), e.name});
            if (e.kind == InputEvent::Kind::Axis) ev.push_back(e.value);
            fr.push_back(std::move(ev));
        }
        out.push_back(std::move(fr));
    }
    doc["frames"] = std::move(out);
    Json hs = Json::array();
    for (auto& [n, h] : hashes) hs.push_back(Json::array({n, HashText(h)}));
    doc["hashes"] = std::move(hs);
    doc["outcome"] = outcome;
    return doc.dump() + "\n";
}

// Everything is read into a local Replay and moved into `out` at the very end, so `out` is
// untouched after a failure. Entries are tested for their type before they are read, since get on
// a mismatched type throws.
bool Replay::Parse(const std::string& text, Replay& out, std::string& error) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the file is damaged: not a JSON object";
        return false;
    }
    auto fmt = doc.find(kFormatKey);
    if (fmt == doc.end() || !fmt->is_number_integer()) {
        error = "the file is damaged: it has no replay format number";
        return false;
    }
    // Tested before the other entries, so a file whose layout has changed is reported as newer and
    // not as damaged. With kFormatVersion 1, format 2 stops here and format 0 stops at the next
    // test.
    if (fmt->get<std::int64_t>() > kFormatVersion) {
        error = "the replay was made by a newer version of the game (format " + fmt->dump() +
                "; this version plays format " + std::to_string(kFormatVersion) + ")";
        return false;
    }
    if (fmt->get<std::int64_t>() < 1) {
        error = "the file is damaged: format " + fmt->dump() + " does not exist";
        return false;
    }
    std::string why;
    Reader r{doc, why};
    Replay rp;
    auto fail = [&]() {
        error = "the file is damaged: " + why;
        return false;
    };
    // All entries are fetched before the single test of `why`, so none of these pointers may be
    // dereferenced above that test.
    const Json *scene = r.Get("scene", &Json::is_string, "a text"), *chapter = r.Get("chapter", &Json::is_number_integer, "a number"),
               *level = r.Get("level", &Json::is_number_unsigned, "a number"),
               *seed = r.Get("seed", &Json::is_number_unsigned, "a number"),
               *session = r.Get("session", &Json::is_object, "an object"),
               *save = r.Get("save", &Json::is_string, "a text"), *clock = r.Get("clock", &Json::is_object, "an object"),
               *held = r.Get("held", &Json::is_object, "an object"),
               *frames = r.Get("frames", &Json::is_array, "a list"), *hashes = r.Get("hashes", &Json::is_array, "a list"),
               *outcome = r.Get("outcome", &Json::is_string, "a text");
    if (!why.empty()) return fail();
    rp.scene = scene->get<std::string>();
    if (*chapter != 1 && *chapter != 2) return error = "the file is damaged: \"chapter\" is neither 1 nor 2", false;
    rp.firstChapter = *chapter == 1;
    rp.level = level->get<int>();
    // Without this test the narrowing below would wrap: 4294967296 would become seed 0 and the
    // playback would draw other random numbers.
    if (seed->get<std::uint64_t>() > 0xffffffffull) return error = "the file is damaged: \"seed\" is too large", false;
    rp.seed = seed->get<std::uint32_t>();
    rp.session = *session;
    if (!Unhex(save->get<std::string>(), rp.save)) return error = "the file is damaged: \"save\" is not hex", false;
    {
        Reader c{*clock, why};
        // The two lists are matched by index, so both of them and the loop's count of 7 must
        // change together.
        const char* names[] = {"time",      "unscaledTime",     "deltaTime", "unscaledDeltaTime",
                               "fixedTime", "fixedAccumulator", "timeScale"};
        float* to[] = {&rp.clock.time,      &rp.clock.unscaledTime,     &rp.clock.deltaTime, &rp.clock.unscaledDeltaTime,
                       &rp.clock.fixedTime, &rp.clock.fixedAccumulator, &rp.clock.timeScale};
        for (int i = 0; i < 7; ++i)
            if (const Json* v = c.Get(names[i], &Json::is_number, "a number")) *to[i] = v->get<float>();
        if (const Json* v = c.Get("frameCount", &Json::is_number_integer, "a number")) rp.clock.frameCount = v->get<long>();
        if (!why.empty()) return fail();
    }
    {
        Reader h{*held, why};
        const Json *keys = h.Get("keys", &Json::is_array, "a list"), *buttons = h.Get("buttons", &Json::is_array, "a list"),
                   *axes = h.Get("axes", &Json::is_object, "an object");
        if (!why.empty()) return fail();
        for (auto& k : *keys) {
            if (!k.is_string()) return error = "the file is damaged: a held key is not a text", false;
            rp.held.keys.push_back(k.get<std::string>());
        }
        for (auto& b : *buttons) {
            if (!b.is_string()) return error = "the file is damaged: a held button is not a text", false;
            rp.held.buttons.push_back(b.get<std::string>());
        }
        for (auto& [n, v] : axes->items()) {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return error = "the file is damaged: axis \"" + n + "\" is not [target, value]", false;
            rp.held.axes[n] = {v[0].get<float>(), v[1].get<float>()};
        }
    }
    std::map<std::string, InputEvent::Kind> kinds;
    for (auto& [k, t] : kKinds) kinds[t] = k;
    for (size_t i = 0; i < frames->size(); ++i) {
        const Json& f = (*frames)[i];
        const std::string at = "frame " + std::to_string(i + 1);
        // Zero is a valid length and a negative one is refused. The tests run left to right, so
        // f[0] is touched only in a list that is not empty.
        if (!f.is_array() || f.empty() || !f[0].is_number() || !(f[0].get<double>() >= 0))
            return error = "the file is damaged: " + at + " has no frame length", false;
        Frame fr;
        fr.dt = f[0].get<float>();
        for (size_t j = 1; j < f.size(); ++j) {
            const Json& e = f[j];
            // The count test must come before kinds[e[0]] below, which would otherwise insert an
            // entry for an unknown text and accept the event.
            if (!e.is_array() || e.size() < 2 || !e[0].is_string() || !e[1].is_string() || !kinds.count(e[0]))
                return error = "the file is damaged: " + at + " has an event that is not [kind, name]", false;
            InputEvent ev{kinds[e[0]], e[1].get<std::string>(), 0};
            if (ev.kind == InputEvent::Kind::Axis) {
                if (e.size() != 3 || !e[2].is_number())
                    return error = "the file is damaged: " + at + " has an axis without its value", false;
                ev.value = e[2].get<float>();
            } else if (e.size() != 2) {
                return error = "the file is damaged: " + at + " has an event with too many parts", false;
            }
            fr.events.push_back(std::move(ev));
        }
        rp.frames.push_back(std::move(fr));
    }
    for (auto& h : *hashes) {
        if (!h.is_array() || h.size() != 2 || !h[0].is_number_unsigned() || !h[1].is_string() ||
            h[1].get<std::string>().size() != 16)
            return error = "the file is damaged: a hash is not [frame, 16 hex digits]", false;
        char* end = nullptr;
        const std::string t = h[1].get<std::string>();
        std::uint64_t v = std::strtoull(t.c_str(), &end, 16);
        if (*end) return error = "the file is damaged: hash \"" + t + "\" is not hex", false;
        rp.hashes.push_back({h[0].get<int>(), v});
    }
    rp.outcome = outcome->get<std::string>();
    if (rp.outcome != "won" && rp.outcome != "lost" && rp.outcome != "none")
        return error = "the file is damaged: \"outcome\" is not won, lost or none", false;
    out = std::move(rp);
    return true;
}

void Replay::TakeStart(Engine& engine) {
    session = Json::object();
    for (const std::string& name : GlobalRecords::Names())
        if (const GlobalRecord* r = GlobalRecords::Find(name)) session[name] = r->save();
    AtomicFile::ReadResult read = AtomicFile::Read(SaveLoadManager::SavePath());
    // A status other than Ok gives an empty save, which PutStart takes to mean that there is no
    // save file.
    save = read.status == AtomicFile::ReadStatus::Ok ? read.data : std::string();
    const TimeState& t = engine.time;
    // Filled by position, so the order must follow the fields of Clock; swapping two floats would
    // still compile.
    clock = {t.time, t.unscaledTime, t.deltaTime, t.unscaledDeltaTime, t.fixedTime, t.fixedAccumulator, t.timeScale,
             t.frameCount};
    held = Input::Held();
}

// Has to run before the level's scene loads, as the level starts from what is put back here. There
// is no rollback: after a false return the save file and some records may already be replaced.
bool Replay::PutStart(Engine& engine, std::string& error) const {
    const auto savePath = SaveLoadManager::SavePath();
    std::error_code ec;
    if (save.empty()) {
        std::filesystem::remove(savePath, ec);
    } else {
        std::filesystem::create_directories(savePath.parent_path(), ec);
        std::string why;
        if (!AtomicFile::Write(savePath, save, &why)) {
            error = "cannot put the recorded save file in place: " + why;
            return false;
        }
    }
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = "replay";
    ctx.errors = &errors;
    for (auto& [name, fields] : session.items()) {
        const GlobalRecord* r = GlobalRecords::Find(name);
        if (!r) {
            error = "the replay names a session record this build does not have: " + name;
            return false;
        }
        // Problems gather in `errors` while the remaining records still load, and only the first
        // is reported.
        r->load(fields, ctx);
    }
    if (!errors.empty()) {
        error = errors.front();
        return false;
    }
    TimeState& t = engine.time;
    t.time = clock.time;
    t.unscaledTime = clock.unscaledTime;
    t.deltaTime = clock.deltaTime;
    t.unscaledDeltaTime = clock.unscaledDeltaTime;
    t.fixedTime = clock.fixedTime;
    t.fixedAccumulator = clock.fixedAccumulator;
    t.timeScale = clock.timeScale;
    t.frameCount = clock.frameCount;
    Input::RestoreHeld(held);
    // The recorder also seeds the engine straight after TakeStart, so random draws made while the
    // scene is built already match.
    engine.Seed(seed);
    return true;
}

bool Replay::ReadFile(const std::filesystem::path& file, Replay& out, std::string& error) {
    AtomicFile::ReadResult r = AtomicFile::Read(file);
    if (r.status == AtomicFile::ReadStatus::Missing) {
        error = "there is no file " + file.string();
        return false;
    }
    if (r.status != AtomicFile::ReadStatus::Ok) {
        error = "cannot read " + file.string() + ": " + r.error;
        return false;
    }
    return Parse(r.data, out, error);
}

bool Replay::WriteFile(const std::filesystem::path& file, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return AtomicFile::Write(file, Serialize(), &error);
}

// The order of scenes, objects and bodies counts, so two runs match only when they also list these
// in the same order. The GameManager must exist; a missing LevelManager just adds nothing.
std::uint64_t WorldHash(Engine& engine) {
    Fnv f;
    for (Scene* s : engine.LoadedScenes())
        for (auto& go : s->Objects()) {
            if (go->IsDestroying()) continue;
            for (Rigidbody* b : go->GetComponents<Rigidbody>()) {
                f.Add(go->Path());
                f.Add(b->position());
                f.Add(b->velocity());
                f.Add(b->angularVelocity());
            }
        }
    if (LevelManager* m = LevelManager::Instance()) {
        f.Add(std::int64_t{m->Objectives});
        f.Add(m->LevelTime);
        f.Add(std::int64_t{m->IsEqipedMode});
        f.Add(std::int64_t{m->OutcomeStarted()});
    }
    GameManager* gm = GameManager::Instance();
    f.Add(gm->GameStatus);
    f.Add(std::int64_t{gm->CarObjectives});
    return f.h;
}

// Loss is tested first, so a lost status gives "lost" even once the outcome has started; a started
// outcome without it counts as won.
std::string LevelOutcome() {
    LevelManager* m = LevelManager::Instance();
    if (GameManager::Instance()->GameStatus == GameManager::kLoose) return "lost";
    if (m && m->OutcomeStarted()) return "won";
    return "none";
}

}  // namespace sc
