// The puzzle frame on the headless engine with the chapter's frame pictures: where presses go
// with the help picture hidden and shown, the one-second fades, the hint button's mark, the link
// with a stand-in hint system (either side may go first), the sprites in the owner's holder, and
// the closing steps a puzzle takes.
#include "puzzles/frame/puzzle_gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "hints/puzzlehintlink.h"
#include "ho/support/gamedriver.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleclosing.h"
#include "puzzles/frame/puzzlehelp.h"
#include "ui/puzzle_button.h"

namespace {

// A hint system that writes down what reaches it, into a log that outlives it.
class TStubHintSystem : public TPuzzleHintLink {
public:
    explicit TStubHintSystem(std::vector<std::string>& log) : mLog(log) {}
    ~TStubHintSystem() override {
        if (mFrame) mFrame->RemoveHintListener();
    }
    TPuzzleHintLink* SetPuzzleListener(TPuzzleHelpListener* frame) override {
        mLog.push_back(frame ? "listen" : "forget");
        mFrame = frame;
        return this;
    }
    TPuzzleHelpListener* GetPuzzleListener() const override { return mFrame; }
    // The HUD's hint button while a puzzle is open.
    void UseHint() {
        if (mFrame) mFrame->HelpActive();
    }
    TPuzzleHelpListener* mFrame = nullptr;

private:
    std::vector<std::string>& mLog;
};

// A frame placed as the puzzles place it: at (-34, -29) of the play field, so the owner's
// points below are play-field points.
TPoint const kFramePos(-34, -29);
TPoint const kOnClose(602 + 10, -13 + 10);
TPoint const kOnSkip(602 + 20, 440 + 20);
TPoint const kOnHelp(-18 + 24, 449 + 24);
TPoint const kOnField(300, 200);

class PuzzleGuiTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            ASSERT_NE(nullptr, group);
            for (auto const& [name, file] : group->mResources)
                if (file.find(".png") != str::npos)
                    group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
            group->mLoaded = true;
            body(g);
            TPuzzleHintLink::SetCurrent(nullptr);
            TResourceManager::Shutdown();
        });
    }
    static std::unique_ptr<TPuzzle_Gui> Frame(bool skipAllowed = true, float charge = 30.0f) {
        return std::make_unique<TPuzzle_Gui>(kFramePos, skipAllowed, charge, "code_war.help", 0);
    }
    // Ticks of 13 ms until Update answers true; -1 when it does not within limit ticks.
    static int TicksUntilHidden(TPuzzle_Gui& frame, int limit = 200) {
        for (int n = 1; n <= limit; ++n)
            if (frame.Update(0.013f)) return n;
        return -1;
    }
    TGameDriver game;
};

}  // namespace

TEST_F(PuzzleGuiTest, PressesGoWhereTheHelpStateSays) {
    struct TCase {
        char const* what;
        bool helpShown;
        bool charged;
        TPoint point;
        int result;
        char const* stateAfter;
    };
    std::vector<TCase> const cases = {
        {"hidden: close", false, false, kOnClose, 2, "DownWait"},
        {"hidden: skip not charged", false, false, kOnSkip, 3, "DownWait"},
        {"hidden: charged skip", false, true, kOnSkip, 1, "DownWait"},
        {"hidden: play field", false, true, kOnField, -1, "DownWait"},
        {"hidden: help button", false, false, kOnHelp, 3, "Up"},
        {"shown: close only hides", true, false, kOnClose, 3, "Down"},
        {"shown: charged skip only hides", true, true, kOnSkip, 3, "Down"},
        {"shown: play field only hides", true, false, kOnField, 3, "Down"},
        {"shown: help button hides", true, false, kOnHelp, 3, "Down"},
    };
    Run([&](TGameDriver&) {
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.what);
            auto frame = Frame(true, c.charged ? 0.5f : 30.0f);
            if (c.charged) frame->Update(0.6f);
            if (c.helpShown) {
                frame->HelpPressed();
                TicksUntilHidden(*frame, 100);
                ASSERT_EQ(str("UpWait"), frame->GetHelpState());
            }
            EXPECT_EQ(c.result, frame->OnMouseDown(c.point));
            EXPECT_EQ(str(c.stateAfter), frame->GetHelpState());
        }
    });
}

