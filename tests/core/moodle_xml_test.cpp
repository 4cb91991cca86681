// Moodle XML banks: what is read, what is skipped and why, HTML as text, the lines
// messages name, hostile and malformed files, what is written, and the round trip.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bank_questions.h"
#include "interchange.h"

namespace quorvel {
namespace {

using namespace testing;

// A bank of the given <question> elements, the first on line 3.
std::string Bank(const std::string& questions) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n";
}

// The text is spliced in unescaped, so callers may pass CDATA sections, entity references or
// nested markup; the default format "html" makes the importer read the text as HTML rather than as
// plain text.
std::string Answer(const std::string& fraction, const std::string& text, const std::string& format = "html") {
    return "<answer fraction=\"" + fraction + "\" format=\"" + format + "\"><text>" + text + "</text></answer>";
}

// std::to_string gives plain integers such as "0" and "100", so a choice has full credit only when
// given 100; decimal fractions go through Answer directly.
std::string Choice(const std::string& text, int fraction = 0) { return Answer(std::to_string(fraction), text); }

std::string Question(const std::string& type, const std::string& text, const std::string& rest,
                     const std::string& feedback = "") {
    // Every question gets name, questiontext and generalfeedback before the type-specific rest,
    // and ends in a newline so the next question starts on the next line; a question text holding
    // newlines pushes later questions further down, which the line test relies on.
    return "<question type=\"" + type + "\"><name><text>n</text></name>" +
           "<questiontext format=\"html\"><text>" + text + "</text></questiontext>" +
           "<generalfeedback format=\"html\"><text>" + feedback + "</text></generalfeedback>" + rest +
           "</question>\n";
}

std::string TrueFalseAnswers(bool isTrue) {
    // The answers are the words "true" and "false" in moodle_auto_format, listed in that order,
    // and exactly one carries fraction 100: the first when isTrue, else the second.
    return Answer(isTrue ? "100" : "0", "true", "moodle_auto_format") +
           Answer(isTrue ? "0" : "100", "false", "moodle_auto_format");
}

// ---- What is read ------------------------------------------------------------------

TEST(MoodleXmlImport, ReadsEachKindATestHolds) {
    // One import case: the snippet of a single question, the one QuestionValues it must read as,
    // and the exact warnings, in order.
    struct Case {
        const char* name;
        std::string question;
        QuestionValues expected;
        Texts warnings;
    };
    // Right answers are given by position from zero, so Jupiter, second of three, is 1 and e,
    // fifth, is 4; "100.0000000" still counts as full credit. Where markup or an image is dropped,
    // the text keeps only what would be shown, trimmed, while the bare marker word without an
    // image stays and warns nothing.
    const Case cases[] = {
        {"multiple choice with explanation",
         Question("multichoice", "Largest planet?",
                  "<single>true</single>" + Choice("Mars") + Choice("Jupiter", 100) + Choice("Venus"),
                  "Jupiter, by far."),
         Multiple("Largest planet?", {"Mars", "Jupiter", "Venus"}, 1, "Jupiter, by far."), {}},
        {"five choices, fraction written with decimals",
         Question("multichoice", "Pick e",
                  Choice("a") + Choice("b") + Choice("c") + Choice("d") + Answer("100.0000000", "e")),
         Multiple("Pick e", {"a", "b", "c", "d", "e"}, 4), {}},
        {"true", Question("truefalse", "The Sun is a star.", TrueFalseAnswers(true)),
         TrueFalse("The Sun is a star.", true), {}},
        {"false, answers in any order and case",
         Question("truefalse", "The Moon glows.",
                  Answer("100", "False", "moodle_auto_format") + Answer("0", "TRUE", "moodle_auto_format"),
                  "It reflects."),
         TrueFalse("The Moon glows.", false, "It reflects."), {}},
        {"short answer", Question("shortanswer", "Our galaxy?", "<usecase>0</usecase>" +
                                                                    Answer("100", "Milky Way", "moodle_auto_format")),
         Typed("Our galaxy?", "Milky Way"), {}},
        {"short answer: an escaped star is a star",
         Question("shortanswer", "Multiply sign?", Answer("100", "a \\* b", "moodle_auto_format")),
         Typed("Multiply sign?", "a * b"), {}},
        {"short answer: the first full-credit answer, the others dropped",
         Question("shortanswer", "Red planet?",
                  Answer("50", "Ares", "moodle_auto_format") + Answer("100", "Mars", "moodle_auto_format") +
                      Answer("100", "mars", "moodle_auto_format")),
         Typed("Red planet?", "Mars"), {"line 3: its other answers were dropped, a test takes one typed answer"}},
        {"short answer compared by case",
         Question("shortanswer", "Symbol of iron?",
                  "<usecase>1</usecase>" + Answer("100", "Fe", "moodle_auto_format")),
         Typed("Symbol of iron?", "Fe"), {"line 3: a test compares typed answers ignoring letter case"}},
        {"partial credit counts as wrong",
         Question("multichoice", "Gas giant?", Choice("Jupiter", 100) + Answer("50", "Uranus") + Choice("Mars")),
         Multiple("Gas giant?", {"Jupiter", "Uranus", "Mars"}, 0),
         {"line 3: partial credit is not kept: answers given only some of the credit count as wrong"}},
        {"feedback on answers dropped",
         Question("multichoice", "Red?",
                  "<answer fraction=\"100\"><text>Mars</text><feedback><text>Yes!</text></feedback></answer>" +
                      Choice("Venus")),
         Multiple("Red?", {"Mars", "Venus"}, 0),
         {"line 3: the feedback on single answers was dropped, a test holds one explanation per question"}},
        {"an image in the text",
         Question("truefalse", "<![CDATA[<p>This is Saturn: <img src=\"@@PLUGINFILE@@/saturn.png\"></p>]]>",
                  TrueFalseAnswers(true)),
         TrueFalse("This is Saturn:", true),
         {"line 3: its embedded files (images) are not kept, a test holds text only"}},
        {"an image from elsewhere",
         Question("truefalse", "<![CDATA[Saturn<img src=\"https://example.org/s.png\">]]>", TrueFalseAnswers(true)),
         TrueFalse("Saturn", true), {"line 3: its embedded files (images) are not kept, a test holds text only"}},
        {"a link to a file of the bank",
         Question("truefalse", "<![CDATA[<a href=\"@@PLUGINFILE@@/map.pdf\">Map</a> true?]]>",
                  TrueFalseAnswers(true)),
         TrueFalse("Map true?", true), {"line 3: its embedded files (images) are not kept, a test holds text only"}},
        {"the file marker as text is text", Question("truefalse", "Is @@PLUGINFILE@@ odd?", TrueFalseAnswers(true)),
         TrueFalse("Is @@PLUGINFILE@@ odd?", true), {}},
        {"an embedded file",
         "<question type=\"truefalse\"><questiontext format=\"html\"><text>Ring?</text>"
         "<file name=\"a.png\" path=\"/\" encoding=\"base64\">iVBORw0KGgo=</file></questiontext>" +
             TrueFalseAnswers(true) + "</question>\n",
         TrueFalse("Ring?", true), {"line 3: its embedded files (images) are not kept, a test holds text only"}},
        {"a character a test cannot hold",
         Question("truefalse", "Pi is \xCF\x80.", TrueFalseAnswers(true)), TrueFalse("Pi is ?.", true),
         {"line 3: a character a test cannot hold became \"?\""}},
        {"combining accent composed", Question("truefalse", "Cafe\xCC\x81?", TrueFalseAnswers(true)),
         TrueFalse("Caf\xE9?", true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportMoodleXml(Bank(c.question));
        // Both sides go through Show, so a failure prints readable question texts rather than
        // structs.
        EXPECT_EQ(Show(r.questions), Texts{Show(c.expected)});
        // questionLines runs parallel to questions: one entry, the line where the kept question's
        // element starts.
        EXPECT_EQ(r.questionLines, std::vector<long>{3});
        EXPECT_EQ(Described(r.warnings), c.warnings);
        // Streamed messages are built only when the expectation fails, so front() is reached only
        // when at least one error is present.
        EXPECT_TRUE(r.errors.empty()) << Described(r.errors).front();
    }
}

TEST(MoodleXmlImport, SkipsWhatATestCannotHoldSayingWhy) {
    struct Case {
        const char* name;
        std::string question;
        std::string warning;  // empty: skipped silently
    };
    const Case cases[] = {
        {"category", "<question type=\"category\"><category><text>$course$/Science</text></category></question>\n",
         ""},
        {"description", Question("description", "Read the text below.", ""), ""},
        {"essay", Question("essay", "Describe Mars.", ""),
         "line 3: skipped: a test cannot hold questions of type \"essay\""},
        {"matching", Question("matching", "Match.", ""),
         "line 3: skipped: a test cannot hold questions of type \"matching\""},
        {"no type", "<question><questiontext><text>What?</text></questiontext></question>\n",
         "line 3: skipped: the question has no type"},
        {"several right", Question("multichoice", "Planets?", "<single>false</single>" + Choice("Mars", 50)),
         "line 3: skipped: several answers may be right (<single>false</single>), a test's multiple choice has one "
         "right answer"},
        {"six answers",
         Question("multichoice", "Pick",
                  Choice("a", 100) + Choice("b") + Choice("c") + Choice("d") + Choice("e") + Choice("f")),
         "line 3: skipped: it has 6 answers, a test holds at most five"},
        {"one answer", Question("multichoice", "Pick", Choice("a", 100)),
         "line 3: skipped: it has fewer than two answers, a test needs at least two"},
        {"no full credit", Question("multichoice", "Pick", Answer("50", "a") + Answer("50", "b")),
         "line 3: skipped: no answer has full credit (fraction 100)"},
        {"two with full credit", Question("multichoice", "Pick", Choice("a", 100) + Choice("b", 100)),
         "line 3: skipped: several answers have full credit, a test takes one right answer"},
        {"an empty answer", Question("multichoice", "Pick", Choice("a", 100) + Choice("<![CDATA[<p> </p>]]>")),
         "line 3: skipped: answer 2 has no text"},
        {"the same choice twice", Question("multichoice", "Pick", Choice("a", 100) + Choice("<![CDATA[<b>a</b>]]>")),
         "line 3: skipped: choices 1 and 2 are the same, a test cannot tell them apart"},
        {"true/false with other words",
         Question("truefalse", "Yes?", Answer("100", "yes", "plain_text") + Answer("0", "no", "plain_text")),
         "line 3: skipped: its answers are not \"true\" and \"false\""},
        {"true/false without a right answer",
         Question("truefalse", "Yes?", Answer("0", "true", "plain_text") + Answer("0", "false", "plain_text")),
         "line 3: skipped: neither answer has full credit (fraction 100)"},
        {"short answer with a wildcard",
         Question("shortanswer", "Planet?", Answer("100", "*ars", "moodle_auto_format")),
         "line 3: skipped: its answer holds the wildcard \"*\", which a test cannot hold (\"\\*\" is a literal "
         "star)"},
        {"short answer without full credit",
         Question("shortanswer", "Planet?", Answer("90", "Mars", "moodle_auto_format")),
         "line 3: skipped: no answer has full credit (fraction 100)"},
        {"no question text", Question("truefalse", "<![CDATA[<p><br></p>]]>", TrueFalseAnswers(true)),
         "line 3: skipped: the question has no text"},
        {"a choice too long for its field",
         Question("multichoice", "Pick", Choice(std::string(300, 'a'), 100) + Choice("b")),
         "line 3: skipped: choice 1 is 300 characters, a test holds 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportMoodleXml(Bank(c.question));
        // The message stream, and so front(), runs only when a question was wrongly kept.
        EXPECT_TRUE(r.questions.empty()) << Show(r.questions).front();
        // An empty expected warning stands for no warning at all, not for one empty message.
        EXPECT_EQ(Described(r.warnings), c.warning.empty() ? Texts{} : Texts{c.warning});
        EXPECT_TRUE(r.errors.empty());
    }
}

TEST(MoodleXmlImport, FitsTextsAsTheOptionsSay) {
    // 198 characters sit under the plain limit of 200, so with default options the question is
    // kept.
    const std::string bank = Bank(Question("multichoice", "Pick", Choice(std::string(198, 'a'), 100) + Choice("b")));
    EXPECT_EQ(ImportMoodleXml(bank).questions.size(), 1u);
    ImportOptions encrypted;
    encrypted.encrypt = true;
    // Encryption lowers the limit to 197, one below this choice, so the same bank now skips the
    // question.
    EXPECT_EQ(Described(ImportMoodleXml(bank, encrypted).warnings),
              Texts{"line 3: skipped: choice 1 is 198 characters, an encrypted test holds 197"});
    // cut is added to the same options, so encrypt stays on; with it the over-long choice is
    // shortened to the encrypted limit instead of the question being skipped.
    encrypted.cut = true;
    const ImportResult cut = ImportMoodleXml(bank, encrypted);
    ASSERT_EQ(cut.questions.size(), 1u);
    // 198 characters cut to 197: only the last one is lost.
    EXPECT_EQ(cut.questions[0].choices[0], std::string(197, 'a'));
}

// ---- HTML as text ------------------------------------------------------------------

TEST(MoodleXmlImport, ShowsHtmlAsABrowserShowsItsText) {
    struct Case {
        const char* name;
        std::string xmlText;  // the content of <text>, as XML
        std::string expected;
    };
    // Block elements (p, br, li, div) give line breaks, inline tags vanish, white space folds to
    // one space, XML and HTML references decode to Windows-1252 bytes, and an unknown reference, a
    // lone ampersand or a lone < stays as text.
    const Case cases[] = {
        {"paragraphs in CDATA", "<![CDATA[<p>First.</p>\n<p>Second.</p>]]>", "First.\nSecond."},
        {"escaped HTML", "&lt;p&gt;One&lt;br&gt;two&lt;/p&gt;", "One\ntwo"},
        {"a break twice is an empty line", "<![CDATA[a<br><br/>b]]>", "a\n\nb"},
        {"an empty paragraph with a break", "<![CDATA[<p>a</p><p><br></p><p>b</p>]]>", "a\n\nb"},
        {"list items on their own lines", "<![CDATA[Planets:<ul><li>Mars</li><li>Venus</li></ul>]]>",
         "Planets:\nMars\nVenus"},
        {"divisions", "<![CDATA[<div>a</div><div>b</div>]]>", "a\nb"},
        {"inline tags dropped", "<![CDATA[<b>Bold</b> and <span style=\"x\">plain</span>]]>", "Bold and plain"},
        {"white space folded", "<![CDATA[  a \n\t b  <br>  c  ]]>", "a b\nc"},
        {"comments and scripts dropped", "<![CDATA[a<!-- note -->b<script>x<y</script>c]]>", "abc"},
        {"a lone < stays", "<![CDATA[1 < 2]]>", "1 < 2"},
        {"XML entities", "&lt;b&gt;&amp;lt;x&amp;gt; &amp;amp; &amp;quot;q&amp;quot; &amp;apos;", "<x> & \"q\" '"},
        {"numeric references", "&amp;#233; &amp;#xE9; &amp;#X20AC; &#233;", "\xE9 \xE9 \x80 \xE9"},
        {"named references", "<![CDATA[&eacute;&nbsp;&ndash;&rsquo;&euro;&Uuml;&hellip;&copy;]]>",
         "\xE9\xA0\x96\x92\x80\xDC\x85\xA9"},
        {"an unknown reference stays", "<![CDATA[&bogus; & AT&T]]>", "&bogus; & AT&T"},
        {"nbsp is kept inside, trimmed at the ends", "<![CDATA[&nbsp;a&nbsp;&nbsp;b&nbsp;]]>", "a\xA0\xA0" "b"},
        {"mixed CDATA and text", "a <![CDATA[<i>b</i>]]> c", "a b c"},
    };
    // Each text becomes a true/false question's text, so the answers never vary and only the HTML
    // reading is tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportMoodleXml(Bank(Question("truefalse", c.xmlText, TrueFalseAnswers(true))));
        ASSERT_EQ(r.questions.size(), 1u) << Described(r.warnings).front();
        EXPECT_EQ(r.questions[0].question, c.expected);
        // None of these readings is reported: dropping tags, scripts, comments and unknown
        // references stays silent.
        EXPECT_TRUE(r.warnings.empty()) << Described(r.warnings).front();
    }
}

// White space, references and converted characters are read alike wherever they stand
// in a long text: at its start and end, and at every place among the bytes looked at
// sixteen or eight at a time.
TEST(MoodleXmlImport, ReadsWhatItFindsAtEveryPlaceOfALongText) {
    // 46 bytes are two 16-byte blocks plus 14 and five 8-byte blocks plus 6, so inserting at each
    // position 0 to 46 puts the text at every offset inside a block, across block edges and in the
    // tail.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";  // 46 bytes
    struct Case {
        const char* name;
        std::string xml;    // put into the letters, as XML
        std::string shown;  // what stands there in the question, between letters
    };
    // Runs and mixes of white space fold to one space, and a break absorbs the spaces around it,
    // wherever they are inserted.
    const Case cases[] = {
        {"a space", " ", " "},
        {"two spaces", "  ", " "},
        {"a tab", "\t", " "},
        {"a line feed", "\n", " "},
        {"a space and a line feed", " \n", " "},
        {"a line feed and a space", "\n ", " "},
        {"a break", "&lt;br&gt;", "\n"},
        {"a break between spaces", " &lt;br&gt; ", "\n"},
        {"a reference", "&amp;amp;", "&"},
        {"an ampersand alone", "&amp;", "&"},
        {"a lone <", "&lt;=", "<="},
        {"an accent", "\u00E9", "\xE9"},
        {"a character Windows-1252 lacks", "\u0100", "?"},
    };
    for (const Case& c : cases) {
        // The bound is inclusive, giving 47 placements, the last appending after every letter.
        for (std::size_t at = 0; at <= letters.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            const std::string xmlText = letters.substr(0, at) + c.xml + letters.substr(at);
            std::string expected = letters.substr(0, at) + c.shown + letters.substr(at);
            // Blanks and line breaks at the ends are dropped.
            if ((at == 0 || at == letters.size()) && (c.shown == " " || c.shown == "\n")) expected = letters;
            const ImportResult r = ImportMoodleXml(Bank(Question("truefalse", xmlText, TrueFalseAnswers(true))));
            ASSERT_EQ(r.questions.size(), 1u);
            EXPECT_EQ(r.questions[0].question, expected);
            // Only the character Windows-1252 lacks warns, and once; a reference XML decodes into
            // a tag, an ampersand or a < is read silently.
            EXPECT_EQ(r.warnings.size(), c.shown == "?" ? 1u : 0u);
        }
    }
}

TEST(MoodleXmlImport, KeepsPlainTextAsItStands) {
    // Format plain_text: XML decodes each reference once, so &lt;b&gt; becomes <b> and
    // &amp;eacute; stays the text &eacute;; unlike HTML, inner runs of spaces, the newline and the
    // tab are kept and only the blanks at both ends go.
    const std::string question =
        "<question type=\"truefalse\"><questiontext format=\"plain_text\"><text>  a &lt;b&gt;  &amp;eacute;\n"
        "\tc  </text></questiontext>" +
        TrueFalseAnswers(false) + "</question>\n";
    const ImportResult r = ImportMoodleXml(Bank(question));
    ASSERT_EQ(r.questions.size(), 1u);
    // The two leading and two trailing spaces are trimmed, while "b>  &eacute;" keeps its double
    // space.
    EXPECT_EQ(r.questions[0].question, "a <b>  &eacute;\n\tc");
}

// Each text is read as file text (Windows-1252) however its characters come: as UTF-8,
// by reference, after a run of ASCII or at its start; a character Windows-1252 lacks or
// a control character becomes "?" with a warning, a letter and a combining accent
// become the composed letter, and white space made by a reference is white space like
// any other.
TEST(MoodleXmlImport, ReadsEachCharacterAsFileText) {
    struct Case {
        const char* name;
        std::string xmlText;  // the content of <text>, as XML
        std::string html;     // read as HTML (a question)
        std::string plain;    // read as plain text (a typed answer)
        bool replaced;        // a character became "?"
    };
    // Each row gives one XML text and its two readings: HTML decodes a second level of references,
    // plain text keeps them as written, so &amp;#9; is a tab in the question but the text &#9; in
    // the answer. The accent after a reference composes only in HTML, where the reference first
    // becomes a letter.
    const Case cases[] = {
        {"letters Windows-1252 holds", "caf\u00E9 \u20AC5 \u201Cq\u201D", "caf\xE9 \x80" "5 \x93q\x94",
         "caf\xE9 \x80" "5 \x93q\x94", false},
        {"one amid a long run of ASCII", "abcdefghijklmno\u00E9pqrstuvwxyz0123456789",
         "abcdefghijklmno\xE9pqrstuvwxyz0123456789", "abcdefghijklmno\xE9pqrstuvwxyz0123456789", false},
        {"letters Windows-1252 lacks", "\u0100 and \u4E2D and \U0001F600", "? and ? and ?", "? and ? and ?", true},
        {"a question mark of its own", "Why? Because.", "Why? Because.", "Why? Because.", false},
        {"a letter and a combining accent", "cafe\u0301!", "caf\xE9!", "caf\xE9!", false},
        {"a combining accent no letter takes", "x\u0301y", "x?y", "x?y", true},
        {"a combining accent after a reference", "&amp;eacute;e&amp;#x301;", "\xE9\xE9", "&eacute;e&#x301;", false},
        {"control characters by reference", "a&amp;#1;b&amp;#x7F;c&amp;#x81;d", "a?b?c?d", "a&#1;b&#x7F;c&#x81;d",
         true},
        {"a tab by reference", "a&amp;#9;b", "a\tb", "a&#9;b", false},
        {"line feeds by reference", "a&amp;#10;b&amp;#10;", "a\nb", "a&#10;b&#10;", false},
        {"spaces by reference before a break", "<![CDATA[a&#32;&#32;<br>b]]>", "a\nb", "a&#32;&#32;<br>b", false},
        {"no-break spaces at the ends", "\u00A0a\u00A0b\u00A0", "a\xA0" "b", "a\xA0" "b", false},
        {"characters that are not XML's white space", "a\u0085b", "a?b", "a?b", true},
        {"an ampersand and a lone <", "<![CDATA[R&D < 5 &amp; more]]>", "R&D < 5 & more", "R&D < 5 &amp; more",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The question text is HTML and the one full-credit answer plain_text, both from the same
        // XML, so one short-answer question checks both readings at once.
        const std::string typed = "<question type=\"shortanswer\"><questiontext format=\"html\"><text>" +
                                  c.xmlText + "</text></questiontext>" + Answer("100", c.xmlText, "plain_text") +
                                  "</question>\n";
        const ImportResult r = ImportMoodleXml(Bank(typed));
        ASSERT_EQ(r.questions.size(), 1u) << Described(r.warnings).front();
        EXPECT_EQ(r.questions[0].question, c.html);
        // For a typed question the single right answer is held as its first choice.
        EXPECT_EQ(r.questions[0].choices[0], c.plain);
        // Several replacements, as in "? and ? and ?", still give a single warning for the
        // question.
        EXPECT_EQ(Described(r.warnings),
                  c.replaced ? Texts{"line 3: a character a test cannot hold became \"?\""} : Texts{});
    }
}

// ---- Lines, whole files ------------------------------------------------------------

TEST(MoodleXmlImport, MessagesNameTheLineOfTheirQuestion) {
    // Starts with a UTF-8 byte-order mark and uses CR LF line ends. Lines: declaration 1, <quiz>
    // 2, comment 3, category 4 to 6, blank 7, essay from 8 (type on 9, CDATA over 10 and 11),
    // true/false 12, numerical 13 whose text holds three newlines, so the last true/false lands on
    // 17.
    const std::string bank = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quiz>\r\n"
                             "<!-- line 3 -->\r\n"
                             "<question type=\"category\">\r\n<category><text>top</text></category>\r\n"
                             "</question>\r\n\r\n"
                             "  <question\r\n type=\"essay\">\r\n<questiontext><text><![CDATA[<p>a\r\nb</p>]]>"
                             "</text></questiontext></question>\r\n" +
                             Question("truefalse", "Star?", TrueFalseAnswers(true)) +
                             Question("numerical", "Two?\n\n\n", "") +
                             Question("truefalse", "Pi \xCF\x80?", TrueFalseAnswers(true)) + "</quiz>\r\n";
    const ImportResult r = ImportMoodleXml(bank);
    // Only kept questions get a line; the silent category and the two skipped questions have none.
    EXPECT_EQ(r.questionLines, (std::vector<long>{12, 17}));
    EXPECT_EQ(Described(r.warnings), (Texts{"line 8: skipped: a test cannot hold questions of type \"essay\"",
                                            "line 13: skipped: a test cannot hold questions of type \"numerical\"",
                                            "line 17: a character a test cannot hold became \"?\""}));
    EXPECT_TRUE(r.errors.empty());
}

TEST(MoodleXmlImport, RefusesWholeFilesItCannotRead) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // Parser failures give the line where the parser stopped and its own description of the fault;
    // input of two newlines reports its last line, 2. The refused encoding is shown in lower case.
    const Case cases[] = {
        {"an element not closed", "<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"truefalse\">\n</quiz>\n",
         "line 4: the XML is malformed: Start-end tags mismatch"},
        {"no element", "\n\n", "line 2: the XML is malformed: No document element found"},
        {"an attribute not closed", "<quiz>\n\n<question type=\"truefalse>\n</question></quiz>",
         "line 3: the XML is malformed: Error parsing element attribute"},
        {"another root", "<?xml version=\"1.0\"?>\n\n<html><body/></html>",
         "line 3: the file is not a Moodle XML bank: its outer element is <html>, not <quiz>"},
        {"an encoding not read", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><quiz/>",
         "the bank's encoding \"shift_jis\" is not read: save it as UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportMoodleXml(c.bytes);
        // A whole-file failure yields no questions and exactly one error message.
        EXPECT_TRUE(r.questions.empty());
        EXPECT_EQ(Described(r.errors), Texts{c.error});
    }
}

TEST(MoodleXmlImport, RefusesABankOver64Megabytes) {
    std::string bytes = Bank("");
    // 64u << 20 is 67,108,864; the well-formed bank is padded with trailing spaces to one byte
    // more, so only its size can cause the refusal.
    bytes.resize((64u << 20) + 1, ' ');
    const ImportResult r = ImportMoodleXml(bytes);
    EXPECT_EQ(Described(r.errors),
              Texts{"the bank is larger than 64 MB, more than any test takes: split it into smaller banks"});
}

TEST(MoodleXmlImport, RefusesABankOfMoreThanAMillionQuestions) {
    std::string bytes = "<quiz>";
    // The inclusive bound writes 1,000,001 empty questions, one over the limit.
    for (int i = 0; i <= 1000000; ++i) bytes += "<question/>";
    bytes += "</quiz>";
    const ImportResult r = ImportMoodleXml(bytes);
    // A typeless question otherwise warns on its own, so no warnings means the count refuses the
    // bank before any question is read.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(Described(r.errors), Texts{"the bank has more than 1000000 questions, more than any test takes: "
                                         "split it into smaller banks"});
}

TEST(MoodleXmlImport, ReadsTheEncodingsItNames) {
    const std::string question = Question("truefalse", "Caf\xC3\xA9 \xE2\x82\xAC?", TrueFalseAnswers(true));
    const std::string expected = "Caf\xE9 \x80?";
    // The byte-order marks come first: FF FE marks little endian, FE FF big endian.
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    const std::u16string units = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><quiz>"
                                 u"<question type=\"truefalse\"><questiontext><text>Caf\u00E9 \u20AC?</text>"
                                 u"</questiontext><answer fraction=\"100\"><text>true</text></answer>"
                                 u"<answer fraction=\"0\"><text>false</text></answer></question></quiz>";
    // Every character here lies in the basic plane, one UTF-16 unit each, so each unit is split
    // into two bytes, low first for little endian and high first for big endian.
    for (char16_t u : units) {
        utf16le += static_cast<char>(u & 0xFF);
        utf16le += static_cast<char>(u >> 8);
        utf16be += static_cast<char>(u >> 8);
        utf16be += static_cast<char>(u & 0xFF);
    }
    struct Case {
        const char* name;
        std::string bytes;
        Texts warnings;
    };
    // Every case must yield the same Windows-1252 question text; only invalid UTF-8 under a UTF-8
    // declaration warns, saying the file was read as Windows-1252 instead.
    const Case cases[] = {
        {"UTF-8", Bank(question), {}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Bank(question), {}},
        {"UTF-16 little endian", utf16le, {}},
        {"UTF-16 big endian", utf16be, {}},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<quiz>\n" +
                           Question("truefalse", "Caf\xE9 \x80?", TrueFalseAnswers(true)) + "</quiz>", {}},
        {"Windows-1252 declared UTF-8",
         Bank(Question("truefalse", "Caf\xE9 \x80?", TrueFalseAnswers(true))),
         {"the bank is not UTF-8: read as Windows-1252 (Western European) text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult r = ImportMoodleXml(c.bytes);
        // The error text is fetched only when the assertion fails and an error exists.
        ASSERT_EQ(r.questions.size(), 1u) << (r.errors.empty() ? "" : Described(r.errors).front());
        EXPECT_EQ(r.questions[0].question, expected);
        EXPECT_EQ(Described(r.warnings), c.warnings);
    }
}

// A DOCTYPE's entities are neither expanded nor fetched: the text keeps the reference,
// and a bank of nested entities reads in a moment and small.
TEST(MoodleXmlImport, ExpandsNoEntityADoctypeDeclares) {
    std::string laughs = "<!DOCTYPE quiz [\n<!ENTITY lol \"lol\">\n";
    // lol1 to lol9 each hold ten references to the one before, so &lol9; would expand to ten to
    // the ninth copies of "lol", about three gigabytes.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n";
    struct Case {
        const char* name;
        std::string doctype;
        std::string reference;
    };
    // The text is plain_text and holds just the reference, so an expanded or fetched entity would
    // change it.
    const Case cases[] = {
        {"billion laughs", laughs, "&lol9;"},
        {"external entity", "<!DOCTYPE quiz [ <!ENTITY secret SYSTEM \"file:///etc/passwd\"> ]>\n", "&secret;"},
        {"external entity over the network",
         "<!DOCTYPE quiz [ <!ENTITY remote SYSTEM \"http://127.0.0.1:9/x\"> ]>\n", "&remote;"},
        {"external DTD", "<!DOCTYPE quiz SYSTEM \"http://127.0.0.1:9/quiz.dtd\">\n", "&amp;x;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bank = "<?xml version=\"1.0\"?>\n" + c.doctype + "<quiz>\n" +
                                 "<question type=\"truefalse\"><questiontext format=\"plain_text\"><text>" +
                                 c.reference + "</text></questiontext>" + TrueFalseAnswers(true) +
                                 "</question>\n</quiz>\n";
        const ImportResult r = ImportMoodleXml(bank);
        // The bank still reads as one question with no error despite its DOCTYPE.
        ASSERT_EQ(r.questions.size(), 1u) << (r.errors.empty() ? "" : Described(r.errors).front());
        // The text keeps the reference as written; the external-DTD case writes &amp;x;, which XML
        // decodes once to the text &x;.
        EXPECT_EQ(r.questions[0].question, c.reference == "&amp;x;" ? "&x;" : c.reference);
        EXPECT_TRUE(r.errors.empty());
    }
}

// ---- Writing -----------------------------------------------------------------------

TEST(MoodleXmlExport, WritesWhatThePlatformReads) {
    std::vector<QuestionValues> questions = {
        Multiple("What is the capital of France, the country west of Germany?", {"Paris", "Lyon", "Nice"}, 0,
                 "Paris <since> 508"),
        TrueFalse("Mars is red.\nIt is rusty.", false),
        Typed("Product?", "2*3", "Six"),
    };
    // Only the first question gets an explicit number; the second's name below starts with 2, its
    // place in the list.
    questions[0].number = 3;
    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    // The writer reports through the pointers how many questions it wrote and why any were left
    // out.
    const std::string xml = ExportMoodleXml(questions, &warnings, &written);
    EXPECT_EQ(written, 3u);
    EXPECT_TRUE(warnings.empty());
    // rfind from position 0 matches only at the start, so this checks the XML begins with the
    // UTF-8 declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(xml.data(), xml.size()));
    const pugi::xml_node quiz = document.child("quiz");
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node q : quiz.children("question")) nodes.push_back(q);
    ASSERT_EQ(nodes.size(), 3u);
    // Reads the <text> child of an element, with its XML escaping already undone by pugixml.
    const auto text = [](pugi::xml_node holder) { return std::string(holder.child("text").child_value()); };

    const pugi::xml_node mc = nodes[0];
    EXPECT_STREQ(mc.attribute("type").value(), "multichoice");
    // The name is the number, a space and the question's first words, cut at a word and ended with
    // a single marker character.
    EXPECT_EQ(text(mc.child("name")), "3 What is the capital of France, the\xE2\x80\xA6");
    EXPECT_STREQ(mc.child("questiontext").attribute("format").value(), "html");
    // child_value has already undone the XML escaping, so what remains is the HTML escaping of
    // "<since>": the feedback is written as HTML, not as literal markup.
    EXPECT_EQ(text(mc.child("generalfeedback")), "Paris &lt;since&gt; 508");
    EXPECT_STREQ(mc.child_value("defaultgrade"), "1");
    // name() of a missing child is empty, so this only checks that a <penalty> element exists,
    // whatever its value.
    EXPECT_STREQ(mc.child("penalty").name(), "penalty");
    EXPECT_STREQ(mc.child_value("hidden"), "0");
    EXPECT_STREQ(mc.child_value("single"), "true");
    EXPECT_STREQ(mc.child_value("shuffleanswers"), "1");
    EXPECT_STREQ(mc.child_value("answernumbering"), "abc");
    Texts answers;
    for (pugi::xml_node a : mc.children("answer"))
        answers.push_back(std::string(a.attribute("fraction").value()) + " " + a.attribute("format").value() + " " +
                          text(a));
    // Choices keep their order, the right one carrying 100 and the others 0, all as HTML.
    EXPECT_EQ(answers, (Texts{"100 html Paris", "0 html Lyon", "0 html Nice"}));
    EXPECT_NE(xml.find("Paris &amp;lt;since&amp;gt; 508"), std::string::npos);  // HTML within XML

    const pugi::xml_node tf = nodes[1];
    EXPECT_STREQ(tf.attribute("type").value(), "truefalse");
    // In the name the line break becomes a space; in the question text it becomes <br>.
    EXPECT_EQ(text(tf.child("name")), "2 Mars is red. It is rusty.");
    EXPECT_EQ(text(tf.child("questiontext")), "Mars is red.<br>It is rusty.");
    answers.clear();
    for (pugi::xml_node a : tf.children("answer"))
        answers.push_back(std::string(a.attribute("fraction").value()) + " " + a.attribute("format").value() + " " +
                          text(a));
    // A false statement puts 100 on the "false" answer, with "true" listed first.
    EXPECT_EQ(answers, (Texts{"0 moodle_auto_format true", "100 moodle_auto_format false"}));

    const pugi::xml_node sa = nodes[2];
    EXPECT_STREQ(sa.attribute("type").value(), "shortanswer");
    EXPECT_STREQ(sa.child_value("usecase"), "0");
    // A typed question is written with its one right answer and no other.
    ASSERT_EQ(std::distance(sa.children("answer").begin(), sa.children("answer").end()), 1);
    EXPECT_STREQ(sa.child("answer").attribute("fraction").value(), "100");
    EXPECT_STREQ(sa.child("answer").attribute("format").value(), "moodle_auto_format");
    // The star is written escaped with a backslash, since a bare star reads as a wildcard and is
    // skipped on import.
    EXPECT_EQ(text(sa.child("answer")), "2\\*3");
}

TEST(MoodleXmlExport, LeavesOutQuestionsNotWholeNamingThem) {
    // The first question's right index 3 points past its two choices, the third has only blanks as
    // text, and the fourth has an empty answer.
    std::vector<QuestionValues> questions = {Multiple("No right one", {"a", "b"}, 3), TrueFalse("Fine", true),
                                             Multiple("  ", {"a", "b"}, 0), Typed("Empty answer", "")};
    questions[0].number = 7;
    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    const std::string xml = ExportMoodleXml(questions, &warnings, &written);
    EXPECT_EQ(written, 1u);
    // The first is named by its set number 7, the others by their places 3 and 4; the valid second
    // question is the only one written.
    EXPECT_EQ(Described(warnings), (Texts{"question 7: left out: no filled choice is marked right",
                                          "question 3: left out: it has no text",
                                          "question 4: left out: it has no answer"}));
    // The output stays a bank the reader accepts, holding just that question.
    EXPECT_EQ(ImportMoodleXml(xml).questions.size(), 1u);
}

// ---- Round trip --------------------------------------------------------------------

TEST(MoodleXmlRoundTrip, ReadsBackWhatItWrote) {
    // Each text holds something the writer must escape or encode to read back byte for byte:
    // markup characters, Windows-1252 bytes, runs of spaces, tabs, line breaks inside choices,
    // text like entities or tags, no-break spaces, stars, trailing backslashes and the CDATA end
    // sequence. HTML reading folds white space, so those runs must be written to survive it.
    const std::vector<QuestionValues> questions = {
        Multiple("Is 1 < 2 && 3 > 2?", {"<yes>", "a & b", "\"quoted\" 'single'"}, 1, "Because <b> is not bold."),
        Multiple("Line one\nLine two\n\nafter an empty line", {"caf\xE9", "\x80 5", "na\xEFve", "\x93quoted\x94"}, 3,
                 "Cost:\n\x80 10 \x96 or so"),
        Multiple("Runs  of  spaces and\ttabs", {"two  spaces", "tab\there", "a\nb"}, 2, "end  \n  mid"),
        Multiple("Entities that are text: &eacute; &amp; &#233; <br>", {"&lt;", "&nbsp;", "<p>"}, 0),
        Multiple("Non-breaking\xA0space and \xA0\xA0two", {"x\xA0y", "z"}, 0),
        TrueFalse("Stars * shine?", true, "Yes * really"),
        TrueFalse("The answer is false.", false),
        Typed("Star?", "*", "A literal star"),
        Typed("Escaped?", "a\\*b\\", "Backslashes \\ stay"),
        Typed("Spaces inside?", "New  York"),
        Typed("@@PLUGINFILE@@ is just text here?", "CDATA ]]> end"),
    };
    std::vector<BankMessage> warnings;
    const std::string xml = ExportMoodleXml(questions, &warnings);
    EXPECT_TRUE(warnings.empty()) << Described(warnings).front();
    const ImportResult back = ImportMoodleXml(xml);
    // Every field is compared through Show and neither side may warn, so nothing may change on the
    // way out and back.
    EXPECT_EQ(Show(back.questions), Show(questions));
    EXPECT_TRUE(back.errors.empty()) << Described(back.errors).front();
    EXPECT_TRUE(back.warnings.empty()) << Described(back.warnings).front();
}

TEST(MoodleXmlRoundTrip, TidiesTextsAsPrepareDoesAndSaysSo) {
    std::vector<QuestionValues> questions = {
        Multiple("  Padded question  ", {" a ", "b\r\nc"}, 0, "\texplained\t"),
        TrueFalse("\nStarts with a line break\n", true),
    };
    std::vector<BankMessage> warnings;
    const std::string xml = ExportMoodleXml(questions, &warnings);
    // Warnings come one per kind of change per question, in question order; question 1 gets two,
    // for trimming and for the CR line end.
    EXPECT_EQ(Described(warnings), (Texts{"question 1: blanks at the start or end of its texts were dropped",
                                          "question 1: its CR line ends were written as line breaks",
                                          "question 2: line breaks at the start or end of its texts were dropped"}));
    const ImportResult back = ImportMoodleXml(xml);
    // Read back, the texts are as tidied, trimmed and with the CR LF reduced to a line feed, and
    // the reader adds no warnings of its own.
    EXPECT_EQ(Show(back.questions), (Texts{Show(Multiple("Padded question", {"a", "b\nc"}, 0, "explained")),
                                           Show(TrueFalse("Starts with a line break", true))}));
    EXPECT_TRUE(back.warnings.empty() && back.errors.empty());
}

// ---- The fixture -------------------------------------------------------------------

TEST(MoodleXmlFixture, SolarSystemBankReadsAsThePlatformWroteIt) {
    const std::string xml = ReadFixture("solar_system.xml");
    // Every check below depends on the fixture's text, so the test stops if it is empty.
    ASSERT_FALSE(xml.empty());
    const ImportResult r = ImportMoodleXml(xml);
    EXPECT_TRUE(r.errors.empty());
    // Builds "line N: " from LineOf's line for a snippet; the snippets include newlines and
    // indentation, so the fixture's layout must stay as written for these to match.
    const auto at = [&](const std::string& what) { return "line " + std::to_string(LineOf(xml, what)) + ": "; };
    // Three questions warn: the essay is skipped, the image question is kept without its image,
    // and the several-right multiple choice is skipped; the other five are kept.
    EXPECT_EQ(Described(r.warnings),
              (Texts{at("<question type=\"essay\">") + "skipped: a test cannot hold questions of type \"essay\"",
                     at("<question type=\"multichoice\">\n    <name>\n      <text>Saturn") +
                         "its embedded files (images) are not kept, a test holds text only",
                     at("<question type=\"multichoice\">\n    <name>\n      <text>Inner planets") +
                         "skipped: several answers may be right (<single>false</single>), a test's multiple "
                         "choice has one right answer"}));
    ASSERT_EQ(r.questions.size(), 5u);
    EXPECT_EQ(Show(r.questions[0]),
              Show(Multiple("Which planet is the largest in the solar system?", {"Jupiter", "Saturn", "Neptune", "Earth"},
                            0, "Jupiter is more than twice as massive as all the other planets put together.")));
    EXPECT_EQ(Show(r.questions[1]), Show(TrueFalse("The Sun is a star.", true, "It is a yellow dwarf.")));
    EXPECT_EQ(Show(r.questions[2]), Show(Typed("What is the name of our galaxy?", "Milky Way")));
    // The kept image question's two paragraphs become two lines.
    EXPECT_EQ(r.questions[3].question, "This planet has the brightest rings.\nWhich planet is it?");
    // No-break spaces survive inside the text and characters are held as Windows-1252 bytes, in
    // question and explanation alike.
    EXPECT_EQ(r.questions[4].question, "Light from the Sun takes about 8\xA0minutes to reach the Earth \x96 true?");
    EXPECT_EQ(r.questions[4].explanation, "About 150 million km\xA0\x96 at 300,000\xA0km/s.");
}

}  // namespace
}  // namespace quorvel
