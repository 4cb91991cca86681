// The question editor's lengths: what a field keeps whole while the test is encrypted.
#include <gtest/gtest.h>

#include <string>

#include "field_cipher.h"
#include "question_editor.h"
#include "test_record.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

class QuestionEditorRules : public ::testing::Test {
protected:
    void TearDown() override { SetCipherRandomSource({}); }
};

}  // namespace

TEST_F(QuestionEditorRules, KeptLengthLosesThreeWhileEncrypted) {
    EXPECT_EQ(KeptLength(200, false), 200);
    EXPECT_EQ(KeptLength(500, false), 500);
    EXPECT_EQ(KeptLength(200, true), 197);
    EXPECT_EQ(KeptLength(500, true), 497);

    // A choice of the kept length comes back whole.
    SetCipherRandomSource([] { return 0.5; });
    QuestionValues typed;
    typed.kind = QuestionKind::Typed;
    typed.choices[0] = std::string(197, 'x');
    TestRecord r{};
    StoreQuestion(typed, true, &r);
    QuestionValues back;
    LoadQuestionValues(r, true, &back);
    EXPECT_EQ(back.choices[0], std::string(197, 'x'));
}