TEST_F(PuzzleGuiTest, ASkipHiddenByTheHelpPictureIsChargedAgainOnTheNextUpdate) {
    Run([&](TGameDriver&) {
        auto frame = Frame(true, 0.5f);
        frame->Update(0.6f);
        ASSERT_TRUE(frame->GetSkipButton()->mCharged);
        frame->HelpPressed();
        frame->Update(0.013f);
        EXPECT_EQ(3, frame->OnMouseDown(kOnSkip));
        // The button saw the press and spent its charge ...
        EXPECT_FALSE(frame->GetSkipButton()->mCharged);
        // ... but its time is still full.
        frame->Update(0.013f);
        EXPECT_TRUE(frame->GetSkipButton()->mCharged);

        // Skipping not allowed: a charged-looking button still only uses the press up.
        auto locked = Frame(false, 0.0f);
        EXPECT_EQ(3, locked->OnMouseDown(kOnSkip));
    });
}

TEST_F(PuzzleGuiTest, TheHelpPictureFadesInAndOutOverASecond) {
    Run([&](TGameDriver&) {
        auto frame = Frame();
        EXPECT_EQ(str("DownWait"), frame->GetHelpState());
        EXPECT_EQ(0.0f, frame->GetHelpAlpha());
        EXPECT_TRUE(frame->Update(0.013f));

        EXPECT_EQ(3, frame->OnMouseDown(kOnHelp));
        // Rising: false each tick, the alpha written back each tick.
        EXPECT_FALSE(frame->Update(0.25f));
        EXPECT_FLOAT_EQ(0.25f, frame->GetHelpAlpha());
        EXPECT_FALSE(frame->Update(0.5f));
        EXPECT_FLOAT_EQ(0.75f, frame->GetHelpAlpha());
        EXPECT_FALSE(frame->Update(0.5f));  // overshoots first ...
        EXPECT_FLOAT_EQ(1.25f, frame->GetHelpAlpha());
        EXPECT_FALSE(frame->Update(0.013f));  // ... then is clamped
        EXPECT_EQ(1.0f, frame->GetHelpAlpha());
        EXPECT_EQ(str("UpWait"), frame->GetHelpState());
        // Shown: still false.
        for (int n = 0; n < 10; ++n) EXPECT_FALSE(frame->Update(0.1f));

        // A press anywhere fades it out; true on the tick the alpha is back at 0.
        EXPECT_EQ(3, frame->OnMouseDown(kOnField));
        int const ticks = TicksUntilHidden(*frame);
        EXPECT_GE(ticks, 77);
        EXPECT_LE(ticks, 79);
        EXPECT_EQ(0.0f, frame->GetHelpAlpha());
        EXPECT_EQ(str("DownWait"), frame->GetHelpState());
        // Hidden again: the close button closes.
        EXPECT_EQ(2, frame->OnMouseDown(kOnClose));
    });
}

TEST_F(PuzzleGuiTest, WhileFadingOutTheCloseButtonStillOnlyHides) {
    Run([&](TGameDriver&) {
        auto frame = Frame();
        frame->HelpPressed();
        frame->Update(1.1f);
        frame->Update(0.013f);
        frame->HelpOff();
        frame->Update(0.5f);
        ASSERT_EQ(str("Down"), frame->GetHelpState());
        EXPECT_EQ(3, frame->OnMouseDown(kOnClose));
        EXPECT_EQ(str("Down"), frame->GetHelpState());
    });
}

