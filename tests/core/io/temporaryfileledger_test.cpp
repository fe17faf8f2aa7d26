// The ledger of the game's temporary files: games are child processes that list files and are
// killed, or keep running until the test lets them end. A start removes the files of the games
// that have gone and keeps those of running ones; a file the game did not make there (or no
// longer the one it made) is never touched; a damaged, missing or unusable ledger is logged and
// the start goes on.
#include "core/io/temporaryfileledger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/scratchfolder.h"

namespace {

// Bytes written over a ledger: two lines that are none.
char const kLedgerJunk[] = "\0\xff\x01 2 3 4 /x\n\x80\x80\n";

bool LedgerExists(std::string const& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A new file in the folder, named as the movie host names its own.
std::string LedgerNewFile(std::string const& folder, char const* suffix) {
    std::string path = folder + "/XXXXXX" + suffix;
    int const fd = mkstemps(&path[0], static_cast<int>(std::string(suffix).size()));
    if (fd < 0) return std::string();
    close(fd);
    return path;
}

// A game: a child process that makes files in the folder and lists them, then is killed, or
// keeps running until the test ends it.
class TLedgerGame {
public:
    TLedgerGame(std::string const& ledger, std::string const& folder, int files, bool killed) {
        int said[2], release[2];
        if (pipe(said) != 0 || pipe(release) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            close(said[0]);
            close(release[1]);
            TTemporaryFileLedger list(ledger, folder);
            std::string paths;
            for (int i = 0; i < files; ++i) {
                std::string const path = LedgerNewFile(folder, ".swf");
                list.Add(path);
                paths += path + "\n";
            }
            paths += "-\n";
            if (write(said[1], paths.data(), paths.size()) != static_cast<ssize_t>(paths.size())) _exit(3);
            if (killed) kill(getpid(), SIGKILL);
            char ignored;
            while (read(release[0], &ignored, 1) > 0) {
            }
            _exit(0);
        }
        close(said[1]);
        close(release[0]);
        mRelease = release[1];
        FILE* in = fdopen(said[0], "r");
        char line[4096];
        while (in && std::fgets(line, sizeof line, in) && std::string(line) != "-\n")
            mFiles.emplace_back(line, std::strlen(line) - 1);
        if (in) std::fclose(in);
        if (killed) Reap();
    }
    ~TLedgerGame() { End(); }
    TLedgerGame(TLedgerGame const&) = delete;
    TLedgerGame& operator=(TLedgerGame const&) = delete;

    std::vector<std::string> const& Files() const { return mFiles; }
    pid_t Pid() const { return mPid; }
    // A running game is killed (and reaped).
    void End() {
        if (mRelease >= 0) close(mRelease);
        mRelease = -1;
        if (mPid > 0) kill(mPid, SIGKILL);
        Reap();
    }

private:
    void Reap() {
        if (mPid <= 0) return;
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = 0;
    }

    pid_t mPid = -1;
    int mRelease = -1;
    std::vector<std::string> mFiles;
};

class TemporaryFileLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.MakeFolder("tmp");
        scratch.MakeFolder("user");
    }
    TTemporaryFileLedger Ledger() const { return TTemporaryFileLedger(ledger, folder); }
    // The ledger's lines, and the paths they list.
    std::vector<std::string> Lines() const {
        std::ifstream in(ledger);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> paths;
        for (std::string const& line : Lines()) {
            size_t at = 0;
            for (int i = 0; i < 4 && at != std::string::npos; ++i) at = line.find(' ', at) + 1;
            paths.push_back(line.substr(at));
        }
        return paths;
    }
    // A ledger line for the file as a process of that pid and start would have written it; one
    // that lists another path with the file's device and inode.
    static std::string LineOf(int pid, std::string const& start, std::string const& path) {
        return LineNaming(pid, start, path, path);
    }
    static std::string LineNaming(int pid, std::string const& start, std::string const& file,
                                  std::string const& listed) {
        struct stat info;
        lstat(file.c_str(), &info);
        return std::to_string(pid) + " " + start + " " + std::to_string(info.st_dev) + " " +
               std::to_string(info.st_ino) + " " + listed + "\n";
    }
    void WriteLedger(std::string const& text) const { std::ofstream(ledger, std::ios::binary) << text; }
    // A start that no running process has: the lines with it are those of a game that has gone.
    static std::string GoneStart() { return TTemporaryFileLedger::ProcessStart(getpid()) + "0"; }
    bool Said(std::string const& part) const { return log.Contains(part); }

