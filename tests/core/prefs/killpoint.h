// Kills the process at a chosen step of the safe save, for the kill tests: every block write and
// every rename is a step (the only calls that change what the disk holds), so a kill at step k is
// a kill at one exact moment of a save, picked by the test, not by the machine's speed. A write
// step takes half its block before the kill, as a crash inside a write would leave it; a rename
// step dies before or after the rename, as the test chooses.
//
//     TKillPoint::Count();                    // in the parent: how many steps a save takes
//     ... save once ...; int steps = TKillPoint::Steps();
//     // in a forked child:
//     TKillPoint::Arm(k, renameFirst);        // SIGKILL at step k
//     for (;;) save();
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "core/prefs/safesave.h"

class TKillPoint {
public:
    // Counts the steps from now on, killing nothing.
    static void Count() { Arm(0, false); }
    // SIGKILL at step `at` (1 for the first step from now; 0: never).
    static void Arm(int at, bool renameFirst) {
        State() = {at, renameFirst, 0};
        TSafeSave::SetWriteFunc(&Write);
        TSafeSave::SetRenameFunc(&Rename);
    }
    static int Steps() { return State().steps; }
    static void Disarm() {
        TSafeSave::SetWriteFunc(nullptr);
        TSafeSave::SetRenameFunc(nullptr);
    }

private:
    struct TState {
        int at;
        bool renameFirst;
        int steps;
    };
    static TState& State() {
        static TState state = {0, false, 0};
        return state;
    }
    static bool Now() { return ++State().steps == State().at; }
    static long Write(int fd, void const* data, unsigned long size) {
        if (Now()) {
            [[maybe_unused]] ssize_t const torn = ::write(fd, data, size / 2);
            Die();
        }
        return static_cast<long>(::write(fd, data, size));
    }
    static int Rename(char const* from, char const* to) {
        if (!Now()) return std::rename(from, to);
        if (State().renameFirst) std::rename(from, to);
        Die();
    }
    [[noreturn]] static void Die() {
        ::kill(::getpid(), SIGKILL);
        for (;;) ::pause();
    }
};
