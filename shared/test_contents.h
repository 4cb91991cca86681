// A whole test read into plain values, described in words, and checked record by
// record for what would make the programs misread it.
#pragma once

#include <string>
#include <vector>

#include "io_status.h"
#include "question.h"
#include "test_record.h"

namespace quorvel {

// A test's header and its questions, deciphered.
struct TestContents {
    TestRecord header{};
    bool encrypted = false;  // Options 10, as the presenter reads it
    long recordCount = 0;    // the true rounded count, which may exceed kMaxTestRecords
    std::vector<QuestionValues> questions;  // numbered from 1 in record order
    std::vector<LoadOutcome> outcomes;      // whether each kind and answer were found
};

// One thing wrong with a test. `record` counts from 1 (the header); 0 for the file
// as a whole.
struct TestProblem {
    long record = 0;
    std::string text;  // UTF-8
};

// Reads the header and every usable question record of the test at `path` (at most
// kMaxTestRecords - 1 questions), deciphered when the test is encrypted.
IoStatus ReadTestContents(const std::string& path, TestContents* contents);

// The questions a question bank can take: those whose kind is known and, unless typed,
// whose answer is one of their choices. Each one left out is a problem in `leftOut`.
std::vector<QuestionValues> BankableQuestions(const TestContents& contents,
                                              std::vector<TestProblem>* leftOut);

// The settings in words, then every question with its choices, the right one marked,
// and its explanation; UTF-8 text. The password is not shown.
std::string DescribeTest(const TestContents& contents, const std::string& testName);

// Everything found wrong with the test at `path`: a length that is not whole records,
// header numbers and flags out of their ranges, kinds no program knows, multiple-choice
// and true/false answers that are none of their choices and, in an encrypted test,
// enciphered fields that do not decipher to text. A test that cannot be read at all
// gives the failure in `status` and no problems.
std::vector<TestProblem> CheckTest(const std::string& path, IoStatus* status);

}  // namespace quorvel
