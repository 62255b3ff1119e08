/*
 * Tests LiveFollower against a scripted LiveService and a counting view. The follower adds and
 * removes followed matches and polls for new data. It adds the matches again when the service may
 * have lost them: after a new session was opened, after an unreadable answer, or after an add got
 * an empty answer. ScriptedService records each request as text along with its poll kind, and it
 * tracks the followed ids from add and delete requests. It answers with queued strings first and
 * otherwise with a live document listing the followed matches. PollFailures is tested on its own:
 * one box per kind of failure until an answer is read.
 */
#include "Engine/errors.h"
#include "live/live_follower.h"
#include "live/poll_failures.h"
#include "live_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Request = LiveService::Request;

// Builds a live answer holding one match per id, in the given order, each with no events and a 0 :
// 0 score. An empty list gives an empty MatchList.
std::string liveOf(const std::vector<int> &matchIds)
{
    std::string matches;
    for (int id : matchIds)
        matches += matchXml("", 0, 0, id);
    return "<Live><MatchList>" + matches + "</MatchList></Live>";
}

// Answers with the followed matches, or with what a row queued; counts sessions as told.
class ScriptedService : public LiveService
{
public:
    // followed is updated before answering, so an add already appears in its own answer. Queued
    // answers are handed out in FIFO order before falling back to liveOf.
    kstring fetch(Request request, int matchId, LiveService::Poll poll) override
    {
        sent.push_back(text(request, matchId));
        polls.push_back(poll);
        if (request == Request::addMatch)
            followed.push_back(matchId);
        if (request == Request::deleteMatch)
            std::erase(followed, matchId);
        if (!queued.empty()) {
            std::string answer = queued.front();
            queued.pop_front();
            return answer;
        }
        return liveOf(followed);
    }
    // The rows below raise sessions to stand for a new login.
    int sessionsOpened() const override { return sessions; }
    void log(const kstring &) override { ++logged; }

    // viewNew, and any value outside the listed cases, is recorded as "new".
    static std::string text(Request request, int matchId)
    {
        switch (request) {
        case Request::addMatch:
            return "add " + std::to_string(matchId);
        case Request::deleteMatch:
            return "delete " + std::to_string(matchId);
        case Request::viewNew:
            break;
        }
        return "new";
    }

    std::vector<std::string> sent;
    std::vector<LiveService::Poll> polls;
    std::vector<int> followed;
    std::deque<std::string> queued;
    int sessions = 1;
    int logged = 0;
};

// Counts created pages and records the match ids of removed pages; it ignores the other
// notifications.
class CountingView : public LiveFollowerView
{
public:
    void created(MatchPageModel &) override { ++created_; }
    void merged(MatchPageModel &) override {}
    void removed(std::unique_ptr<MatchPageModel> page) override
    {
        removed_.push_back(page->match.MatchID);
    }
    void takenIn(const std::vector<MatchIntake> &) override {}
    void noLongerFollowed(const MatchPageModel &) override {}
    int created_ = 0;
    std::vector<int> removed_;
};

// After following 600 and 700 in one session: what a row does, then the requests of the next
// poll (the answers a row queued come first).
TEST(LiveFollower, AddsAgainWhatTheServiceMayHaveLost)
{
    const struct
    {
        const char *what;
        std::function<void(LiveFollower &, ScriptedService &)> before;
        std::vector<std::string> nextPoll;
    } rows[] = {
        {"nothing happened", [](LiveFollower &, ScriptedService &) {}, {"new"}},
        {"a login opened a new session",
         [](LiveFollower &, ScriptedService &service) { ++service.sessions; },
         {"new", "add 600", "add 700"}},
        {"an answer could not be read",
         [](LiveFollower &follower, ScriptedService &service) {
             // A truncated document makes viewNew throw EXmlError, and the next poll adds both
             // matches again.
             service.queued = {"<Live><MatchList><Match>"};
             EXPECT_THROW(follower.viewNew(), EXmlError);
         },
         {"new", "add 600", "add 700"}},
        {"an empty answer is no answer",
         [](LiveFollower &follower, ScriptedService &service) {
             // An empty answer throws nothing and leads to no re-add.
             service.queued = {""};
             follower.viewNew();
         },
         {"new"}},
        {"an add left unanswered waits for the next request",
         [](LiveFollower &follower, ScriptedService &service) {
             ++service.sessions;
             // The queue answers viewNew, then gives "" to add 600 and a full answer to add 700.
             // So add 600 counts as unanswered and is sent again with the next poll, while 700 is
             // done.
             service.queued = {liveOf({600, 700}), "", liveOf({600, 700})};
             follower.viewNew();
         },
         {"new", "add 600"}},
        {"a removed match loses its mark",
         [](LiveFollower &follower, ScriptedService &service) {
             ++service.sessions;
             service.queued = {liveOf({700})};
             // The delete is sent in the new session and its answer lists 700; after it, the next
             // poll adds nothing again.
             EXPECT_TRUE(follower.removeMatch(600));
             EXPECT_FALSE(follower.removeMatch(600)) << "sends nothing for a match not followed";
         },
         {"new"}},
        {"match 0 is a match like any other",
         [](LiveFollower &follower, ScriptedService &service) {
             ++service.sessions;
             // Adding match 0 in the new session is sent as an ordinary add, and the next poll
             // adds nothing again.
             follower.addMatch(0);
         },
         {"new"}},
    };
    // Each row starts from a fresh service following 600 and 700 and runs its step. It then checks
    // the next poll, and checks that the poll after that sends only "new".
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedService service;
        CountingView view;
        LiveFollower follower(service, view);
        follower.addMatch(600);
        follower.addMatch(700);
        ASSERT_EQ(view.created_, 2);
        row.before(follower, service);
        service.sent.clear();
        follower.viewNew();
        EXPECT_EQ(service.sent, row.nextPoll);
        service.sent.clear();
        follower.viewNew();
        EXPECT_EQ(service.sent, std::vector<std::string>{"new"}) << "each match is added once";
    }
}

