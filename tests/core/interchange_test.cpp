// Question banks in GIFT and Aiken: what is read, what is skipped and why, the field
// limits, the character set, what is written, and the round trips.
#include "bank_questions.h"
#include "interchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using namespace testing;

// ---- GIFT: what is read ------------------------------------------------------------

TEST(GiftImport, ReadsEachFormATestHolds) {
    // Each case gives a trace label, one GIFT question, the single question it must yield, and the
    // exact warnings in order.
    struct Case {
        const char* name;
        std::string source;
        QuestionValues expected;
        Texts warnings;
    };
    // The cases pin down several rules. Line breaks in the question text and explanation are
    // joined with one space. "####" opens the explanation. T/F/TRUE/FALSE ignore letter case and
    // surrounding blanks. Backslash escapes lose their backslash, "\n" becomes a line break, and
    // "\t" is no escape. Leading format tags are stripped except [html], which warns once for each
    // field. A weight of exactly 100% counts as a plain "=". Answers standing inside the text
    // become "_____" with a warning.
    const Case cases[] = {
        {"multiple choice over lines", R"(::Big:: Which planet
   is largest? {
=Jupiter
~Saturn
~Mars
####Jupiter is
  the largest.
})",
         Multiple("Which planet is largest?", {"Jupiter", "Saturn", "Mars"}, 0, "Jupiter is the largest."), {}},
        {"multiple choice on one line", "Red planet? {~Venus =Mars ~Earth ~Pluto ~Io}",
         Multiple("Red planet?", {"Venus", "Mars", "Earth", "Pluto", "Io"}, 1), {}},
        {"{T}", "The Sun is a star. {T}", TrueFalse("The Sun is a star.", true), {}},
        {"{F}", "The Moon glows. {f}", TrueFalse("The Moon glows.", false), {}},
        {"{TRUE}", "Mars is red. { true }", TrueFalse("Mars is red.", true), {}},
        {"{FALSE} with explanation", "Io orbits Mars. {FALSE####It orbits Jupiter.}",
         TrueFalse("Io orbits Mars.", false, "It orbits Jupiter."), {}},
        {"typed", "Our galaxy? {=Milky Way}", Typed("Our galaxy?", "Milky Way"), {}},
        {"typed with explanation", "Largest moon? {\n=Ganymede\n####Of Jupiter.\n}",
         Typed("Largest moon?", "Ganymede", "Of Jupiter."), {}},
        {"[plain] stripped", "[plain]Plain? {T}", TrueFalse("Plain?", true), {}},
        {"[moodle] stripped", "::t::[moodle] Moodle? {T}", TrueFalse("Moodle?", true), {}},
        {"[markdown] stripped", "[markdown]*Mark*? {T}", TrueFalse("*Mark*?", true), {}},
        {"[html] kept with a warning", "[html]<b>Bold</b>? {T}", TrueFalse("<b>Bold</b>?", true),
         {"line 1: the question text is HTML, its tags are kept as text"}},
        {"feedback on answers dropped", "Red? {=Mars#Yes! ~Venus#No.}", Multiple("Red?", {"Mars", "Venus"}, 0),
         {"line 1: the feedback on single answers was dropped, a test holds one explanation per question"}},
        {"feedback on true/false dropped", "Star? {T#Wrong#Right####General}", TrueFalse("Star?", true, "General"),
         {"line 1: the feedback on single answers was dropped, a test holds one explanation per question"}},
        {"empty feedback is no feedback", "Red? {=Mars# ~Venus}", Multiple("Red?", {"Mars", "Venus"}, 0), {}},
        {"escapes", R"(a\~b \=c \#d \{e\} f\:g\nh \\i \t {=x\=y ~\~z####1\:2})",
         Multiple("a~b =c #d {e} f:g\nh \\i \\t", {"x=y", "~z"}, 0, "1:2"), {}},
        {"a choice holds a matching arrow beside a wrong one", "Flow? {=a -> b ~c}",
         Multiple("Flow?", {"a -> b", "c"}, 0), {}},
        // Full credit is what "=" alone gives: learning platforms write every one-answer
        // short-answer question so.
        {"typed with full credit", "Largest planet? {=%100%Jupiter}", Typed("Largest planet?", "Jupiter"), {}},
        {"typed with full credit as a decimal", "Largest planet? { = %100.00% Jupiter #Yes}",
         Typed("Largest planet?", "Jupiter"),
         {"line 1: the feedback on single answers was dropped, a test holds one explanation per question"}},
        {"the right choice with full credit", "Giant? {~Mars =%100%Jupiter ~Venus}",
         Multiple("Giant?", {"Mars", "Jupiter", "Venus"}, 1), {}},
        {"a weight-like text after full credit", "Odd? {=%100%%50% off}", Typed("Odd?", "%50% off"), {}},
        // Format tags go from answers and the explanation as from the question text.
        {"[plain] and [markdown] on choices", "Colour? {=[plain]blue ~ [MARKDOWN]*red*}",
         Multiple("Colour?", {"blue", "*red*"}, 0), {}},
        {"tags on a typed answer and the explanation", "Sky? {=[moodle]blue####[plain]It scatters light.}",
         Typed("Sky?", "blue", "It scatters light."), {}},
        {"a tag after full credit", "Sky? {=%100%[plain]blue}", Typed("Sky?", "blue"), {}},
        {"a tag on a true/false explanation", "Star? {T####[markdown]**Yes.**}", TrueFalse("Star?", true, "**Yes.**"),
         {}},
        {"[html] answers kept with a warning each", "[html]<i>Bold</i>? {=[html]<b>yes</b> ~no####[html]<i>So.</i>}",
         Multiple("<i>Bold</i>?", {"<b>yes</b>", "no"}, 0, "<i>So.</i>"),
         {"line 1: the question text is HTML, its tags are kept as text",
          "line 1: choice 1 is HTML, its tags are kept as text",
          "line 1: the explanation is HTML, its tags are kept as text"}},
        {"a tag later in an answer is text", "Tag? {=a [plain] b}", Typed("Tag?", "a [plain] b"), {}},
        // Missing-word questions: the answers' place in the text is a blank to fill.
        {"missing word", "Grant is {~buried =entombed ~living} in Grant's tomb.",
         Multiple("Grant is _____ in Grant's tomb.", {"buried", "entombed", "living"}, 1),
         {"line 1: the answers stand inside the text (a missing-word question): their place is shown as \"_____\""}},
        {"missing word before a full stop", "::M:: The Sun is a {=star ~planet}.",
         Multiple("The Sun is a _____.", {"star", "planet"}, 0),
         {"line 1: the answers stand inside the text (a missing-word question): their place is shown as \"_____\""}},
        {"missing word first, escapes after", "{=Mars ~Venus} is red \\{really\\}.",
         Multiple("_____ is red {really}.", {"Mars", "Venus"}, 0),
         {"line 1: the answers stand inside the text (a missing-word question): their place is shown as \"_____\""}},
        {"missing word typed", "The {=Sun} is a star.", Typed("The _____ is a star.", "Sun"),
         {"line 1: the answers stand inside the text (a missing-word question): their place is shown as \"_____\""}},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case name.
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportGift(c.source);
        // Comparing with a one-element list also checks that exactly one question was read. Show
        // renders questions as text, so a mismatch prints readably.
        EXPECT_EQ(Show(r.questions), Texts{Show(c.expected)});
        // Described turns messages into "line N: ..." strings, as DescribeMessage does in the last
        // test.
        EXPECT_EQ(Described(r.warnings), c.warnings);
        EXPECT_TRUE(r.errors.empty());
    }
}

