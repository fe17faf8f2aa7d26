// A movie window standing in for the platform's: it records what the movie host asks of it, what
// its page went to, the movies it gave up, its silence and the programs it lost are set by the
// test, its pages read the files served to them unless the test says they never start, and it
// refuses to start (with a reason) when the test gives it one, so that the host shows its black
// stand-in whatever display the test runs on.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/movie/moviewindow.h"

class TRecordingMovieWindow : public TMovieWindow {
public:
    bool Initialise(str* reason) override {
        calls.push_back("initialise");
        if (!failure.empty()) *reason = str(failure.c_str());
        return failure.empty();
    }
    void WarmUp() override { calls.push_back("warmup"); }
    str GetUrlPrefix() const override { return "velmora://game"; }
    void Serve(str const& path) override {
        calls.push_back(std::string("serve ") + path.c_str());
        served.insert(path.c_str());
        // What the window said of the file before is not of this one.
        goneTo.erase(path.c_str());
        givenUp.erase(path.c_str());
    }
    void Forget(str const& path) override {
        calls.push_back(std::string("forget ") + path.c_str());
        served.erase(path.c_str());
    }
    // Not recorded: the host asks it on every poll until the movie has started.
    bool HasRead(str const& path) override { return pagesStart && served.count(path.c_str()) != 0; }
    // Not recorded either: asked on every poll.
    bool HasGoneTo(str const& path) override { return goneTo.count(path.c_str()) != 0; }
    bool HasGivenUp(str const& endPagePath, str* why) override {
        auto const found = givenUp.find(endPagePath.c_str());
        if (found == givenUp.end()) return false;
        *why = str(found->second.c_str());
        return true;
    }
    uint32_t GetSilence() override { return silence; }
    void ShowOverGameWindow() override { calls.push_back("show"); }
    bool LoadMoviePage(str const& html, str const& moviePath, str const& endPagePath) override {
        calls.push_back(std::string("load ") + moviePath.c_str() + " " + endPagePath.c_str());
        page = html.c_str();
        return true;
    }
    void Refresh() override { calls.push_back("refresh"); }
    void Hide() override { calls.push_back("hide"); }
    uint32_t GetProgram() const override { return program; }
    bool HasLostProgram(uint32_t number, str* why) override {
        auto const found = lost.find(number);
        if (found == lost.end()) return false;
        *why = str(found->second.c_str());
        return true;
    }
    str GetPageRecord() override { return str(record.c_str()); }

    // The paths served whose name ends with the suffix, in order.
    std::vector<std::string> Served(std::string const& suffix) const {
        std::vector<std::string> paths;
        for (std::string const& call : calls) {
            if (call.rfind("serve ", 0) != 0 || call.size() < 6 + suffix.size()) continue;
            if (call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
                paths.push_back(call.substr(6));
        }
        return paths;
    }

    std::string failure;
    bool pagesStart = true;
    std::set<std::string> served;
    // The files the page went to (the end page: the movie is over), the movies given up (by their
    // end pages) with why, and how long the window has said nothing.
    std::set<std::string> goneTo;
    std::map<std::string, std::string> givenUp;
    uint32_t silence = 0;
    // The window's program of the moment, and those it lost with how.
    uint32_t program = 1;
    std::map<uint32_t, std::string> lost;
    std::string page;
    // What the window says its page went through.
    std::string record;
    std::vector<std::string> calls;
};