TEST(LiveFollower, PollsOnlyWhileWatchingAFollowedMatch)
{
    ScriptedService service;
    CountingView view;
    LiveFollower follower(service, view);
    // With no followed match, pollDue is false even when watching.
    EXPECT_FALSE(follower.pollDue(true));
    follower.addMatch(600);
    EXPECT_TRUE(follower.pollDue(true));
    EXPECT_FALSE(follower.pollDue(false));
    follower.removeMatch(600);
    EXPECT_EQ(view.removed_, std::vector<int>{600});
    EXPECT_FALSE(follower.pollDue(true));
    // Two answers were read: one for the add and one for the delete.
    EXPECT_EQ(service.logged, 2) << "every answer read is logged";
}

// A poll's rules hold for what it adds again; a user's add asks as any request. While polls
// fail, every page says since when.
TEST(LiveFollower, WhatAPollAddsAgainGoesAsThatPollAndPagesSaySinceWhenNothingCame)
{
    using Poll = LiveService::Poll;
    ScriptedService service;
    CountingView view;
    LiveFollower follower(service, view);
    follower.addMatch(600);
    follower.addMatch(700);
    ++service.sessions;
    service.polls.clear();
    // After a new session, the byTimer poll sends "new" plus two re-adds, all marked byTimer.
    follower.viewNew(Poll::byTimer);
    EXPECT_EQ(service.polls, (std::vector<Poll>{Poll::byTimer, Poll::byTimer, Poll::byTimer}));
    follower.addMatch(800);
    // A user's add is sent as Poll::no.
    EXPECT_EQ(service.polls.back(), Poll::no);

    MatchPageModel &page = *follower.findPage(600);
    // The minute of Events[1] becomes the minute shown in the page state.
    page.match.Events[1].Minute = 21;
    follower.setNoAnswerSince("14:02");
    EXPECT_EQ(pageStateText(page), "21' (no answer since 14:02)");
    EXPECT_EQ(pageStateText(*follower.findPage(800)), "(no answer since 14:02)");
    // An empty time clears the note.
    follower.setNoAnswerSince("");
    EXPECT_EQ(pageStateText(page), "21'");
}

// One box for each kind of failure while the polls keep failing; a good answer starts anew.
TEST(PollFailures, ShowOneBoxPerKindUntilAnAnswerIsRead)
{
    PollFailures failures;
    EXPECT_TRUE(failures.failed("EXmlError", "not well-formed", "14:02"));
    // A second failure of the same kind shows no new box, while a new kind does.
    EXPECT_FALSE(failures.failed("EXmlError", "not well-formed", "14:03"));
    EXPECT_TRUE(failures.failed("ESocketError", "refused", "14:04"));
    // The status names the latest failure, while since keeps the time of the first one.
    EXPECT_EQ(failures.statusText(),
              "Live: the last poll failed at 14:04 (refused); retrying every minute.");
    EXPECT_EQ(failures.since(), "14:02");
    // succeeded clears both texts and lets the same kind show a box again.
    failures.succeeded();
    EXPECT_EQ(failures.statusText() + failures.since(), "");
    EXPECT_TRUE(failures.failed("EXmlError", "not well-formed", "14:05"));
}

} // namespace