TEST(GiftImport, CommentsCategoriesAndBlankLinesSeparateAndNameLines) {
    const ImportResult r = ImportGift(R"(// A bank
$CATEGORY: Science/Space

   
// about the Sun
The Sun is a star. {T}

Mars is
// a comment inside a question
red. {TRUE}


Our galaxy? {=Milky Way})");
    EXPECT_EQ(Show(r.questions),
              (Texts{Show(TrueFalse("The Sun is a star.", true)), Show(TrueFalse("Mars is red.", true)),
                     Show(Typed("Our galaxy?", "Milky Way"))}));
    // Each question is numbered by the line its text starts on: "The Sun" on 6, "Mars is" on 8 and
    // "Our galaxy" on 13.
    EXPECT_EQ(r.questionLines, (std::vector<long>{6, 8, 13}));
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(r.errors.empty());
}

// Each source is well-formed GIFT of a kind a test cannot hold, so it becomes a warning, not an
// error. The kinds are matching, numerical, essay, more than one right answer, any weight other
// than exactly 100% on a right answer (a %100% on a wrong choice counts too), more than five
// choices, none marked right, no answers, no text, and equal choices.
TEST(GiftImport, SkipsFormsATestCannotHoldNamingLineAndReason) {
    const struct {
        std::string source;
        std::string warning;
    } cases[] = {
        {"Match. {=Io -> Jupiter =Titan -> Saturn}", "skipped: matching questions cannot be held by a test"},
        {"Planets? {#8}", "skipped: numerical questions cannot be held by a test"},
        {"Range? {#8:1}", "skipped: numerical questions cannot be held by a test"},
        {"Write an essay. {}", "skipped: essay questions (no answers) cannot be held by a test"},
        {"Essay. {####Think.}", "skipped: essay questions (no answers) cannot be held by a test"},
        {"Gas giants? {=Jupiter =Saturn ~Mars}", "skipped: a test marks one answer right, this question has 2"},
        {"Name a giant. {=Jupiter =Saturn}", "skipped: a typed question in a test accepts one answer, this one has 2"},
        {"Giant? {~%50%Jupiter ~%50%Saturn ~Mars}",
         "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Giant? {=%50%Jupiter ~Mars}", "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Giant? {=%100%Jupiter ~%100%Mars}", "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Name one. {=%90%Jupiter}", "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Name one. {=%1000%Jupiter}", "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Name one. {=%100.5%Jupiter}", "skipped: answers with weights (such as %50%) cannot be held by a test"},
        {"Name one. {=%100%Jupiter =%100%Saturn}",
         "skipped: a typed question in a test accepts one answer, this one has 2"},
        {"Pick. {=a ~b ~c ~d ~e ~f}", "skipped: a test holds at most five choices, this question has 6"},
        {"Pick. {~a ~b}", "skipped: no answer is marked right with \"=\""},
        {"Just a description.", "skipped: a description without answers cannot be held by a test"},
        {"::Title only:: {T}", "skipped: the question has no text"},
        {"Same? {=Mars ~Venus ~Mars}", "skipped: choices 1 and 3 are the same, a test cannot tell them apart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The form under test sits between two good questions, on line 4.
        const ImportResult r = ImportGift("First? {T}\n\n// next\n" + c.source + "\n\nLast? {F}\n");
        EXPECT_EQ(Show(r.questions), (Texts{Show(TrueFalse("First?", true)), Show(TrueFalse("Last?", false))}));
        EXPECT_EQ(Described(r.warnings), Texts{"line 4: " + c.warning});
        EXPECT_TRUE(r.errors.empty());
    }
}

// Syntax faults go to errors instead of warnings. The faulty question is dropped and reading goes
// on, so the question after it is still read.
TEST(GiftImport, MalformedQuestionsAreErrorsAndTheRestIsRead) {
    const struct {
        std::string source;
        std::string error;
    } cases[] = {
        {"Open? {=a ~b", "the answers' \"{\" is never closed by \"}\""},
        {"Stray } here {T}", "a \"}\" comes before the answers' \"{\" (write \\} for the character)"},
        {"Nested {=a {b} ~c}", "a \"{\" inside the answers (write \\{ for the character)"},
        {"::No end Title? {T}", "the title has no closing \"::\""},
        {"Which? {Mars ~Venus}", "the answers must start with \"=\" or \"~\""},
        {"Which? {=Mars ~ ~Venus}", "choice 2 is empty"},
        {"Which? {= }", "the answer is empty"},
        {"Which? {~=Mars ~Venus}",
         "\"~=\" marks no answer: write \"=\" before the right answer and \"~\" before each wrong one"},
        {"Which? {~Venus ~=Mars}",
         "\"~=\" marks no answer: write \"=\" before the right answer and \"~\" before each wrong one"},
        {"Two {=a ~b} blanks {=c ~d}.", "a \"{\" or \"}\" after the answers (write \\{ or \\} for the character)"},
        {"Stray {=a ~b} here }", "a \"{\" or \"}\" after the answers (write \\{ or \\} for the character)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const ImportResult r = ImportGift("First? {T}\n\n" + c.source + "\n\nLast? {F}\n");
        // The two good questions survive, and "Last?" at index 1 shows the faulty one added
        // nothing.
        ASSERT_EQ(r.questions.size(), 2u);
        EXPECT_EQ(r.questions[1].question, "Last?");
        EXPECT_EQ(Described(r.errors), Texts{"line 3: " + c.error});
        EXPECT_TRUE(r.warnings.empty());
    }
    // A blank line ends a question, open answers or not.
    const ImportResult r = ImportGift("Open? {=a\n\n~b}\n");
    EXPECT_TRUE(r.questions.empty());
    EXPECT_EQ(Described(r.errors),
              (Texts{"line 1: the answers' \"{\" is never closed by \"}\"",
                     "line 3: a \"}\" comes before the answers' \"{\" (write \\} for the character)"}));
}

// ---- Both formats: line ends, characters, field limits -----------------------------

TEST(BankImport, LineEndsAndByteOrderMarkReadAlike) {
    // Both banks hold two questions. Each is also read with "\r\n" line ends, with the byte-order
    // mark the test name refers to, and with both. Every variant must give the same questions,
    // lines and messages as the "\n" form.
    const std::string gift = "// bank\nMars is red. {\nT\n}\n\nWhich? {\n=a\n~b\n}\n";
    const std::string aiken = "Which?\nsecond line\nA) a\nB. b\nANSWER: b\n\nNext?\nA) x\nB) y\nANSWER: A";
    for (const BankFormat format : {BankFormat::Gift, BankFormat::Aiken}) {
        const std::string lf = format == BankFormat::Gift ? gift : aiken;
        std::string crlf;
        // Replaces each "\n" with "\r\n" and copies every other byte.
        for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const ImportResult plain = ImportBank(format, lf);
        ASSERT_EQ(plain.questions.size(), 2u);
        EXPECT_TRUE(plain.warnings.empty() && plain.errors.empty());
        for (const std::string& variant : {crlf, "\xEF\xBB\xBF" + lf, "\xEF\xBB\xBF" + crlf}) {
            const ImportResult r = ImportBank(format, variant);
            EXPECT_EQ(Show(r.questions), Show(plain.questions));
            EXPECT_EQ(r.questionLines, plain.questionLines);
            EXPECT_TRUE(r.warnings.empty() && r.errors.empty());
        }
    }
    // Aiken keeps the line break between the two question lines, whereas GIFT joins such lines
    // with a blank.
    EXPECT_EQ(ImportAiken(aiken).questions[0].question, "Which?\nsecond line");
}

// UTF-8 text is converted to the test's Windows-1252 bytes. A character with no such byte becomes
// "?", and one warning names the line. Control characters other than tab count as unholdable, and
// so does a CR that ends no line.
TEST(BankImport, CharactersOutsideWindows1252BecomeQuestionMarksWithAWarning) {
    const struct {
        std::string utf8;
        std::string text;
        bool warned;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D 98\xC2\xB0", "caf\xE9 \x80 \x93q\x94 98\xB0", false},
        {"arrow \xE2\x86\x92 here", "arrow ? here", true},
        {"planet \xF0\x9F\xAA\x90", "planet ?", true},
        {"bell \x07 tab\tin", "bell ? tab\tin", true},
        {"lone \r return", "lone ? return", true},
        {"C1 \xC2\x81 control", "C1 ? control", true},
        {"question mark?", "question mark?", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const ImportResult gift = ImportGift("// first\n" + c.utf8 + " {T}");
        ASSERT_EQ(gift.questions.size(), 1u);
        EXPECT_EQ(gift.questions[0].question, c.text);
        EXPECT_EQ(Described(gift.warnings),
                  c.warned ? Texts{"line 2: a character a test cannot hold became \"?\""} : Texts{});
        const ImportResult aiken = ImportAiken("Q\nA) a\nB) " + c.utf8 + "\nANSWER: B\n");
        ASSERT_EQ(aiken.questions.size(), 1u);
        // choices[1] is choice B.
        EXPECT_EQ(aiken.questions[0].choices[1], c.text);
        EXPECT_EQ(Described(aiken.warnings),
                  c.warned ? Texts{"line 3: a character a test cannot hold became \"?\""} : Texts{});
    }
}

// A letter followed by one combining accent is composed into a single Windows-1252 letter where
// one exists. An accent with no letter before it, after a blank, after another accent, or making a
// letter Windows-1252 lacks becomes "?".
TEST(BankImport, LettersWrittenWithCombiningAccentsAreComposed) {
    const struct {
        std::string utf8;
        std::string text;
        bool warned;
    } cases[] = {
        {"caf" "e\xCC\x81", "caf\xE9", false},                               // acute
        {"A\xCC\x80 E\xCC\x82 n\xCC\x83 o\xCC\x88", "\xC0 \xCA \xF1 \xF6", false},  // grave, circumflex, tilde, diaeresis
        {"A\xCC\x8Angstr\xC3\xB6m", "\xC5ngstr\xF6m", false},              // ring beside a composed letter
        {"Fran\xC3\xA7ois c\xCC\xA7" "a", "Fran\xE7ois \xE7" "a", false},          // cedilla
        {"S\xCC\x8C s\xCC\x8C Z\xCC\x8C z\xCC\x8C Y\xCC\x88 y\xCC\x88", "\x8A \x9A \x8E \x9E \x9F \xFF", false},
        {"q\xCC\x81", "q?", true},                                  // no such letter in Windows-1252
        {"\xCC\x81" "e", "?e", true},                                   // an accent on nothing
        {"e\xCC\x81\xCC\x81", "\xE9?", true},                          // a second accent stays alone
        {"e \xCC\x81", "e ?", true},                                  // an accent after a blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Texts warnings = c.warned ? Texts{"line 2: a character a test cannot hold became \"?\""} : Texts{};
        // The same text is both the question and the typed answer, so composition must apply to
        // both fields.
        const ImportResult gift = ImportGift("// first\n" + c.utf8 + " {=" + c.utf8 + "}");
        ASSERT_EQ(gift.questions.size(), 1u);
        EXPECT_EQ(gift.questions[0].question, c.text);
        EXPECT_EQ(gift.questions[0].choices[0], c.text);
        EXPECT_EQ(Described(gift.warnings), warnings);
        // The "B)" line comes before any "A)", so it is read as the second line of the question
        // and not as a choice. Composition must apply there too.
        const ImportResult aiken = ImportAiken("Q\nB) " + c.utf8 + "\nA) a\nB) " + c.utf8 + "\nANSWER: B\n");
        ASSERT_EQ(aiken.questions.size(), 1u);
        EXPECT_EQ(aiken.questions[0].question, "Q\nB) " + c.text);
        EXPECT_EQ(aiken.questions[0].choices[1], c.text);
    }
}

TEST(BankImport, ABankInTheOldCodePageIsReadAsSuchAndUtf16IsRefused) {
    // Saved as "ANSI" by an old editor: Windows-1252 bytes, which are the test's own.
    const std::string warning = "the bank is not UTF-8: read as Windows-1252 (Western European) text";
    // Text that is not valid UTF-8 is taken as Windows-1252 bytes unchanged. The single warning is
    // tied to no line, so Described adds no "line N:" prefix.
    const ImportResult gift = ImportGift("Caf\xE9? {T}\n\n\x93Quoted\x94 {=na\xEFve}\n");
    EXPECT_EQ(Show(gift.questions), (Texts{Show(TrueFalse("Caf\xE9?", true)), Show(Typed("\x93Quoted\x94", "na\xEFve"))}));
    EXPECT_EQ(Described(gift.warnings), (Texts{warning}));
    const ImportResult aiken = ImportAiken("Caf\xE9?\nA) cr\xE8me\nB) th\xE9\nANSWER: B\n");
    EXPECT_EQ(Show(aiken.questions), (Texts{Show(Multiple("Caf\xE9?", {"cr\xE8me", "th\xE9"}, 1))}));
    EXPECT_EQ(Described(aiken.warnings), (Texts{warning}));

    // For each of the two-byte prefixes, the bank is refused with a single error and no questions.
    for (const std::string bom : {"\xFF\xFE", "\xFE\xFF"}) {
        // The payload has a zero byte after each character, so the length constructor is needed to
        // keep the embedded zeros.
        const ImportResult utf16 = ImportGift(bom + std::string("Q\0?\0 \0{\0T\0}\0", 12));
        EXPECT_TRUE(utf16.questions.empty());
        EXPECT_EQ(Described(utf16.errors), (Texts{"the bank is UTF-16 text: save it as UTF-8"}));
    }
}

TEST(BankImport, TextsLongerThanTheirFieldsAreSkippedOrCut) {
    const struct {
        const char* field;
        std::size_t plainLimit;
        // Builds a one-question GIFT source that places the given text in this field.
        std::function<std::string(const std::string&)> gift;
        // Picks this field back out of the imported question.
        std::function<std::string(const QuestionValues&)> text;
    } fields[] = {
        {"the question", 500, [](const std::string& t) { return t + " {=a ~b}"; },
         [](const QuestionValues& q) { return q.question; }},
        {"choice 2", 200, [](const std::string& t) { return "Q {=a ~" + t + "}"; },
         [](const QuestionValues& q) { return q.choices[1]; }},
        {"the answer", 200, [](const std::string& t) { return "Q {=" + t + "}"; },
         [](const QuestionValues& q) { return q.choices[0]; }},
        {"the explanation", 500, [](const std::string& t) { return "Q {T####" + t + "}"; },
         [](const QuestionValues& q) { return q.explanation; }},
    };
    for (const auto& f : fields) {
        for (const bool encrypt : {false, true}) {
            // The field limits are 500 for the question and explanation and 200 for a choice or
            // the typed answer. An encrypted test holds 3 fewer in each, so the question's limit
            // is 497.
            const std::size_t limit = f.plainLimit - (encrypt ? 3 : 0);
            const std::string test = encrypt ? "an encrypted test" : "a test";
            SCOPED_TRACE(std::string(f.field) + (encrypt ? " encrypted" : ""));
            // Exactly at the limit: taken as it is.
            const std::string fitting(limit, 'x');
            // The first option marks the test as encrypted. The second, false here, means an
            // over-long field makes the question be skipped.
            ImportResult r = ImportGift(f.gift(fitting), {encrypt, false});
            ASSERT_EQ(r.questions.size(), 1u);
            EXPECT_EQ(f.text(r.questions[0]), fitting);
            EXPECT_TRUE(r.warnings.empty());
            // One more: skipped, or cut (blanks left at the cut end go too).
            const std::string longer = std::string(limit - 1, 'x') + " y";
            r = ImportGift(f.gift(longer), {encrypt, false});
            EXPECT_TRUE(r.questions.empty());
            // The message gives the field's full length, limit + 1, and the limit.
            EXPECT_EQ(Described(r.warnings), Texts{"line 1: skipped: " + std::string(f.field) + " is " +
                                                   std::to_string(limit + 1) + " characters, " + test + " holds " +
                                                   std::to_string(limit)});
            // With the second option set, the field is cut instead and the question is kept, with
            // a warning saying so.
            r = ImportGift(f.gift(longer), {encrypt, true});
            ASSERT_EQ(r.questions.size(), 1u);
            EXPECT_EQ(f.text(r.questions[0]), std::string(limit - 1, 'x'));
            EXPECT_EQ(Described(r.warnings), Texts{"line 1: " + std::string(f.field) + " was cut from " +
                                                   std::to_string(limit + 1) + " to " + std::to_string(limit) +
                                                   " characters, the most " + test + " holds"});
        }
    }
}

TEST(BankImport, LengthsCountWindows1252BytesAndCuttingCanMakeChoicesAlike) {
    // 200 two-byte UTF-8 characters are 200 bytes of file text.
    std::string accents;
    // The 200 characters take two UTF-8 bytes each, but the length is counted after conversion to
    // Windows-1252, so they fit the 200-byte choice limit.
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(ImportAiken("Q\nA) " + accents + "\nB) b\nANSWER: A").questions.size(), 1u);

    // Both choices are 201 bytes and differ only in their last byte. Cutting both to 200 leaves
    // them equal.
    const std::string a = std::string(200, 'x') + "1";
    const std::string b = std::string(200, 'x') + "2";
    // The options are not encrypted, with cutting on. After the cut, the equal choices make the
    // question be skipped, named by its first line.
    const ImportResult r = ImportAiken("Q\nA) " + a + "\nB) " + b + "\nANSWER: A", {false, true});
    EXPECT_TRUE(r.questions.empty());
    EXPECT_EQ(Described(r.warnings),
              (Texts{"line 1: skipped: choices 1 and 2 are the same, a test cannot tell them apart"}));
}

// ---- Aiken -------------------------------------------------------------------------

TEST(AikenImport, ReadsQuestionsWithOrWithoutBlankLines) {
    // In Aiken, question lines are trimmed and joined with "\n", and choices may use ")" or ".".
    // The ANSWER line ignores letter case and a blank before the colon. A question may follow an
    // ANSWER line without a blank line, and extra blank lines are passed over.
    const ImportResult r = ImportAiken(R"(Which planet is red?
A) Venus
B) Mars
ANSWER: B
  Two lines
  of text?
A. one
B. two
C. three
D. four
E. five
answer : e


Last?
A) x
B) y
ANSWER:A
)");
    EXPECT_EQ(Show(r.questions),
              (Texts{Show(Multiple("Which planet is red?", {"Venus", "Mars"}, 1)),
                     Show(Multiple("Two lines\nof text?", {"one", "two", "three", "four", "five"}, 4)),
                     Show(Multiple("Last?", {"x", "y"}, 0))}));
    // Each question is numbered by its first text line: 1, 5 and 15.
    EXPECT_EQ(r.questionLines, (std::vector<long>{1, 5, 15}));
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(r.errors.empty());
}

