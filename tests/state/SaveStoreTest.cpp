/*
 * Drives saving and loading of the game record against real files, in a fresh folder for each
 * test. StartScene puts a DataHandler with given defaults into the engine, SaveLoadManager writes
 * them to Data/GameData, and the tests read the result back through LoadData or as raw bytes to
 * compare with Bytes(record). Loading can write as well: it sets an unreadable file aside and puts
 * the defaults in its place, and it rewrites a record in the old gun order. Tests of interrupted
 * or competing saves fork children, which end by _exit or SIGKILL so that the harness they
 * inherited does not delete the shared folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/TestServices.h"
#include "game/state/DataHandler.h"
#include "game/state/GameDataFormat.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "tests/nrbf/NrbfTestFiles.h"
#include "tests/support/GameHarness.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

// The date is fixed rather than taken from the clock, so two calls give equal records and equal
// encoded bytes.
GameData DefaultRecord() {
    GameData d;
    d.isFirstTime = true;
    d.coins = 500;
    d.chapters = {{true, 1}, {false, 1}};
    d.Bikes = {{true}, {false}, {false}};
    d.Guns = {{true, 90}, {false, 60}};
    d.oldDate = {2026, 1, 1, 12, 0, 0};
    d.character = {{true}, {false}};
    return d;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next line. It replaces old content but does not create the folder.
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
std::string Bytes(const GameData& d) {
    const auto b = GameDataFormat::Encode(d);
    return {b.begin(), b.end()};
}

class SaveStore : public ::testing::Test {
protected:
    fs::path SaveFile() const { return root_ / "Data" / "GameData"; }
    // Directory order is unspecified, hence the sort. It also puts "GameData" ahead of longer
    // names that begin with it, which lets tests index the result.
    std::vector<fs::path> FilesInSaveFolder() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(root_ / "Data")) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // A start-up scene with a holder carrying `defaults`, loaded as the active scene.
    DataHandler* StartScene(Engine& engine, const GameData& defaults) {
        auto scene = std::make_unique<Scene>("Loading", 0);
        auto go = std::make_unique<GameObject>("DataHandler");
        // The defaults are set before the scene becomes active, because the first save already
        // happens within StartScene and has to find them.
        go->AddComponent<DataHandler>()->Data = defaults;
        // The raw pointer stays good after the move below, since only ownership of the object
        // passes to the scene. It dangles once the holder is destroyed, as happens to a second
        // holder.
        DataHandler* h = go->GetComponent<DataHandler>();
        scene->Adopt(std::move(go));
        engine.ReplaceActiveScene(std::move(scene));
        return h;
    }

    // The error lines of a capture.
    static std::vector<std::string> Errors(const LogCapture& log) {
        std::vector<std::string> out;
        for (const LogLine& l : log.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // Alerts the game showed the player through the host.
    std::size_t Alerts() const {
        std::size_t n = 0;
        for (auto& notice : services_.host->Notices()) n += notice.name == "ADShowAlert";
        return n;
    }

    // Must stay the first member: the two references below are initialised from it, and members
    // are initialised in the order of declaration.
    test::GameHarness game_;
    TestServices& services_ = game_.services();
    const fs::path& root_ = game_.dataDir();
};

TEST_F(SaveStore, FirstStartWritesExactlyOneFileAndOneDataSaved) {
    LogCapture log;
    Engine& engine = game_.engine();
    ASSERT_FALSE(fs::exists(root_ / "Data"));
    DataHandler* holder = StartScene(engine, DefaultRecord());
    EXPECT_EQ(log.Count("Data Saved"), 1);
    EXPECT_EQ(FilesInSaveFolder(), std::vector<fs::path>{"GameData"});
    EXPECT_EQ(SaveLoadManager::dataPath, (root_ / "Data").string());
    auto loaded = SaveLoadManager::LoadData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, DefaultRecord());
    EXPECT_EQ(DataHandler::Instance(), holder);

    // The start-up scene again: its holder destroys itself and writes nothing.
    GameData other = DefaultRecord();
    // A different coin count makes a stray write by the second holder visible in the file's bytes.
    other.coins = 1;
    const std::string before = Slurp(SaveFile());
    StartScene(engine, other);
    engine.Frame(0.02f);
    EXPECT_EQ(log.Count("Data Saved"), 1);
    EXPECT_EQ(Slurp(SaveFile()), before);
    EXPECT_EQ(DataHandler::Instance(), holder);
    // Counted after a full frame has run, when the second holder must be gone and the first one is
    // still the instance.
    EXPECT_EQ(FindObjectsOfType<DataHandler>().size(), 1u);
}

TEST_F(SaveStore, DefaultDataNeverTouchesAnExistingFile) {
    fs::create_directories(root_ / "Data");
    GameData saved = DefaultRecord();
    saved.coins = 99999;
    Put(SaveFile(), Bytes(saved));
    const std::string before = Slurp(SaveFile());
    LogCapture log;
    // An existing file counts as success: the call returns true although it writes nothing and
    // logs no "Data Saved".
    EXPECT_TRUE(SaveLoadManager::SaveDefualtData(DefaultRecord()));
    EXPECT_EQ(Slurp(SaveFile()), before);
    EXPECT_EQ(log.Count("Data Saved"), 0);
}

TEST_F(SaveStore, LoadWithoutFileIsNoneAndAnError) {
    LogCapture log;
    EXPECT_EQ(SaveLoadManager::LoadData(), nullptr);
    // Exactly one line is expected, so the indexing below is valid and any further message would
    // fail the test.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "No Data File Saved");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(SaveStore, EachLoadIsANewRecordAndSavesReplaceTheWholeFile) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    auto a = SaveLoadManager::LoadData();
    auto b = SaveLoadManager::LoadData();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(*a, *b);
    b->coins = 7;
    // Fewer bikes and no guns make this record shorter than the one on disk. If a save wrote over
    // the old bytes without cutting the file, the leftover tail would show in the byte comparison.
    b->Bikes.resize(1);
    b->Guns.clear();
    EXPECT_TRUE(SaveLoadManager::SaveDate(*b));
    EXPECT_EQ(a->coins, 500);
    EXPECT_EQ(Slurp(SaveFile()), Bytes(*b));
    EXPECT_EQ(*SaveLoadManager::LoadData(), *b);
}

TEST_F(SaveStore, PhonesKeepTheSaveInThePersistentFolder) {
    // The platform is switched before the first save, and that moves the file from Data/GameData
    // to GameData directly in the root folder.
    services_.app->SetPlatform(PlatformKind::Android);
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    EXPECT_TRUE(fs::exists(root_ / "GameData"));
    EXPECT_FALSE(fs::exists(root_ / "Data"));
}

TEST_F(SaveStore, SessionStateStartsWithItsInitialValues) {
    GameManager* g = GameManager::Instance();
    EXPECT_EQ(g, GameManager::Instance());
    // Level and character start at 1 while the bike starts at 0, so setting every field to zero
    // would not pass.
    EXPECT_EQ(g->CurrentLevel, 1);
    EXPECT_EQ(g->CurrentChracter, 1);
    EXPECT_TRUE(g->isFirsttime);
    EXPECT_FALSE(g->isSimpleMode);
    EXPECT_EQ(g->CurrentBike, 0);
    EXPECT_EQ(g->SessionStatus, 0);
    EXPECT_TRUE(g->GameStatus.empty());
    EXPECT_EQ(g->CarObjectives, 0);
    EXPECT_FALSE(g->isgamestart);
    EXPECT_FALSE(g->IsGameStart);
    EXPECT_EQ(g->InstructionCount, 0);
}

// ---- damaged files ---------------------------------------------------------------------------

std::string Damaged(const std::string& kind) {
    // Each kind starts from a good reference file and spoils one thing, so a failure points at one
    // check of the reader. A kind that is not listed gives back the undamaged bytes.
    const auto ref = nrbf::test::ReferenceFile("typical");
    std::string good(ref.begin(), ref.end());
    if (kind == "empty") return "";
    if (kind == "truncated") return good.substr(0, good.size() * 2 / 3);
    if (kind == "garbage") return "this is not a saved game at all\n";
    if (kind == "wrong root") {
        std::string s = good;
        // The leading byte 8 is the length of the name that follows. The replacement has the same
        // nine bytes in all, so the file's layout stays intact and just the class name is wrong.
        s.replace(s.find("\x08GameData"), 9, "\x08GameDatz");
        return s;
    }
    if (kind == "absurd length") {
        std::string s = good;
        // The first class's member count, made two billion.
        const auto at = s.find("GameData") + 8;
        // The four bytes are a little-endian 32-bit integer, 0x7fffffff or 2147483647. The offset
        // has already skipped the eight letters of the name, so they land on the count itself.
        s.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
        return s;
    }
    // One byte over the limit, the smallest size that has to be refused.
    if (kind == "huge") return std::string(SaveLoadManager::kMaxFileBytes + 1, '\0');
    return good;
}

TEST_F(SaveStore, UnreadableFileIsKeptAsideAndTheGameStartsFromDefaults) {
    for (const std::string kind : {"empty", "truncated", "garbage", "wrong root", "absurd length", "huge"}) {
        SCOPED_TRACE(kind);
        // Clears the copy set aside in the previous round; otherwise the count of two files below
        // would grow with each kind.
        fs::remove_all(root_ / "Data");
        fs::create_directories(root_ / "Data");
        const std::string bad = Damaged(kind);
        Put(SaveFile(), bad);

        LogCapture log;
        game_.Restart();  // a new start of the game over the damaged file
        Engine& engine = game_.engine();
        DataHandler* holder = StartScene(engine, DefaultRecord());  // file exists: nothing written
        EXPECT_EQ(Slurp(SaveFile()), bad);
        // This is the step that reads the damaged file. It sets the bad bytes aside under a new
        // name, writes the defaults in their place and hands those defaults to the holder.
        holder->ReloadData();
        EXPECT_EQ(holder->Data, DefaultRecord());

        int errors = 0;
        for (const LogLine& l : log.Lines())
            if (l.level == LogLevel::Error && l.text.find("cannot be read") != std::string::npos) ++errors;
        EXPECT_EQ(errors, 1);
        const auto files = FilesInSaveFolder();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], "GameData");
        // rfind with position 0 tests for a prefix; the rest of the name is left open.
        EXPECT_EQ(files[1].string().rfind("GameData.unreadable-", 0), 0u);
        EXPECT_TRUE(Slurp(root_ / "Data" / files[1]) == bad) << "the damaged file is kept as it was";
        // The default record now stands in the file, so later loads work.
        EXPECT_EQ(*SaveLoadManager::LoadData(), DefaultRecord());
    }
}

TEST_F(SaveStore, MutatedFilesNeverCrashAndNeverLoseTheOriginal) {
    // LoadData takes no record, so this call is where the test hands over the defaults it expects
    // back for unreadable input.
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    const auto ref = nrbf::test::ReferenceFile("typical");
    // The fixed seed makes all 300 rounds repeatable. Each round overwrites up to three bytes,
    // fewer when the same position is drawn twice.
    std::mt19937 rng(3);
    Log::SetConsole(false);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(ref.begin(), ref.end());
        for (int e = 0; e < 3; ++e) bytes[rng() % bytes.size()] = static_cast<char>(rng());
        fs::remove_all(root_ / "Data");
        fs::create_directories(root_ / "Data");
        Put(SaveFile(), bytes);
        auto loaded = SaveLoadManager::LoadData();
        ASSERT_TRUE(loaded);
        // Two files mean the load gave up on the bytes and set them aside, so the defaults must
        // come back. With a single file the mutation was still readable, and then the load may not
        // have changed it.
        if (FilesInSaveFolder().size() == 2) {
            EXPECT_EQ(*loaded, DefaultRecord());
        } else {
            EXPECT_EQ(Slurp(SaveFile()), bytes);  // it read: untouched
        }
    }
}

// ---- failed and interrupted saves ------------------------------------------------------------

TEST_F(SaveStore, AFailedSaveKeepsTheOldFileAndIsReported) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    const std::string before = Slurp(SaveFile());
    GameData changed = DefaultRecord();
    changed.coins = 1234;

    // The save's name is taken by a folder: it is not replaced, and nothing else is written.
    fs::rename(SaveFile(), root_ / "kept");
    // The inner folder is a marker: if it is still there after the save, the obstacle was not
    // emptied or replaced.
    fs::create_directories(SaveFile() / "inside");
    LogCapture log;
    EXPECT_FALSE(SaveLoadManager::SaveDate(changed));
    EXPECT_TRUE(fs::is_directory(SaveFile() / "inside"));
    // Also proves that the failed save left no temporary file beside the target.
    EXPECT_EQ(FilesInSaveFolder(), std::vector<fs::path>{"GameData"});
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_NE(Errors(log)[0].find("Could not save the game"), std::string::npos);
    EXPECT_EQ(Alerts(), 1u) << "and the player is told";
    fs::remove_all(SaveFile());
    fs::rename(root_ / "kept", SaveFile());
    EXPECT_EQ(Slurp(SaveFile()), before);

    // The folder is gone.
    fs::remove_all(root_ / "Data");
    // A save does not create its folder again; it reports failure and leaves the folder missing.
    EXPECT_FALSE(SaveLoadManager::SaveDate(changed));
    EXPECT_FALSE(fs::exists(root_ / "Data"));
}

// A full disk: writes past a small size limit fail (EFBIG), as they would with no space left.
TEST_F(SaveStore, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    const std::string before = Slurp(SaveFile());
    GameData big = DefaultRecord();
    // 2000 bikes push the encoded record well past the 512 bytes allowed to the child below.
    big.Bikes.assign(2000, PlayerBike{true});
    // The size limit lasts for the rest of a process, so it is set in a child; the parent can
    // still write files afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error that the save code has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        const bool saved = SaveLoadManager::SaveDate(big);
        // Log lines and alerts gathered here exist only in the child's memory, so they are checked
        // here and the verdict travels back as the exit status.
        const bool reported = Errors(log).size() == 1 && Alerts() == 1;
        ::_exit(!saved && reported ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed and was reported";
    EXPECT_EQ(Slurp(SaveFile()), before);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(SaveFile())));
    EXPECT_EQ(*SaveLoadManager::LoadData(), DefaultRecord());
}

TEST_F(SaveStore, AStaleTemporaryFileFromACrashIsHarmless) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    // The text is cut off on purpose: a load that looked at the temporary file instead of the save
    // could not return the default record.
    Put(AtomicFile::TempPathFor(SaveFile()), "half a sa");
    EXPECT_EQ(*SaveLoadManager::LoadData(), DefaultRecord());
    GameData changed = DefaultRecord();
    changed.coins = 3;
    EXPECT_TRUE(SaveLoadManager::SaveDate(changed));
    EXPECT_EQ(SaveLoadManager::LoadData()->coins, 3);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(SaveFile())));
}

// Temporary files of writes killed last time go at the next start; one a live writer holds stays.
TEST_F(SaveStore, StaleTemporaryFilesAreRemovedAtStartButALiveWritersIsKept) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    // Temporary files come in two forms here: the plain name, and that name with a dash and six
    // characters added. The clean-up has to recognise both.
    const fs::path legacy = AtomicFile::TempPathFor(SaveFile());
    const fs::path killed = legacy.string() + "-a1B2c3";
    const fs::path live = legacy.string() + "-LiVe00";
    Put(legacy, "half a sa");
    Put(killed, "half a save");
    Put(live, "being written");
    // Left by the last run, not made a moment ago.
    for (const fs::path& f : {legacy, killed, live}) fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    // The descriptor stays open, and with it the lock, until the checks are done. Closing it
    // earlier would make this file look as abandoned as the other two.
    const int fd = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The next start (a lock on another open of the file holds against us as against a process).
    game_.Restart();
    // The save already exists, so no record is written. The checks below look at the clean-up
    // after a restart followed by this call.
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(live));
    ::close(fd);
    EXPECT_EQ(*SaveLoadManager::LoadData(), DefaultRecord());
}

// Two programs saving at once (the game and the save tool, or two tools): every write that says
// it succeeded did, none says it failed, and the file is always one whole record of one of them.
TEST_F(SaveStore, WritersAtOnceEachTellTheTruthAndTheFileIsOneWholeRecord) {
    SaveLoadManager::SaveDefualtData(DefaultRecord());
    std::vector<GameData> records;
    for (int w = 0; w < 3; ++w) {
        GameData d = DefaultRecord();
        d.coins = 1000 + w;
        // The records differ in length as well as content, with 200, 300 and 400 bikes, so a mix
        // of two writers' bytes cannot equal any whole record.
        d.Bikes.assign(200 + 100 * w, PlayerBike{w % 2 == 0});
        records.push_back(d);
    }
    std::vector<pid_t> writers;
    for (int w = 0; w < 3; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < 150; ++i) failed += !SaveLoadManager::SaveDate(records[static_cast<size_t>(w)]);
            ::_exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }
    int torn = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string bytes = Slurp(SaveFile());
        bool whole = false;
        for (const GameData& d : records) whole |= bytes == Bytes(d);
        // The default record is valid too, since the first reads may come before any writer has
        // replaced it. Anything else counts as torn.
        torn += !whole && bytes != Bytes(DefaultRecord());
    }
    for (pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer reported a failed save";
    }
    EXPECT_EQ(torn, 0);
    const std::string last = Slurp(SaveFile());
    // The default record is no longer accepted: all writers have finished, and each of them has
    // saved at least once.
    EXPECT_TRUE(last == Bytes(records[0]) || last == Bytes(records[1]) || last == Bytes(records[2]));
    EXPECT_EQ(FilesInSaveFolder(), std::vector<fs::path>{"GameData"});
}

// A process killed at any moment of saving leaves the old record or the new one, whole.
TEST_F(SaveStore, KilledWhileSavingLeavesAWholeRecord) {
    GameData a = DefaultRecord();
    GameData b = DefaultRecord();
    b.coins = 777;
    b.Bikes.assign(40, PlayerBike{true});
    SaveLoadManager::SaveDefualtData(a);
    std::mt19937 rng(11);
    for (int round = 0; round < 15; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end of its own; it saves b, then a, and so on until the kill. The
            // parent waits between 1 and 21 milliseconds, so the kill lands at varying points of a
            // save.
            for (int i = 0;; ++i) SaveLoadManager::SaveDate(i % 2 ? a : b);
        }
        ::usleep(1000 + rng() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read after waitpid has returned, when the child is certainly gone and cannot change the
        // file during the load.
        auto loaded = SaveLoadManager::LoadData();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(*loaded == a || *loaded == b);
        // Only the first name is checked, because a killed write may leave its temporary file
        // behind, and that sorts after "GameData".
        EXPECT_EQ(FilesInSaveFolder().front(), "GameData");
        // A copy set aside would mean that some load, in this round or an earlier one, had found
        // the save unreadable.
        for (const auto& f : FilesInSaveFolder()) EXPECT_EQ(f.string().find("unreadable"), std::string::npos);
    }
}

// A record written before the shotgun and the SMG changed places on the gun screen: the gun the
// player bought stays his, with its rounds, and the file holds the new order from then on. A
// record of the new order is read as it stands, whichever guns it owns.
TEST_F(SaveStore, AnOldRecordKeepsTheGunsThePlayerBought) {
    fs::create_directories(root_ / "Data");
    struct Case {
        const char* what;
        std::vector<PlayerGun> saved, loaded;
    };
    // In these cases the rounds show which order a record has. With 90 in slot 1 and 60 in slot 2
    // it is old, and the two entries swap whole: {true, 90}, {false, 60} becomes {false, 60},
    // {true, 90}. With 60 before 90 it stays, whichever gun is owned. The last case has no third
    // slot, so its 90 and 60 stay where they are.
    const Case cases[] = {
        {"old order, SMG bought", {{true, 120}, {true, 90}, {false, 60}, {false, 150}, {false, 30}},
         {{true, 120}, {false, 60}, {true, 90}, {false, 150}, {false, 30}}},
        {"old order, shotgun bought", {{true, 120}, {false, 90}, {true, 60}, {true, 150}, {false, 30}},
         {{true, 120}, {true, 60}, {false, 90}, {true, 150}, {false, 30}}},
        {"new order, shotgun bought", {{true, 120}, {true, 60}, {false, 90}, {false, 150}, {false, 30}},
         {{true, 120}, {true, 60}, {false, 90}, {false, 150}, {false, 30}}},
        {"new order, SMG bought", {{true, 120}, {false, 60}, {true, 90}, {false, 150}, {false, 30}},
         {{true, 120}, {false, 60}, {true, 90}, {false, 150}, {false, 30}}},
        {"two guns only", {{true, 90}, {false, 60}}, {{true, 90}, {false, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData saved = DefaultRecord();
        saved.coins = 4321;
        saved.Guns = c.saved;
        Put(SaveFile(), Bytes(saved));
        auto loaded = SaveLoadManager::LoadData();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Guns, c.loaded);
        GameData expected = saved;
        expected.Guns = c.loaded;
        EXPECT_EQ(*loaded, expected) << "nothing else of the record changes";
        EXPECT_EQ(Slurp(SaveFile()), Bytes(expected)) << "the file holds the current order";
        // Loading must not swap twice: the first load left 60 in slot 1 and 90 in slot 2, which is
        // already the new order.
        EXPECT_EQ(*SaveLoadManager::LoadData(), expected) << "read again, it stays as it is";
    }
}

}  // namespace
}  // namespace sc