TEST_F(PuzzleGuiTest, TheHintButtonOpensTheHelpAndTheFirstPressOnlyClearsItsMark) {
    Run([&](TGameDriver&) {
        std::vector<std::string> log;
        TStubHintSystem hints(log);
        TPuzzleHintLink::SetCurrent(&hints);
        auto frame = Frame();
        EXPECT_EQ(frame->GetHelp(), hints.mFrame);

        hints.UseHint();
        EXPECT_TRUE(frame->IsOpenedByHintButton());
        EXPECT_EQ(str("Up"), frame->GetHelpState());
        TicksUntilHidden(*frame, 100);

        // The press that follows the hint button's (it may be the same click reaching the
        // puzzle) leaves the picture up.
        EXPECT_EQ(3, frame->OnMouseDown(kOnField));
        EXPECT_FALSE(frame->IsOpenedByHintButton());
        EXPECT_EQ(str("UpWait"), frame->GetHelpState());
        EXPECT_EQ(3, frame->OnMouseDown(kOnClose));
        EXPECT_EQ(str("Down"), frame->GetHelpState());
        // Shown again by the hint button while already up: the state stays, the mark is set.
        frame->HelpPressed();
        hints.UseHint();
        EXPECT_EQ(str("Up"), frame->GetHelpState());
        EXPECT_TRUE(frame->IsOpenedByHintButton());
    });
}

TEST_F(PuzzleGuiTest, FrameAndHintSystemMayGoInEitherOrder) {
    Run([&](TGameDriver&) {
        std::vector<std::string> log;
        {
            auto hints = std::make_unique<TStubHintSystem>(log);
            TPuzzleHintLink::SetCurrent(hints.get());
            auto frame = Frame();
            frame.reset();
            EXPECT_EQ((std::vector<std::string>{"listen", "forget"}), log);
            EXPECT_EQ(nullptr, hints->mFrame);
        }
        log.clear();
        {
            auto hints = std::make_unique<TStubHintSystem>(log);
            TPuzzleHintLink::SetCurrent(hints.get());
            auto frame = Frame();
            TPuzzleHintLink::SetCurrent(nullptr);
            hints.reset();
            frame.reset();  // nothing may reach the hint system that has gone
            EXPECT_EQ(std::vector<std::string>{"listen"}, log);
        }
        // Without a hint system (no HUD) the frame registers with nothing.
        auto alone = Frame();
        alone->HelpOff();
        EXPECT_EQ(std::vector<std::string>{"listen"}, log);
        log.clear();
        {
            // A puzzle opened in the turn another closed: the new frame registers before the old
            // one goes, and the old one leaves it registered.
            TStubHintSystem hints(log);
            TPuzzleHintLink::SetCurrent(&hints);
            auto closed = Frame();
            auto opened = Frame();
            closed.reset();
            EXPECT_EQ(opened->GetHelp(), hints.mFrame);
            opened.reset();
            EXPECT_EQ(nullptr, hints.mFrame);
            TPuzzleHintLink::SetCurrent(nullptr);
        }
    });
}

TEST_F(PuzzleGuiTest, ReleasesAndMovesReachTheButtons) {
    Run([&](TGameDriver&) {
        auto frame = Frame();
        for (TPoint const p : {kOnClose, kOnSkip, kOnHelp}) EXPECT_TRUE(frame->OnMouseMove(p));
        EXPECT_FALSE(frame->OnMouseMove(kOnField));
        for (TPoint const p : {kOnClose, kOnSkip, kOnHelp, kOnField}) EXPECT_EQ(0, frame->OnMouseUp(p));
    });
}

