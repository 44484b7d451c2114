/*
 * Feeds hand-built web answers to ResumableBody and checks what it asks for after each one: Resume
 * for another request, Done for a complete body, Fail to give up. The first test runs a table of
 * answer sequences and compares steps, collected bytes and the next offset. The second checks how
 * the progress of a running request is combined with the bytes already held.
 */
#include "game/assets/resumable_body.h"

#include <gtest/gtest.h>

#include "engine/net/web_request.h"

namespace {

using engine::net::WebError;
using engine::net::WebResponse;
using Step = ResumableBody::Step;

// Builds an answer without a network. Any error kind but None also gets an error text, so kind and
// text agree.
WebResponse answer(long status, std::string body, engine::net::HeaderList headers = {},
                   WebError error = WebError::None) {
    WebResponse response;
    response.m_Status = status;
    response.m_Body = std::move(body);
    response.m_Headers = std::move(headers);
    response.m_ErrorKind = error;
    if (error != WebError::None)
        response.m_Error = "cut";
    return response;
}

// One sequence of answers with the step expected after each. m_Bytes is what must be held at the
// end, also when the last step is Fail.
struct BodyCase {
    const char* m_Name;
    std::vector<WebResponse> m_Answers;
    std::vector<Step> m_Steps;
    std::string m_Bytes;
};

TEST(ResumableBody, AnswersAddUpToTheWholeBody) {
    // A 206 answer is accepted only if its range starts at the bytes already held: after "abc"
    // that is 3, so "bytes 3-5/6" fits and "bytes 1-3/6" fails. A 200 answer starts the body over.
    // The third answer in a row that gets no further than before ends the attempt, and the body of
    // an HTTP error is not kept.
    const BodyCase cases[] = {
        {"whole_at_once", {answer(200, "abcdef")}, {Step::Done}, "abcdef"},
        {"cut_then_rest",
         {answer(200, "abc", {{"Content-Length", "6"}}, WebError::Transport),
          answer(206, "def", {{"Content-Range", "bytes 3-5/6"}})},
         {Step::Resume, Step::Done},
         "abcdef"},
        {"too_slow_then_rest_in_two_parts",
         {answer(200, "ab", {}, WebError::Timeout),
          answer(206, "cd", {{"Content-Range", "bytes 2-5/6"}}, WebError::Timeout),
          answer(206, "ef", {{"Content-Range", "bytes 4-5/6"}})},
         {Step::Resume, Step::Resume, Step::Done},
         "abcdef"},
        {"server_without_ranges_sends_it_whole_again",
         {answer(200, "abc", {}, WebError::Transport), answer(200, "abcdef")},
         {Step::Resume, Step::Done},
         "abcdef"},
        {"another_part_than_asked",
         {answer(200, "abc", {}, WebError::Transport),
          answer(206, "xyz", {{"Content-Range", "bytes 1-3/6"}})},
         {Step::Resume, Step::Fail},
         "abc"},
        {"part_without_its_range",
         {answer(200, "abc", {}, WebError::Transport), answer(206, "def")},
         {Step::Resume, Step::Fail},
         "abc"},
        {"attempts_that_bring_nothing_end_it",
         {answer(200, "abc", {}, WebError::Transport), answer(0, "", {}, WebError::Transport),
          answer(0, "", {}, WebError::Transport), answer(0, "", {}, WebError::Transport)},
         {Step::Resume, Step::Resume, Step::Resume, Step::Fail},
         "abc"},
        {"server_that_cuts_every_whole_answer_at_one_place",
         {answer(200, "abc", {}, WebError::Transport), answer(200, "abc", {}, WebError::Transport),
          answer(200, "abc", {}, WebError::Transport), answer(200, "abc", {}, WebError::Transport)},
         {Step::Resume, Step::Resume, Step::Resume, Step::Fail},
         "abc"},
        {"http_error_is_final", {answer(500, "no", {}, WebError::Http)}, {Step::Fail}, ""},
        {"too_large_is_final", {answer(200, "", {}, WebError::TooLarge)}, {Step::Fail}, ""},
    };
    for (const auto& c : cases) {
        ResumableBody body;
        std::vector<Step> steps;
        for (const auto& response : c.m_Answers) {
            steps.push_back(body.take(response));
            // Done and Fail are final, so later answers are not fed in; a sequence that ends too
            // early shows up as a shorter step list.
            if (steps.back() != Step::Resume)
                break;
        }
        EXPECT_EQ(steps, c.m_Steps) << c.m_Name;
        EXPECT_EQ(body.bytes(), c.m_Bytes) << c.m_Name;
        EXPECT_EQ(body.nextOffset(), c.m_Bytes.size()) << c.m_Name;
    }
}

TEST(ResumableBody, ProgressCountsWhatEarlierAnswersBrought) {
    ResumableBody body;
    EXPECT_FLOAT_EQ(body.progress(0.5f), 0.5f) << "the size is not known yet";
    body.take(answer(200, std::string(25, 'a'), {{"Content-Length", "100"}}, WebError::Transport));
    EXPECT_FLOAT_EQ(body.progress(0.0f), 0.25f);
    // 25 of 100 bytes are held, so the request covers the other 75: 0.25 + 0.75 / 3 = 0.5.
    EXPECT_FLOAT_EQ(body.progress(1.0f / 3.0f), 0.5f);
}

}  // namespace
