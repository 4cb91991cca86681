#include "test_settings.h"

#include "codepage.h"
#include "paths.h"

namespace quorvel {

namespace {
// A field's value for use as text: spaces removed at both ends; a field that starts
// with a zero byte holds no value.
std::string FieldValue(const std::string& field) {
    std::string value = Trim(field);
    if (!value.empty() && value.front() == '\0') return {};
    return value;
}
}  // namespace

TestSettings SettingsFromHeader(const TestRecord& header, const std::string& testsFolder) {
    TestSettings s;
    // Options 1 to 11.
    s.RandomQuestions = OptionChar(header, kDontShuffle) == '0';
    s.SameNumQs = OptionOn(header, kSameNumQs);
    s.NoIdReq = OptionOn(header, kNoIdReq);
    s.AllowPrint = OptionOn(header, kAllowPrint);
    s.AllowSelectNumQs = OptionOn(header, kAllowSelectNumQs);
    s.AllowExit = OptionOn(header, kAllowExit);
    s.AllowViewRealTimeScore = OptionOn(header, kAllowViewRealTimeScore);
    s.AllowEndScore = OptionOn(header, kAllowEndScore);
    s.ShowInstructions = OptionOn(header, kShowInstructions);
    s.Encrypted = OptionOn(header, kEncrypt);
    s.TimeLimit = OptionOn(header, kTimeLimit);
    s.SecondsPerQ = SecondsPerQuestion(header);

    // The instructions file is looked for in the tests folder under the file-name
    // part of the stored path, wherever the author's system kept it.
    const std::string stored = FieldValue(FieldText(header::InstructionsFile(header)));
    const std::string name = Cp1252ToUtf8(FileNameOf(stored));
    s.InstructionsPath = name.empty()
                             ? std::string()
                             : FindFileIgnoringCase(testsFolder, name).value_or(JoinPath(testsFolder, name));

    s.NumOfQs = ReadNumber(FieldText(header::QuestionsToAsk(header)));
    s.RandomAnswers = header.ShuffleAnswers != 0;
    return s;
}

}  // namespace quorvel