TEST_F(PuzzleGuiTest, SpritesHangInTheOwnersHolderByKind) {
    struct TCase {
        int kind;
        TPoint close, skip, help;
    };
    std::vector<TCase> const cases = {
        {0, TPoint(636 - 34, 16 - 29), TPoint(636 - 34, 469 - 29), TPoint(16 - 34, 478 - 29)},
        {1, TPoint(796 - 34, 9 - 29), TPoint(796 - 34, 591 - 29), TPoint(19 - 34, 595 - 29)},
        {7, TPoint(0, 0), TPoint(0, 0), TPoint(0, 0)},
    };
    Run([&](TGameDriver& g) {
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.kind);
            g.ClearLog();
            TPuzzle_Gui frame(kFramePos, true, 30.0f, "no_such.help", c.kind);
            EXPECT_EQ(c.close.x, frame.GetCloseButton()->mX);
            EXPECT_EQ(c.close.y, frame.GetCloseButton()->mY);
            EXPECT_EQ(c.skip.x, frame.GetSkipButton()->mX);
            EXPECT_EQ(c.skip.y, frame.GetSkipButton()->mY);
            EXPECT_EQ(c.help.x, frame.GetHelpButton()->mX);
            EXPECT_EQ(c.help.y, frame.GetHelpButton()->mY);
            // A missing help picture is logged; the frame works without it.
            EXPECT_NE(std::string::npos, g.Log().find("no_such.help"));
            EXPECT_FALSE(frame.GetHelpSprite()->mTexture);

            boost::shared_ptr<TSprite> holder = TSprite::Create(666, boost::shared_ptr<TTexture>());
            frame.AddToSpriteHolder(&holder);
            ASSERT_FALSE(holder->mChildren.empty());
            EXPECT_EQ(frame.GetBorderSprite(), holder->mChildren.front());
            EXPECT_EQ(frame.GetBorderSprite().get(), frame.GetHelpSprite()->mParent);
            EXPECT_EQ(-1, frame.GetHelpSprite()->mLayer);
            EXPECT_EQ(34.0f, frame.GetHelpSprite()->mDrawSpec.mMatrix[2].x);
            EXPECT_EQ(29.0f, frame.GetHelpSprite()->mDrawSpec.mMatrix[2].y);
            EXPECT_EQ(-34.0f, frame.GetBorderSprite()->mDrawSpec.mMatrix[2].x);
            frame.RemoveFromSpriteHolder(&holder);
            EXPECT_TRUE(holder->mChildren.empty());
        }
    });
}

TEST_F(PuzzleGuiTest, ClosingPostsTheRoomsMessagesAndDestroysBackdropThenPuzzle) {
    Run([&](TGameDriver&) {
        TWindowManager* windows = TWindowManager::GetInstance();
        auto* room = new TWindow;
        windows->GetScreen()->AdoptChild(room, false);
        auto* backdrop = new TImage(true);
        room->AdoptChild(backdrop, false);
        auto* puzzle = new TWindow;
        backdrop->AdoptChild(puzzle, false);
        std::weak_ptr<char> const backdropAlive = backdrop->GetLifeToken();
        std::weak_ptr<char> const puzzleAlive = puzzle->GetLifeToken();

        TPuzzleClosing::ReportState("Blank_puzzle", "yes");
        TPuzzleClosing::Finish(puzzle);
        std::vector<std::string> lines;
        for (TMessage* message : windows->GetQueuedMessages())
            if (auto* m = message->GetCast<GameWindowMessage>())
                lines.push_back(std::string(m->target.c_str()) + "/" + m->command.c_str() + "(" +
                                m->param1.c_str() + "," + m->param2.c_str() + ")");
        EXPECT_EQ(
            (std::vector<std::string>{"Chapter/SetGlobalState(Blank_puzzle,yes)",
                                      "GameWindow/ActivateGameScreen(,)", "Gui/SetRoomButtonsActive(true,)"}),
            lines);
        EXPECT_TRUE(room->GetChildren().empty());
        EXPECT_EQ(nullptr, puzzle->GetParent());
        EXPECT_TRUE(windows->IsQueuedForDestruction(backdrop));
        EXPECT_TRUE(windows->IsQueuedForDestruction(puzzle));
        windows->ClearDestroyedWindows();
        EXPECT_TRUE(backdropAlive.expired());
        EXPECT_TRUE(puzzleAlive.expired());
        room->GetParent()->OrphanChild(room);
        delete room;
    });
}
