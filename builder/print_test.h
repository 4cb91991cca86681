// Printing a test as a paper test: the checks of "&Print" and the print job, without
// windows.
//
// The setup's boxes are given as the view holds them; the test's texts are file text
// (Windows-1252 bytes) and become the printed items' Unicode text.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "print_job.h"
#include "test_record.h"

namespace quorvel::builder {

extern const char* const kPrintEntriesRequired;  // "Test, Name AND password are required entries."
extern const char* const kInvalidQuestionCount;  // "Invalid # questions to print."

// What the print setup view holds.
struct PrintSetup {
    QString testPath;               // txtTest
    QString owner;                  // txtCreator
    QString password;               // txtPassword
    bool questionHeadings = true;   // Check1: "QUESTION #k" before each question
    bool italicAnswers = false;     // Check2: the correct answer in italics
    bool explanations = false;      // Check3: each question's explanation
    bool onlyFirst = false;         // Option2: only the first `count` questions
    QString count;                  // Combo2
    QString fontName;               // list1: the body's font when not empty
    QString fontSize;               // Combo1: the body's size when not empty
};

// What the checks found out about the test to print.
struct PrintPlan {
    std::string path;     // the test file (UTF-8)
    bool encrypted = false;
    long lastRecord = 1;  // questions are records 2 .. lastRecord
};

// The leading number of a text as the count box reads it: blanks skipped, an optional
// minus sign, digits and an optional fraction; 0 when there is none ("3x" is 3).
double LeadingNumber(const QString& text);

// The number of questions of the test at `path` that "Print only this # questions"
// offers ("1" up to it), within the format's 32,767 questions. Nothing when the test cannot be
// counted or holds only its header: the list then keeps what it held. A file shorter
// than a header offers none.
std::optional<long> OfferedQuestionCount(const std::string& path);

// The checks of "&Print", in order: empty boxes (a box of blanks is not empty), a test
// that is no readable file, owner and password (as when opening a test for editing),
// and the count of "Print only this # questions". Empty when the print may go ahead,
// else the message to show.
std::string CheckPrint(const PrintSetup& setup, PrintPlan* plan);

// The paper test: the title block, then each question from record 2 to the plan's
// last record with the setup's options. Empty when built, else the message to show
// (a record that can no longer be read).
std::string BuildTestPrint(const PrintSetup& setup, const PrintPlan& plan, ui::PrintJob* job);

// The items of one question record (number k = record - 1) as the paper test prints
// them, the body font already set on `out`.
void PrintQuestionRecord(ui::PrintJobBuilder& out, const TestRecord& record, long number,
                         const PrintSetup& setup, bool encrypted);

// "&Print" without the view: the checks, then the job handed to `send`. Returns the
// message to show (empty when the job was sent).
std::string PrintTest(const PrintSetup& setup,
                      const std::function<void(const ui::PrintJob&)>& send);

}  // namespace quorvel::builder