    TScratchFolder scratch;
    TLogCapture log;
    std::string const folder = scratch.Path("tmp");
    std::string const ledger = scratch.Path("user/temporaryfiles.txt");
};

}  // namespace

TEST_F(TemporaryFileLedgerTest, AKilledGamesFilesGoAtTheNextStartAndThoseOfRunningGamesStay) {
    TLedgerGame killed(ledger, folder, 3, true);
    TLedgerGame running(ledger, folder, 2, false);
    ASSERT_EQ(3u, killed.Files().size());
    ASSERT_EQ(2u, running.Files().size());
    std::string const own = LedgerNewFile(folder, ".html");
    Ledger().Add(own);
    std::string const unlisted = LedgerNewFile(folder, ".txt");
    for (std::string const& file : killed.Files()) ASSERT_TRUE(LedgerExists(file)) << file;
    std::vector<std::string> everyFile = killed.Files();
    everyFile.insert(everyFile.end(), running.Files().begin(), running.Files().end());
    everyFile.push_back(own);
    EXPECT_EQ(everyFile, Listed());

    // The start: the killed game's files and lines go; the running games' (the test's own too) stay.
    Ledger().RemoveStale();
    for (std::string const& file : killed.Files()) EXPECT_FALSE(LedgerExists(file)) << file;
    std::vector<std::string> stay = running.Files();
    stay.push_back(own);
    for (std::string const& file : stay) EXPECT_TRUE(LedgerExists(file)) << file;
    EXPECT_TRUE(LedgerExists(unlisted));
    EXPECT_EQ(stay, Listed());
    EXPECT_TRUE(
        Said("Temporary files: removed 3 left in " + folder + " by games that ended without deleting them"))
        << testing::PrintToString(log.Lines());

    // Killed in its turn, the other game's files go at the next start.
    running.End();
    Ledger().RemoveStale();
    for (std::string const& file : running.Files()) EXPECT_FALSE(LedgerExists(file)) << file;
    EXPECT_EQ(std::vector<std::string>{own}, Listed());
    // A game takes its lines out as it deletes its files: nothing is left to remove.
    Ledger().Remove({own});
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(LedgerExists(own));
    EXPECT_TRUE(LedgerExists(unlisted));
}