TEST(AikenImport, FaultyQuestionsAreErrorsNamingTheLineAndTheRestIsRead) {
    const struct {
        std::string faulty;  // starts on line 5
        Texts errors;
    } cases[] = {
        {"No choices?\nANSWER: A", {"line 5: the question has no choices"}},
        {"No choices?", {"line 5: the question has no choices"}},
        {"Order?\nA) a\nC) c\nD) d\nANSWER: A", {"line 7: choice C is out of order, B was expected"}},
        {"Twice?\nA) a\nA) b\nANSWER: A", {"line 7: choice A is out of order, B was expected"}},
        {"Not there?\nA) a\nB) b\nANSWER: C", {"line 8: the answer C is not among the choices"}},
        {"Which letter?\nA) a\nB) b\nANSWER: AB",
         {"line 8: the ANSWER line must name one letter, such as \"ANSWER: B\""}},
        {"No answer?\nA) a\nB) b", {"line 5: the ANSWER line is missing"}},
        {"Six?\nA) a\nB) b\nC) c\nD) d\nE) e\nF) f\nANSWER: A",
         {"line 11: more than five choices, a test holds at most five"}},
        {"One?\nA) a\nANSWER: A", {"line 5: the question has one choice, a test needs at least two"}},
        {"Empty?\nA) a\nB)\nANSWER: A", {"line 7: choice B is empty"}},
        {"A) no question\nB) b\nANSWER: A", {"line 5: choice A has no question before it"}},
        {"ANSWER: A", {"line 5: an ANSWER line with no question before it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faulty);
        const ImportResult r =
            ImportAiken("First?\nA) a\nB) b\nANSWER: A\n" + c.faulty + "\n\nLast?\nA) x\nB) y\nANSWER: B\n");
        ASSERT_EQ(r.questions.size(), 2u);
        EXPECT_EQ(r.questions[1].question, "Last?");
        EXPECT_EQ(Described(r.errors), c.errors);
        EXPECT_TRUE(r.warnings.empty());
    }
}

// A letter followed by ")" or "." starts a choice even without a blank after it. The text after
// the letter may itself start like a choice, as in "A)A.D. 79".
TEST(AikenImport, ChoicesWithoutABlankAfterTheLetterAreRead) {
    const struct {
        std::string source;
        QuestionValues expected;
    } cases[] = {
        {"Red?\nA)Mars\nB.Venus\nC) Earth\nANSWER: A", Multiple("Red?", {"Mars", "Venus", "Earth"}, 0)},
        {"Red?\nA.Mars\nB)Venus\nANSWER: B", Multiple("Red?", {"Mars", "Venus"}, 1)},
        {"Year?\nA)A.D. 79\nB)79 B.C.\nANSWER: A", Multiple("Year?", {"A.D. 79", "79 B.C."}, 0)},
        // A line that starts like an abbreviation is text, not choice A.
        {"A.D. 79: which town was buried?\nA) Pompeii\nB) Rome\nANSWER: A",
         Multiple("A.D. 79: which town was buried?", {"Pompeii", "Rome"}, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const ImportResult r = ImportAiken(c.source);
        EXPECT_EQ(Show(r.questions), Texts{Show(c.expected)});
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_TRUE(r.errors.empty());
    }
}

TEST(AikenImport, AQuestionRunningIntoTheNextLacksItsAnswerButTheNextIsRead) {
    // With no blank line, "Second?" ends the first question, which never had an ANSWER line. The
    // error names the first question's line and the second question is kept.
    const ImportResult r = ImportAiken("First?\nA) a\nB) b\nSecond?\nA) x\nB) y\nANSWER: A\n");
    EXPECT_EQ(Show(r.questions), Texts{Show(Multiple("Second?", {"x", "y"}, 0))});
    EXPECT_EQ(r.questionLines, std::vector<long>{4});
    EXPECT_EQ(Described(r.errors), Texts{"line 1: the ANSWER line is missing"});
}

// ---- Writing -----------------------------------------------------------------------

TEST(GiftExport, WritesEachKindWithEscapesAndNumberedTitles) {
    std::vector<BankMessage> warnings;
    // Each question gets a "::Qn::" title from its place in the list. GIFT's special characters
    // and the backslash are escaped, and line breaks are written as "\n". Multiple choice spreads
    // over lines, while true/false and typed questions stay on one. Bytes above 127 are written as
    // UTF-8. Text that starts like "[html]" gets "[plain]" in front, so it is not read back as a
    // format tag.
    const std::string gift = ExportGift(
        {Multiple("Largest {planet}?\nPick one: a=b", {"Jupiter", "Sat~urn #6"}, 0, "Because \\ it is."),
         TrueFalse("The Sun is a star.", true, "It is."), TrueFalse("Io orbits Mars.", false),
         Typed("E = mc\xB2, c is?", "speed of light"), TrueFalse("[html] is no tag here", true)},
        &warnings);
    EXPECT_EQ(gift,
              "::Q1:: Largest \\{planet\\}?\\nPick one\\: a\\=b {\n"
              "=Jupiter\n"
              "~Sat\\~urn \\#6\n"
              "####Because \\\\ it is.\n"
              "}\n"
              "\n"
              "::Q2:: The Sun is a star. {TRUE####It is.}\n"
              "\n"
              "::Q3:: Io orbits Mars. {FALSE}\n"
              "\n"
              "::Q4:: E \\= mc\xC2\xB2, c is? {=speed of light}\n"
              "\n"
              "::Q5:: [plain][html] is no tag here {TRUE}\n");
    EXPECT_TRUE(warnings.empty());

    // Questions of a test go by their numbers in it, in titles and in warnings alike.
    QuestionValues third = TrueFalse("Third?", true);
    // A number set on a question replaces its list position, in the title and in warnings alike.
    third.number = 3;
    // A typed answer of only blanks counts as no answer, so the seventh question is left out.
    QuestionValues seventh = Typed("Seventh?", " ");
    seventh.number = 7;
    EXPECT_EQ(ExportGift({third, seventh}, &warnings), "::Q3:: Third? {TRUE}\n");
    EXPECT_EQ(Described(warnings), (Texts{"question 7: left out: it has no answer"}));
}

TEST(AikenExport, WritesMultipleChoiceAndSaysWhatItChanges) {
    std::vector<BankMessage> warnings;
    // Aiken holds only multiple choice. True/false is written as TRUE/FALSE choices, and
    // explanations are dropped, each with a warning. A question is left out if it is typed, if a
    // text line would read as a choice or an ANSWER line (in any letter case), or if a choice
    // holds a line break.
    const std::string aiken = ExportAiken(
        {Multiple("Which planet\nis red?", {"Venus", "Mars"}, 1), TrueFalse("The Sun is a star.", true),
         Typed("Our galaxy?", "Milky Way"), Multiple("Red?", {"Mars", "Venus"}, 0, "Rust."),
         Multiple("Looks like\nA) a choice", {"a", "b"}, 0), Multiple("Or\nAnswer: this", {"a", "b"}, 0),
         Multiple("Broken?", {"a\nb", "c"}, 0)},
        &warnings);
    EXPECT_EQ(aiken,
              "Which planet\nis red?\nA) Venus\nB) Mars\nANSWER: B\n"
              "\n"
              "The Sun is a star.\nA) TRUE\nB) FALSE\nANSWER: A\n"
              "\n"
              "Red?\nA) Mars\nB) Venus\nANSWER: A\n");
    EXPECT_EQ(Described(warnings),
              (Texts{"question 2: true/false is written as multiple choice (A) TRUE, B) FALSE) and comes back as "
                     "multiple choice",
                     "question 3: left out: Aiken cannot hold typed questions",
                     "question 4: its explanation was dropped, Aiken holds none",
                     "question 5: left out: a line of its text would be read as a choice or as the ANSWER line",
                     "question 6: left out: a line of its text would be read as a choice or as the ANSWER line",
                     "question 7: left out: choice 1 holds a line break, which Aiken cannot hold"}));
}

// Texts are looked at eight bytes at a time: a byte that needs tidying is found
// wherever it stands in a text, and the bytes that need none are written as they are.
TEST(BankExport, EveryByteAtEveryPlaceIsTidiedAlike) {
    // One byte of a 30-byte sentence is replaced at each inner place, so every offset within an
    // eight-byte group is tried several times. The cases cover control bytes that become "?", a CR
    // written as "\n", high bytes written as UTF-8, and GIFT's special characters with a backslash
    // added.
    const std::string around = "Which one of these is it, then";  // 30 bytes
    const struct {
        char byte;
        std::string written;  // as GIFT writes the question's text
        const char* warning;  // nullptr: none
    } cases[] = {
        {'\x07', "?", "control characters in its texts were written as \"?\""},
        {'\x1F', "?", "control characters in its texts were written as \"?\""},
        {'\x7F', "?", "control characters in its texts were written as \"?\""},
        {'\x81', "?", "control characters in its texts were written as \"?\""},
        {'\x9D', "?", "control characters in its texts were written as \"?\""},
        {'\r', "\\n", "its CR line ends were written as line breaks"},
        {'\x80', "\u20AC", nullptr},
        {'\xE9', "\u00E9", nullptr},
        {'\xFF', "\u00FF", nullptr},
        {'~', "\\~", nullptr},
        {'=', "\\=", nullptr},
        {'#', "\\#", nullptr},
        {'{', "\\{", nullptr},
        {'}', "\\}", nullptr},
        {':', "\\:", nullptr},
        {'\\', "\\\\", nullptr},
        {'x', "x", nullptr},
    };
    for (const auto& c : cases) {
        // Places 1 through 28: every byte but the first and the last.
        for (std::size_t at = 1; at + 1 < around.size(); ++at) {
            SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(c.byte)) + " at " + std::to_string(at));
            std::string text = around;
            text[at] = c.byte;
            std::vector<BankMessage> warnings;
            const std::string gift = ExportGift({TrueFalse(text, true)}, &warnings);
            // The written text is the sentence with only the replaced byte changed into its
            // written form.
            EXPECT_EQ(gift, "::Q1:: " + around.substr(0, at) + c.written + around.substr(at + 1) + " {TRUE}\n");
            EXPECT_EQ(Described(warnings), c.warning ? Texts{std::string("question 1: ") + c.warning} : Texts{});
        }
    }
}

TEST(BankExport, QuestionsNotWholeAreLeftOutAndTidyingIsReported) {
    // The empty choices are dropped, which moves the right one, "b\r\nc", from index 2 to index 1.
    // The blanks around the text are trimmed, and the CR LF is written as a single line break.
    QuestionValues gaps = Multiple(" Gaps? ", {"a", "", "b\r\nc", "", ""}, 2);
    QuestionValues noText = Multiple("  ", {"a", "b"}, 0);
    // The right index points at an empty choice, so no filled choice is marked right.
    QuestionValues unmarked = Multiple("Unmarked?", {"a", "b", ""}, 2);
    QuestionValues single = Multiple("Single?", {"a"}, 0);
    // "a" and "a " are equal once trimmed.
    QuestionValues same = Multiple("Same?", {"a", "a "}, 0);
    QuestionValues badTrueFalse = TrueFalse("Neither?", true);
    // Index 3 is neither TRUE nor FALSE.
    badTrueFalse.correct = 3;
    QuestionValues noAnswer = Typed("Answer?", " ");
    QuestionValues arrow = Typed("Arrow?", "a -> b");
    QuestionValues control = TrueFalse("Bell\x07?", true);
    std::vector<BankMessage> warnings;
    const std::string gift = ExportGift(
        {gaps, noText, unmarked, single, same, badTrueFalse, noAnswer, arrow, control}, &warnings);
    EXPECT_EQ(gift, "::Q1:: Gaps? {\n~a\n=b\\nc\n}\n\n::Q9:: Bell?? {TRUE}\n");
    EXPECT_EQ(Described(warnings),
              (Texts{"question 1: its empty choices were left out",
                     "question 1: blanks at the start or end of its texts were dropped",
                     "question 1: its CR line ends were written as line breaks", "question 2: left out: it has no text",
                     "question 3: left out: no filled choice is marked right",
                     "question 4: left out: it has fewer than two choices",
                     "question 5: left out: choices 1 and 2 are the same, a test cannot tell them apart",
                     "question 6: left out: neither TRUE nor FALSE is marked right",
                     "question 7: left out: it has no answer",
                     "question 8: left out: its answer holds \"->\", which GIFT reads as a matching question",
                     "question 9: control characters in its texts were written as \"?\""}));
    // What was written reads back as the tidy question.
    EXPECT_EQ(Show(ImportGift(gift).questions[0]), Show(Multiple("Gaps?", {"a", "b\nc"}, 1)));

    warnings.clear();
    // For Aiken, text lines are trimmed and empty lines dropped, because a blank line would end
    // the question there.
    EXPECT_EQ(ExportAiken({Multiple("Spread\n\n  out ", {"a", "b"}, 0)}, &warnings),
              "Spread\nout\nA) a\nB) b\nANSWER: A\n");
    EXPECT_EQ(Described(warnings),
              (Texts{"question 1: blanks at the start or end of its texts were dropped",
                     "question 1: empty lines in its text were dropped, Aiken reads one as the end of a question"}));
}

// ---- Round trips -------------------------------------------------------------------

// Questions as a test holds them, with the characters and forms each format must carry.
std::vector<QuestionValues> TestQuestions() {
    // Each question carries something a writer must escape or guard. These include GIFT's special
    // characters, a trailing backslash, bytes above 127, and text that looks like a title,
    // comment, category, choice, ANSWER line, format tag, blank marker or weight.
    return {
        Multiple("Which is largest? {~=#:} \\ \xE9\x80\nSecond line", {"Jupiter", "Saturn", "Mars", "Io", "Pluto"}, 4,
                 "Jupiter\n\xABthe giant\xBB"),
        Multiple("::Title-like:: text", {"a -> b", "c"}, 0),
        Multiple("[html]<b>Tag-like</b>", {"TRUE", "FALSE"}, 1),
        Multiple("Ends in a backslash \\", {"x\\", "\\#"}, 1),
        Multiple("// comment-like\n$CATEGORY: category-like\nB) choice-like", {"ANSWER: A", "%5 left"}, 0),
        TrueFalse("Stars?", true, "Yes."),
        TrueFalse("Planets?", false),
        Typed("Name?", "Milky Way", "Our galaxy."),
        Typed("T?", "T"),
        Multiple("Tag-like texts?", {"[plain]a", "[HTML]<b>b</b>"}, 0, "[markdown]*why*"),
        Typed("Tag-like answer?", "[moodle] x", "[html] y"),
        Multiple("Blank _____ in the text?", {"_____", "x"}, 1),
        Typed("Weight-like answer?", "%50% off"),
        Multiple("Weight-like wrong choices?", {"%50% off", "%100% off", "[html]%5%", "none"}, 3),
        Multiple("Weight-like right choice?", {"a", "%100%b"}, 1),
    };
}

TEST(BankRoundTrip, WrittenQuestionsReadBackTheSame) {
    const std::vector<QuestionValues> questions = TestQuestions();
    std::vector<BankMessage> warnings;
    // Writing and reading GIFT must give every question back unchanged, with no warnings on either
    // side.
    const ImportResult gift = ImportGift(ExportGift(questions, &warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Show(gift.questions), Show(questions));
    EXPECT_TRUE(gift.warnings.empty() && gift.errors.empty());

    // Aiken carries the multiple-choice questions without explanation.
    std::vector<QuestionValues> multiple;
    // The loop takes a copy, so clearing the explanation leaves the list used for GIFT untouched.
    for (QuestionValues q : questions) {
        if (q.kind != QuestionKind::MultipleChoice) continue;
        // Aiken drops explanations with a warning, so they are cleared first to make a
        // warning-free round trip possible.
        q.explanation.clear();
        multiple.push_back(q);
    }
    const ImportResult aiken = ImportAiken(ExportAiken(multiple, &warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Show(aiken.questions), Show(multiple));
    EXPECT_TRUE(aiken.warnings.empty() && aiken.errors.empty());
}

TEST(BankRoundTrip, ReadBanksWriteBackToTheSameQuestions) {
    // The loosely written banks below may warn on their first read. Only the second read, of what
    // was written back, must be warning-free and equal the first.
    const std::string gift = R"(::A:: Multi
line {
  =one # fine
  ~two
####  Why  \n not?
}

[markdown] Typed \{x\} {= C\:\\temp }

Sun? {t})";
    const std::string aiken = "  Two\n lines \nA.  a \nB)\tb\nANSWER:  b\n";
    // Runs the same check for each format with its own source.
    for (const auto& [format, source] : {std::pair{BankFormat::Gift, gift}, std::pair{BankFormat::Aiken, aiken}}) {
        const ImportResult first = ImportBank(format, source);
        ASSERT_FALSE(first.questions.empty());
        std::vector<BankMessage> warnings;
        const ImportResult again = ImportBank(format, ExportBank(format, first.questions, &warnings));
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(Show(again.questions), Show(first.questions));
        EXPECT_TRUE(again.warnings.empty() && again.errors.empty());
    }
}

// ---- Files and names ---------------------------------------------------------------

TEST(BankFixtures, SolarSystemBanksReadAsATeacherWroteThem) {
    const std::string gift = ReadFixture("solar_system.gift");
    // An empty fixture stops the test here, before the count checks.
    ASSERT_FALSE(gift.empty());
    const ImportResult r = ImportGift(gift);
    ASSERT_EQ(r.questions.size(), 20u);
    EXPECT_TRUE(r.errors.empty());
    // LineOf finds the line holding the given text, so the expected warnings follow the fixture's
    // layout.
    EXPECT_EQ(Described(r.warnings),
              (Texts{"line " + std::to_string(LineOf(gift, "::Match moons::")) +
                         ": skipped: matching questions cannot be held by a test",
                     "line " + std::to_string(LineOf(gift, "::How many planets::")) +
                         ": skipped: numerical questions cannot be held by a test"}));
    // One counter per kind, indexed by the enum's integer value.
    int kinds[3] = {};
    int explained = 0;
    for (const QuestionValues& q : r.questions) {
        ++kinds[static_cast<int>(q.kind)];
        // A bool adds 0 or 1.
        explained += !q.explanation.empty();
    }
    EXPECT_EQ(kinds[static_cast<int>(QuestionKind::MultipleChoice)], 10);
    EXPECT_EQ(kinds[static_cast<int>(QuestionKind::TrueFalse)], 5);
    EXPECT_EQ(kinds[static_cast<int>(QuestionKind::Typed)], 5);
    EXPECT_EQ(explained, 7);
    EXPECT_EQ(r.questionLines[0], LineOf(gift, "::Largest planet::"));
    EXPECT_EQ(Show(r.questions[5]),
              Show(Multiple("Since 2006, Pluto has been called a:", {"dwarf planet", "planet", "moon", "comet"}, 0)));
    EXPECT_EQ(r.questions[19].question, "In E = mc\xB2, \"c\" stands for the speed of what? Answer in one word:");
    EXPECT_EQ(r.questions[7].explanation,
              "The Sun is about 150 million km away.\nLight covers that in about 8 minutes 20 seconds.");

    const ImportResult aiken = ImportAiken(ReadFixture("solar_system.txt"));
    EXPECT_TRUE(aiken.warnings.empty() && aiken.errors.empty());
    ASSERT_EQ(aiken.questions.size(), 5u);
    EXPECT_EQ(Show(aiken.questions[2]), Show(Multiple("Which of these is the smallest planet?",
                                                      {"Mercury", "Mars", "Venus", "Earth", "Neptune"}, 0)));
}

// The format follows the last extension, in any letter case: ".gift" gives GIFT, and ".txt" or
// ".aiken" give Aiken. A bare name, an extension on a folder, or one followed by ".bak" gives
// none.
TEST(BankFormats, ChosenByTheFileExtension) {
    const struct {
        const char* path;
        std::optional<BankFormat> format;
    } cases[] = {
        {"bank.gift", BankFormat::Gift},   {"/home/t/Bank.GIFT", BankFormat::Gift},
        {"bank.txt", BankFormat::Aiken},   {"C:\\banks\\bank.TxT", BankFormat::Aiken},
        {"bank.aiken", BankFormat::Aiken}, {"bank.tst", std::nullopt},
        {"gift", std::nullopt},            {"folder.gift/bank", std::nullopt},
        {"bank.gift.bak", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BankFormatForPath(c.path), c.format);
    }
}

TEST(BankFormats, MessagesComeInLineOrder) {
    // A line's "?" is found as the bank is read, before the questions above it are.
    const ImportResult gift = ImportGift("[html]<b>Bold</b>? {T}\n\nOpen? {=a\n\nArrow \xE2\x86\x92? {T}\n");
    EXPECT_EQ(Described(gift.warnings), (Texts{"line 1: the question text is HTML, its tags are kept as text",
                                               "line 5: a character a test cannot hold became \"?\""}));
    // Merges both lists through MessagesInLineOrder, tagging each line as warning or error.
    const auto both = [](const ImportResult& r) {
        Texts out;
        for (const ImportMessage& m : MessagesInLineOrder(r))
            out.push_back((m.warning ? "warning " : "error ") + DescribeMessage(m.message));
        return out;
    };
    EXPECT_EQ(both(gift), (Texts{"warning line 1: the question text is HTML, its tags are kept as text",
                                 "error line 3: the answers' \"{\" is never closed by \"}\"",
                                 "warning line 5: a character a test cannot hold became \"?\""}));

    // Messages tied to no line stay first, and the counts of those left out last.
    ImportResult many;
    // Line-0 entries stand for messages with no line, either a bank-wide note or a count of
    // messages left out.
    many.warnings = {{0, "the bank is not UTF-8"}, {2, "w2"}, {7, "w7"}, {0, "... and 3 more warnings"}};
    many.errors = {{1, "e1"}, {7, "e7"}, {9, "e9"}, {0, "... and 2 more errors"}};
    EXPECT_EQ(both(many), (Texts{"warning the bank is not UTF-8", "error line 1: e1", "warning line 2: w2",
                                 "error line 7: e7", "warning line 7: w7", "error line 9: e9",
                                 "error ... and 2 more errors", "warning ... and 3 more warnings"}));
}

TEST(BankFormats, QuestionCountsAreWorded) {
    EXPECT_EQ(QuestionCount(0), "0 questions");
    EXPECT_EQ(QuestionCount(1), "1 question");
    EXPECT_EQ(QuestionCount(2), "2 questions");
}

TEST(BankFormats, MessagesNameTheirLine) {
    EXPECT_EQ(DescribeMessage({12, "skipped: why"}), "line 12: skipped: why");
    EXPECT_EQ(DescribeMessage({0, "question 3: left out"}), "question 3: left out");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(BankImport, PastedAndLooselyWrittenBanksReadAsMeant) {
    // A no-break space (pasted from a word processor) is a blank: it ends a question as an
    // empty line does and is trimmed from texts.
    const ImportResult gift = ImportGift("Sun a star? {T}\xC2\xA0\n\xC2\xA0\nMoon a planet?\xC2\xA0{F}\n");
    EXPECT_EQ(Show(gift.questions), (Texts{Show(TrueFalse("Sun a star?", true)), Show(TrueFalse("Moon a planet?", false))}));
    EXPECT_TRUE(gift.warnings.empty()) << Described(gift.warnings).front();

    // After a faulty Aiken question, a question that follows without a blank line is read,
    // and "ANSWER: B." names B.
    const ImportResult aiken = ImportAiken("Q1\nA) a\nA) b\nQ2\nA) x\nB) y\nANSWER: B.\n");
    EXPECT_EQ(Described(aiken.errors), (Texts{"line 3: choice A is out of order, B was expected"}));
    EXPECT_EQ(Show(aiken.questions), (Texts{Show(Multiple("Q2", {"x", "y"}, 1))}));
    EXPECT_EQ(aiken.questionLines, (std::vector<long>{4}));
}

TEST(BankImport, ACutTextEndsInNoLineBreak) {
    // The "\n" escape becomes a line break at character 500, the cut point. The trailing line
    // break is dropped, leaving 499 'x'.
    const std::string question = std::string(499, 'x') + "\\n" + std::string(20, 'y');
    const ImportResult r = ImportGift(question + " {T}\n", {false, true});
    ASSERT_EQ(r.questions.size(), 1u);
    EXPECT_EQ(r.questions[0].question, std::string(499, 'x'));
}

TEST(BankImport, AHostileBankGivesBoundedMessages) {
    // Every line a character a test cannot hold: the first thousand warnings, then a count.
    std::string bank;
    // 1500 lines each give one "?" warning.
    for (int i = 0; i < 1500; ++i) bank += "// \x07\n";
    const ImportResult many = ImportGift(bank);
    // 1000 warnings are kept, plus one count saying 500 more.
    ASSERT_EQ(many.warnings.size(), 1001u);
    EXPECT_EQ(DescribeMessage(many.warnings.back()), "... and 500 more warnings");

    // A bank of more lines than any test takes is refused before its lines are read.
    const ImportResult huge = ImportAiken(std::string(1000000, '\n'));
    EXPECT_TRUE(huge.questions.empty());
    ASSERT_EQ(huge.errors.size(), 1u);
    EXPECT_EQ(DescribeMessage(huge.errors[0]),
              "the bank has more than 1000000 lines, more than any test takes: split it into smaller banks");
}

TEST(BankExport, CountsTheQuestionsWritten) {
    // Starts at 99, so the checks show the count was overwritten. The warnings pointer may be
    // null.
    std::size_t written = 99;
    // The typed answer holding "->" is left out, so one question is counted.
    ExportGift({Multiple("Fine?", {"a", "b"}, 0), Typed("Arrow?", "a -> b")}, nullptr, &written);
    EXPECT_EQ(written, 1u);
    // The typed question cannot be written in Aiken, so again one question is counted.
    ExportAiken({Multiple("Fine?", {"a", "b"}, 0), Typed("Typed?", "t")}, nullptr, &written);
    EXPECT_EQ(written, 1u);
}

}  // namespace
}  // namespace quorvel