// A pid alone is not the process: the system gives it anew, and a process that has ended is gone
// even before it is reaped.
TEST_F(TemporaryFileLedgerTest, AProcessIsKnownByItsPidAndItsStart) {
    std::string const start = TTemporaryFileLedger::ProcessStart(getpid());
    ASSERT_FALSE(start.empty()) << "no start for this process";
    std::string const ticks = start.substr(start.find(':') + 1);
    EXPECT_EQ(start, TTemporaryFileLedger::ProcessStart(getpid()));

    // A process that has ended, not reaped yet; then one reaped, whose pid no process has.
    int release[2];
    ASSERT_EQ(0, pipe(release));
    pid_t const ended = fork();
    if (ended == 0) {
        char ignored;
        close(release[1]);
        while (read(release[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    close(release[0]);
    std::string const endedStart = TTemporaryFileLedger::ProcessStart(ended);
    ASSERT_FALSE(endedStart.empty());
    EXPECT_NE(start, endedStart);
    close(release[1]);
    siginfo_t info;
    ASSERT_EQ(0, waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT));
    EXPECT_EQ("", TTemporaryFileLedger::ProcessStart(ended)) << "ended, not reaped";

    struct Case {
        char const* what;
        int pid;
        std::string start;
        bool stays;
    } const cases[] = {
        {"this process", getpid(), start, true},
        {"its pid with another start (the pid given anew)", getpid(), start + "1", false},
        {"its pid and clock ticks in another boot", getpid(), "another-boot:" + ticks, false},
        {"a process that has ended, not reaped yet", ended, endedStart, false},
    };
    std::string text;
    std::vector<std::string> files;
    for (Case const& c : cases) {
        files.push_back(LedgerNewFile(folder, ".swf"));
        text += LineOf(c.pid, c.start, files.back());
    }
    WriteLedger(text);
    Ledger().RemoveStale();
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(cases[i].stays, LedgerExists(files[i])) << cases[i].what;
    EXPECT_EQ(std::vector<std::string>{files[0]}, Listed());

    int status = 0;
    waitpid(ended, &status, 0);
    EXPECT_EQ("", TTemporaryFileLedger::ProcessStart(ended)) << "reaped";
    EXPECT_EQ("", TTemporaryFileLedger::ProcessStart(0));
}

// Only the file the game made is removed: the lines of a gone game that name anything else (a
// ledger changed by hand, a file deleted and another of its name made since) are logged and
// dropped, and what they name stays.
TEST_F(TemporaryFileLedgerTest, WhatTheGameDidNotMakeInTheFolderIsNeverTouched) {
    std::string const precious = scratch.Path("user/precious");
    std::ofstream(precious) << "the player's";
    std::string const replaced = LedgerNewFile(folder, ".swf");
    std::string const replacedLine = LineOf(getpid(), GoneStart(), replaced);
    // Made before the listed file goes, so that it cannot have the listed file's inode.
    std::ofstream(replaced + ".new") << "another file of that name";
    ASSERT_EQ(0, std::rename((replaced + ".new").c_str(), replaced.c_str()));
    std::string const link = folder + "/link.swf";
    ASSERT_EQ(0, symlink(precious.c_str(), link.c_str()));
    std::string const linked = folder + "/linked.swf";
    ASSERT_EQ(0, symlink(precious.c_str(), linked.c_str()));
    std::string const subfolder = folder + "/sub";
    ASSERT_EQ(0, mkdir(subfolder.c_str(), 0700));
    std::string const inside = LedgerNewFile(subfolder, ".swf");
    std::string const ours = LedgerNewFile(folder, ".swf");

    struct Case {
        char const* what;
        std::string listed;
        std::string line;
    } const cases[] = {
        {"a file outside the folder", precious, LineOf(getpid(), GoneStart(), precious)},
        {"a path that climbs out of the folder", folder + "/../user/precious",
         LineNaming(getpid(), GoneStart(), precious, folder + "/../user/precious")},
        {"a link, as the link", link, LineOf(getpid(), GoneStart(), link)},
        // The line carries the file the link points at: the link is not that file.
        {"a link, as the file it points at", linked, LineNaming(getpid(), GoneStart(), precious, linked)},
        {"another file made in the listed file's place", replaced, replacedLine},
        {"a folder", subfolder, LineOf(getpid(), GoneStart(), subfolder)},
        {"a file in a folder inside the folder", inside, LineOf(getpid(), GoneStart(), inside)},
    };
    std::string text;
    for (Case const& c : cases) text += c.line;
    WriteLedger(text + LineOf(getpid(), GoneStart(), ours));
    Ledger().RemoveStale();
    for (Case const& c : cases) {
        EXPECT_TRUE(LedgerExists(c.listed)) << c.what;
        EXPECT_TRUE(Said("Temporary files: " + c.listed +
                         ", listed in the ledger, is not a file the game made in " + folder +
                         "; it is left alone"))
            << c.what << ": " << testing::PrintToString(log.Lines());
    }
    EXPECT_EQ("the player's", scratch.ReadDisk("user/precious"));
    EXPECT_FALSE(LedgerExists(ours));
    EXPECT_TRUE(Lines().empty());
}

// A ledger damaged (a line cut short by a kill, or written over) loses its bad lines, with a log
// line; its good lines still count. A ledger that cannot be used is logged and left as it is.
TEST_F(TemporaryFileLedgerTest, ADamagedOrUnusableLedgerIsLoggedAndTheStartGoesOn) {
    // A gone game's line for a file of its own, cut short by a kill as it was written: the line is
    // whole but for its end, or cut in its path.
    std::string const cut = LedgerNewFile(folder, ".swf");
    std::string const cutLine = LineOf(getpid(), GoneStart(), cut);
    struct Case {
        char const* what;
        std::string damage;
        char const* said;
        bool goodLinesCount;
    } const cases[] = {
        {"a line without its end", cutLine.substr(0, cutLine.size() - 1), "has 1 damaged line; dropped",
         true},
        {"a line cut in its path", cutLine.substr(0, cutLine.size() - 3), "has 1 damaged line; dropped",
         true},
        {"text", "this is not a ledger line\n", "has 1 damaged line; dropped", true},
        {"binary bytes", std::string(kLedgerJunk, sizeof kLedgerJunk - 1), "has 2 damaged lines; dropped",
         true},
        {"a relative path", "1 1:1 2 3 tmp/x.swf\n", "has 1 damaged line; dropped", true},
        {"a pid out of range", "99999999999 1:1 2 3 /x.swf\n", "has 1 damaged line; dropped", true},
        {"over a megabyte", std::string((1u << 20) + 1, 'x') + "\n",
         "is over 1048576 bytes, not one the game wrote", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string const gone = LedgerNewFile(folder, ".swf");
        std::string const own = LedgerNewFile(folder, ".swf");
        std::string const ownLine = LineOf(getpid(), TTemporaryFileLedger::ProcessStart(getpid()), own);
        // The damage last: a line cut short ends the file.
        WriteLedger(LineOf(getpid(), GoneStart(), gone) + ownLine + c.damage);
        Ledger().RemoveStale();
        EXPECT_TRUE(Said("Temporary files: the ledger " + ledger + " " + c.said))
            << testing::PrintToString(log.Lines());
        EXPECT_NE(c.goodLinesCount, LedgerExists(gone));
        EXPECT_TRUE(LedgerExists(cut)) << "a damaged line's file was removed";
        EXPECT_EQ(c.goodLinesCount ? std::vector<std::string>{own} : std::vector<std::string>{}, Listed());
        std::remove(own.c_str());
        std::remove(gone.c_str());
    }

    // A ledger that is a folder, or a link, is not opened: logged, nothing removed, nothing listed.
    std::string const file = LedgerNewFile(folder, ".swf");
    for (bool const asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a folder");
        std::string const elsewhere = scratch.Path("elsewhere.txt");
        WriteLedger("");
        std::remove(ledger.c_str());
        if (asLink) {
            std::ofstream(elsewhere) << LineOf(getpid(), GoneStart(), file);
            ASSERT_EQ(0, symlink(elsewhere.c_str(), ledger.c_str()));
        } else {
            ASSERT_EQ(0, mkdir(ledger.c_str(), 0700));
        }
        for (int i = 0; i < 2; ++i) {
            auto const before = log.Lines().size();
            if (i == 0)
                Ledger().RemoveStale();
            else
                Ledger().Add(file);
            ASSERT_EQ(before + 1, log.Lines().size());
            EXPECT_NE(std::string::npos, log.Lines().back().find("Temporary files: the ledger " + ledger))
                << log.Lines().back();
        }
        EXPECT_TRUE(LedgerExists(file));
        if (asLink) {
            EXPECT_EQ(LineOf(getpid(), GoneStart(), file), scratch.ReadDisk("elsewhere.txt"));
        }
        std::remove(ledger.c_str());
        rmdir(ledger.c_str());
    }

    // No ledger: a start has nothing to say; the first file listed makes it.
    auto const before = log.Lines().size();
    Ledger().RemoveStale();
    EXPECT_EQ(before, log.Lines().size());
    Ledger().Add(file);
    EXPECT_EQ(std::vector<std::string>{file}, Listed());
    EXPECT_EQ(before, log.Lines().size());

    // Held by another game that stands still: a change waits a while, then gives up with a line.
    int const held = open(ledger.c_str(), O_RDWR);
    ASSERT_EQ(0, flock(held, LOCK_EX));
    Ledger().Remove({file});
    EXPECT_TRUE(Said("Temporary files: the ledger " + ledger + " cannot be locked"));
    EXPECT_EQ(std::vector<std::string>{file}, Listed());
    close(held);
    Ledger().Remove({file});
    EXPECT_TRUE(Lines().empty());

    // Without a data folder the game lists nothing, and says nothing more (its start said so).
    TTemporaryFileLedger none("", folder);
    auto const quiet = log.Lines().size();
    none.Add(file);
    none.RemoveStale();
    EXPECT_EQ(quiet, log.Lines().size());
}

// Games that list their files at the same moment lose none of each other's lines.
TEST_F(TemporaryFileLedgerTest, GamesListingFilesAtOnceKeepEveryLine) {
    constexpr int kGames = 4;
    constexpr int kFiles = 40;
    int go[2];
    ASSERT_EQ(0, pipe(go));
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
        pid_t const pid = fork();
        if (pid == 0) {
            close(go[1]);
            char ignored;
            while (read(go[0], &ignored, 1) > 0) {
            }
            TTemporaryFileLedger list(ledger, folder);
            for (int i = 0; i < kFiles; ++i) list.Add(LedgerNewFile(folder, ".swf"));
            _exit(0);
        }
        games.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // all start together
    for (pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(static_cast<size_t>(kGames * kFiles), Lines().size());
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    Ledger().RemoveStale();
    EXPECT_TRUE(Lines().empty());
}
