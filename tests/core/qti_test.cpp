// QTI 1.2 and QTI 2.1 content packages: the zip's entries, the manifest, each question
// kind with its right answer, shuffling, the explanation as feedback, the order, texts
// with awkward characters, questions left out, identical bytes for the same time, and
// (QTI 2.1) every file checked by xmllint against the IMS schemas.
#include "interchange.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "bank_questions.h"
#include "temp_folder.h"

namespace quorvel {
namespace {

using namespace testing;

// Returns the questions with each one's number set to its 1-based place, so the third question
// gets 3. Titles, identifiers and warnings in the tests below are checked against these numbers.
std::vector<QuestionValues> Numbered(std::vector<QuestionValues> questions) {
    for (std::size_t i = 0; i < questions.size(); ++i) questions[i].number = static_cast<std::int16_t>(i + 1);
    return questions;
}

// A test with every kind, with and without explanations.
std::vector<QuestionValues> EveryKind() {
    // Six questions whose order the case tables below depend on. Only the first three have
    // explanations. A Multiple's index counts from 0, so index 1 in the first question makes
    // "Jupiter" the right choice.
    return Numbered({
        Multiple("Which planet is largest?", {"Mars", "Jupiter", "Venus"}, 1, "Jupiter is the largest."),
        TrueFalse("Water boils at 100 degrees at sea level.", true, "At normal pressure."),
        Typed("The capital of France?", "Paris", "Paris since 987."),
        TrueFalse("The sun is cold.", false),
        Multiple("Pick the even one", {"1", "2"}, 1),
        Typed("Two plus two?", "four"),
    });
}

// Windows-1252 file text and the UTF-8 it must come out as.
const std::string kAwkward = "Tom & Jerry <b>\"quoted\" 'single' caf\xE9 \x80" "5\nsecond line";
// The same text with its non-ASCII bytes re-encoded and nothing else changed. The line break stays
// a newline, which is also what LinesOf gives back for a <br/>.
const std::string kAwkwardUtf8 = "Tom & Jerry <b>\"quoted\" 'single' caf\xC3\xA9 \xE2\x82\xAC" "5\nsecond line";
// What a QTI 1.2 text/html mattext holds once pugixml has undone its own XML escaping. The text is
// HTML-escaped, so &, <, > and both quotes remain as entities, and the line break becomes a <br/>
// tag.
const std::string kAwkwardHtml =
    "Tom &amp; Jerry &lt;b&gt;&quot;quoted&quot; &#39;single&#39; caf\xC3\xA9 \xE2\x82\xAC" "5<br/>second line";

// Every file in a package must begin with exactly this. The tests check that with
// rfind(kDeclaration, 0) == 0, which is a starts-with test.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// A fixed zip time, so that two exports give identical bytes and each entry's mtime can be
// compared exactly.
constexpr std::int64_t kTime = 1700000000;  // 2023-11-14

// The default title holds non-ASCII bytes, & and <1>, so the title checks also cover attribute
// escaping. Shuffling is on by default, and zipTime is fixed so the output is reproducible.
ExportOptions Options(std::string title = "Astronomy \xC3\xA9t\xC3\xA9 & <1>", bool shuffle = true) {
    ExportOptions options;
    options.title = std::move(title);
    options.shuffleChoices = shuffle;
    options.zipTime = kTime;
    return options;
}

// ---- Reading a package back --------------------------------------------------------

struct Entry {
    // The entry's uncompressed content, read in full.
    std::string bytes;
    // The compression method from the zip's stat; the tests expect ZIP_CM_DEFLATE for every entry.
    zip_uint16_t method = 0;
    std::time_t mtime = 0;
};

// The entries map is sorted by name, so `names` keeps the archive's own order for the tests that
// check it. `error` stays empty when everything read well.
struct Package {
    std::vector<std::string> names;  // in the zip's order
    std::map<std::string, Entry> entries;
    std::string error;
};

// Opens the archive straight from memory with ZIP_CHECKCONS, so an archive with inconsistent
// directories fails here. The buffer source is made with freep 0, so libzip never frees `bytes`,
// and `bytes` outlives the archive because the archive is discarded before returning.
Package Unzip(const std::string& bytes) {
    Package package;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    // When the open fails, no archive has taken over the source, so it is freed here.
    if (!archive) {
        package.error = zip_error_strerror(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return package;
    }
    // A short or failed read records an error but does not stop the loop, so `names` still lists
    // every entry. When several reads fail, only the last one's message is kept.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        Entry entry;
        entry.method = stat.comp_method;
        entry.mtime = stat.mtime;
        // The string is sized before the read so that zip_fread can write straight into its
        // buffer. The read must return exactly stat.size bytes to count as whole.
        entry.bytes.resize(stat.size);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!file || zip_fread(file, entry.bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
            package.error = std::string("cannot read ") + stat.name;
        if (file) zip_fclose(file);
        package.names.push_back(stat.name);
        package.entries[stat.name] = std::move(entry);
    }
    // zip_discard closes the archive without writing anything back, which fits its read-only use.
    zip_discard(archive);
    zip_error_fini(&error);
    return package;
}

// A parsed XML file of the package; the test fails when it is missing or malformed.
struct Xml {
    // Nodes taken from this document point into its memory, so an Xml must stay in one place for
    // as long as its nodes are in use.
    pugi::xml_document doc;
    pugi::xml_node root() const { return doc.document_element(); }
};

// Uses ASSERT, which only returns from Parse. Callers wrap it in ASSERT_NO_FATAL_FAILURE so that a
// missing or malformed file stops the whole test.
void Parse(const Package& package, const std::string& name, Xml* xml) {
    const auto it = package.entries.find(name);
    ASSERT_NE(it, package.entries.end()) << name << " is not in the package";
    // load_string reads up to the first NUL, which is why the entry's c_str() is passed.
    const pugi::xml_parse_result parsed = xml->doc.load_string(it->second.bytes.c_str());
    ASSERT_TRUE(parsed) << name << ": " << parsed.description() << " at " << parsed.offset;
}

// A missing attribute comes back as "", so a check against it fails with a readable message
// instead of crashing.
std::string Attr(pugi::xml_node node, const char* name) { return node.attribute(name).value(); }

// The first element of that name under `node`, however deep.
pugi::xml_node Find(pugi::xml_node node, const std::string& name) {
    // Searches depth-first. When nothing matches it returns a null node, and calls made on a null
    // node yield empty nodes and values, so the checks that follow fail rather than crash.
    return node.find_node([&](pugi::xml_node n) { return n.name() == name; });
}

template <class Range>
std::size_t Count(const Range& range) {
    // pugixml ranges have no size(), so the nodes are counted by walking from begin to end.
    return static_cast<std::size_t>(std::distance(range.begin(), range.end()));
}

// The text of an XHTML element: its text with each <br/> as a line break.
std::string LinesOf(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata) text += child.value();
        if (std::string(child.name()) == "br") text += '\n';
    }
    return text;
}

// The value of a qtimetadatafield.
std::string Metadata(pugi::xml_node item, const std::string& label) {
    // Returns the entry of the first field whose label matches. The "(none)" marker makes an
    // absent field show up plainly in a failed comparison.
    for (pugi::xml_node field : item.child("itemmetadata").child("qtimetadata").children("qtimetadatafield")) {
        if (field.child("fieldlabel").text().as_string() == label) return field.child("fieldentry").text().as_string();
    }
    return "(none)";
}

// ---- QTI 1.2 -------------------------------------------------------------------------

struct Qti12 {
    // The item nodes point into `assessment`, so a Qti12 must be kept whole while they are used.
    Package package;
    Xml manifest;
    Xml assessment;
    std::vector<pugi::xml_node> items;
};

// Finds the assessment file through the href of the manifest's first resource rather than a fixed
// name. All the items are taken from the assessment's first section, in document order.
void Export12(const std::vector<QuestionValues>& questions, const ExportOptions& options, Qti12* out,
              std::vector<BankMessage>* warnings = nullptr) {
    out->package = Unzip(ExportQti12(questions, options, warnings));
    ASSERT_EQ(out->package.error, "");
    ASSERT_NO_FATAL_FAILURE(Parse(out->package, "imsmanifest.xml", &out->manifest));
    const pugi::xml_node resource = out->manifest.root().child("resources").child("resource");
    ASSERT_EQ(Attr(resource, "type"), "imsqti_xmlv1p2");
    ASSERT_NO_FATAL_FAILURE(Parse(out->package, Attr(resource, "href"), &out->assessment));
    for (pugi::xml_node item : out->assessment.root().child("assessment").child("section").children("item"))
        out->items.push_back(item);
}

// Checks the exact entry list: the manifest comes first and the assessment is the package's only
// other file.
TEST(Qti12Package, IsAManifestAndOneAssessmentOfOneSection) {
    Qti12 p;
    ASSERT_NO_FATAL_FAILURE(Export12(EveryKind(), Options(), &p));
    EXPECT_EQ(p.package.names, (Texts{"imsmanifest.xml", "assessment.xml"}));
    for (const auto& [name, entry] : p.package.entries) {
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << name;
        EXPECT_EQ(entry.bytes.rfind(kDeclaration, 0), 0u) << name;
    }
    const pugi::xml_node manifest = p.manifest.root();
    EXPECT_EQ(std::string(manifest.name()), "manifest");
    EXPECT_EQ(Attr(manifest, "xmlns"), "http://www.imsglobal.org/xsd/imscp_v1p1");
    EXPECT_EQ(Count(manifest.child("resources").children()), 1u);
    const pugi::xml_node root = p.assessment.root();
    EXPECT_EQ(std::string(root.name()), "questestinterop");
    EXPECT_EQ(Attr(root, "xmlns"), "http://www.imsglobal.org/xsd/ims_qtiasiv1p2");
    const pugi::xml_node assessment = root.child("assessment");
    EXPECT_EQ(Attr(assessment, "title"), Options().title);
    EXPECT_EQ(Count(assessment.children("section")), 1u);
    // In the test's order, each identifier unique and named after the question's number.
    Texts titles;
    std::set<std::string> idents;
    for (pugi::xml_node item : p.items) {
        titles.push_back(Attr(item, "title"));
        idents.insert(Attr(item, "ident"));
        // substr(9) drops the nine characters of "Question ", so the title "Question 3" requires
        // "_q3" inside the ident.
        EXPECT_NE(Attr(item, "ident").find("_q" + titles.back().substr(9)), std::string::npos) << Attr(item, "ident");
        // Each item is worth one point and scores on a 0 to 100 decimal SCORE.
        EXPECT_EQ(Metadata(item, "points_possible"), "1");
        const pugi::xml_node decvar = item.child("resprocessing").child("outcomes").child("decvar");
        EXPECT_EQ(Attr(decvar, "varname"), "SCORE");
        EXPECT_EQ(Attr(decvar, "maxvalue"), "100");
        EXPECT_EQ(Attr(decvar, "minvalue"), "0");
        EXPECT_EQ(Attr(decvar, "vartype"), "Decimal");
    }
    EXPECT_EQ(titles, (Texts{"Question 1", "Question 2", "Question 3", "Question 4", "Question 5", "Question 6"}));
    EXPECT_EQ(idents.size(), 6u);
}

// The condition that scores 100: what it compares the response to.
std::string Scoring12(pugi::xml_node item) {
    // The first condition that sets a variable is taken as the scoring one. Conditions without a
    // setvar, such as those that only display feedback, are skipped. The result is a choice
    // label's ident, or the typed answer itself.
    for (pugi::xml_node condition : item.child("resprocessing").children("respcondition")) {
        const pugi::xml_node set = condition.child("setvar");
        if (!set) continue;
        EXPECT_EQ(Attr(set, "varname"), "SCORE");
        EXPECT_EQ(Attr(set, "action"), "Set");
        EXPECT_EQ(std::string(set.text().as_string()), "100");
        const pugi::xml_node equal = condition.child("conditionvar").child("varequal");
        EXPECT_EQ(Attr(equal, "respident"), "response1");
        return equal.text().as_string();
    }
    return "(no scoring condition)";
}

// The cases follow EveryKind's order. For choice kinds, the scored ident is matched against the
// label idents, so the check does not depend on how idents are spelled.
TEST(Qti12Package, WritesEachKindWithItsRightAnswer) {
    Qti12 p;
    ASSERT_NO_FATAL_FAILURE(Export12(EveryKind(), Options(), &p));
    struct Case {
        const char* type;
        const char* response;  // response_lid or response_str
        Texts labels;          // the choices' texts
        std::string right;     // the right label's text, or the typed answer
    };
    const Case cases[] = {
        {"multiple_choice_question", "response_lid", {"Mars", "Jupiter", "Venus"}, "Jupiter"},
        {"true_false_question", "response_lid", {"True", "False"}, "True"},
        {"short_answer_question", "response_str", {}, "Paris"},
        {"true_false_question", "response_lid", {"True", "False"}, "False"},
        {"multiple_choice_question", "response_lid", {"1", "2"}, "2"},
        {"short_answer_question", "response_str", {}, "four"},
    };
    ASSERT_EQ(p.items.size(), std::size(cases));
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        const Case& c = cases[i];
        const pugi::xml_node item = p.items[i];
        EXPECT_EQ(Metadata(item, "question_type"), c.type);
        const pugi::xml_node presentation = item.child("presentation");
        const pugi::xml_node response = presentation.child(c.response);
        ASSERT_TRUE(response);
        EXPECT_EQ(Attr(response, "ident"), "response1");
        EXPECT_EQ(Attr(response, "rcardinality"), "Single");
        const std::string scored = Scoring12(item);
        // Typed questions have no labels: a render_fib takes the response, and the scored value is
        // the answer text itself.
        if (c.labels.empty()) {
            EXPECT_TRUE(response.child("render_fib").child("response_label"));
            EXPECT_EQ(scored, c.right);
            continue;
        }
        Texts labels;
        std::string right;
        for (pugi::xml_node label : response.child("render_choice").children("response_label")) {
            labels.push_back(label.child("material").child("mattext").text().as_string());
            // The right choice is found by its ident; when no ident matches, `right` stays empty
            // and the check below fails.
            if (Attr(label, "ident") == scored) right = labels.back();
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(right, c.right);
    }
}

// In EveryKind, questions 1 to 3 have explanations. Each must show its feedback through a
// condition on <other/>, which matches any response, with continue="Yes" so that the scoring
// conditions are still evaluated.
TEST(Qti12Package, TheExplanationIsGeneralFeedbackShownWhateverTheAnswer) {
    Qti12 p;
    ASSERT_NO_FATAL_FAILURE(Export12(EveryKind(), Options(), &p));
    for (std::size_t i : {0, 1, 2}) {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        const pugi::xml_node item = p.items[i];
        const pugi::xml_node feedback = item.child("itemfeedback");
        ASSERT_TRUE(feedback);
        const std::string ident = Attr(feedback, "ident");
        EXPECT_EQ(ident, "general_fb");
        EXPECT_NE(std::string(feedback.child("flow_mat").child("material").child("mattext").text().as_string()), "");
        bool shown = false;
        for (pugi::xml_node condition : item.child("resprocessing").children("respcondition")) {
            const pugi::xml_node display = condition.child("displayfeedback");
            if (Attr(display, "linkrefid") != ident) continue;
            // When more than one condition links to the feedback, only the last one decides
            // `shown`.
            shown = Attr(condition, "continue") == "Yes" && condition.child("conditionvar").child("other") &&
                    Attr(display, "feedbacktype") == "Response";
        }
        EXPECT_TRUE(shown);
    }
    // Questions 4 to 6 have no explanation, so neither a feedback block nor any displayfeedback
    // may appear.
    for (std::size_t i : {3, 4, 5}) {
        EXPECT_FALSE(p.items[i].child("itemfeedback")) << "question " << i + 1;
        EXPECT_FALSE(Find(p.items[i], "displayfeedback"));
    }
}

// Feeds raw single-byte text and expects UTF-8 out. Question text and feedback are HTML-escaped
// because their texttype is text/html, while the choice labels read back as plain text, only
// re-encoded.
TEST(Qti12Package, TextsWithAwkwardCharactersComeOutRight) {
    const std::vector<QuestionValues> questions = Numbered({
        Multiple(kAwkward, {"a < b & c", "caf\xE9 \x80"}, 1, kAwkward),
        Typed("Type it", "\xE9t\xE9 & \x80"),
    });
    Qti12 p;
    ASSERT_NO_FATAL_FAILURE(Export12(questions, Options(), &p));
    ASSERT_EQ(p.items.size(), 2u);
    const pugi::xml_node multiple = p.items[0];
    const pugi::xml_node mattext = multiple.child("presentation").child("material").child("mattext");
    EXPECT_EQ(Attr(mattext, "texttype"), "text/html");
    EXPECT_EQ(std::string(mattext.text().as_string()), kAwkwardHtml);
    EXPECT_EQ(std::string(Find(multiple.child("itemfeedback"), "mattext").text().as_string()), kAwkwardHtml);
    Texts labels;
    for (pugi::xml_node label : multiple.child("presentation").child("response_lid").child("render_choice").children())
        labels.push_back(label.child("material").child("mattext").text().as_string());
    EXPECT_EQ(labels, (Texts{"a < b & c", "caf\xC3\xA9 \xE2\x82\xAC"}));
    // For a typed question, the scored value is the answer itself, so re-encoding shows up there.
    EXPECT_EQ(Scoring12(p.items[1]), "\xC3\xA9t\xC3\xA9 & \xE2\x82\xAC");
}

// ---- QTI 2.1 -------------------------------------------------------------------------

struct Qti21 {
    // Each item is held behind a unique_ptr so that growing the vector never moves a parsed
    // document whose nodes are in use. `itemFiles[i]` is the file of `items[i]`.
    Package package;
    Xml manifest;
    Xml test;
    std::vector<std::string> itemFiles;  // in the test's order
    std::vector<std::unique_ptr<Xml>> items;
};

// The test file is found by resource type; when there are several, the last match wins. Items are
// parsed in the order the test's item refs give, and each item's root identifier must equal its
// ref's identifier.
void Export21(const std::vector<QuestionValues>& questions, const ExportOptions& options, Qti21* out,
              std::vector<BankMessage>* warnings = nullptr) {
    out->package = Unzip(ExportQti21(questions, options, warnings));
    ASSERT_EQ(out->package.error, "");
    ASSERT_NO_FATAL_FAILURE(Parse(out->package, "imsmanifest.xml", &out->manifest));
    std::string testFile;
    for (pugi::xml_node r : out->manifest.root().child("resources").children("resource")) {
        if (Attr(r, "type") == "imsqti_test_xmlv2p1") testFile = Attr(r, "href");
    }
    ASSERT_NO_FATAL_FAILURE(Parse(out->package, testFile, &out->test));
    for (pugi::xml_node ref :
         out->test.root().child("testPart").child("assessmentSection").children("assessmentItemRef")) {
        out->itemFiles.push_back(Attr(ref, "href"));
        out->items.push_back(std::make_unique<Xml>());
        ASSERT_NO_FATAL_FAILURE(Parse(out->package, Attr(ref, "href"), out->items.back().get()));
        EXPECT_EQ(Attr(out->items.back()->root(), "identifier"), Attr(ref, "identifier"));
    }
}

TEST(Qti21Package, TheManifestNamesEveryFileAndTheTestDependsOnItsItems) {
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(EveryKind(), Options(), &p));
    ASSERT_EQ(p.items.size(), 6u);
    for (const auto& [name, entry] : p.package.entries) {
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << name;
        EXPECT_EQ(entry.bytes.rfind(kDeclaration, 0), 0u) << name;
    }
    EXPECT_EQ(Attr(p.manifest.root(), "xmlns"), "http://www.imsglobal.org/xsd/imscp_v1p1");
    std::map<std::string, std::string> itemResources;  // identifier -> href
    std::set<std::string> files{"imsmanifest.xml"};
    Texts dependencies;
    for (pugi::xml_node r : p.manifest.root().child("resources").children("resource")) {
        const std::string href = Attr(r, "href");
        EXPECT_EQ(Attr(r.child("file"), "href"), href);
        EXPECT_TRUE(p.package.entries.count(href)) << href;
        files.insert(href);
        if (Attr(r, "type") == "imsqti_item_xmlv2p1") {
            itemResources[Attr(r, "identifier")] = href;
        } else {
            EXPECT_EQ(Attr(r, "type"), "imsqti_test_xmlv2p1");
            for (pugi::xml_node d : r.children("dependency")) dependencies.push_back(Attr(d, "identifierref"));
        }
    }
    EXPECT_EQ(files, std::set<std::string>(p.package.names.begin(), p.package.names.end()));
    Texts dependedFiles;
    // An unknown identifierref inserts an empty href, which then shows as a mismatch in the
    // comparison below.
    for (const std::string& d : dependencies) dependedFiles.push_back(itemResources[d]);
    EXPECT_EQ(dependedFiles, p.itemFiles);
}

// Each question's text is read from the first <p> of its itemBody. The six identifiers must all
// differ.
TEST(Qti21Package, TheTestListsTheItemsInOrderUnderItsTitle) {
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(EveryKind(), Options(), &p));
    const pugi::xml_node test = p.test.root();
    EXPECT_EQ(std::string(test.name()), "assessmentTest");
    EXPECT_EQ(Attr(test, "xmlns"), "http://www.imsglobal.org/xsd/imsqti_v2p1");
    EXPECT_EQ(Attr(test, "title"), Options().title);
    Texts questions;
    std::set<std::string> identifiers;
    for (const auto& item : p.items) {
        questions.push_back(LinesOf(item->root().child("itemBody").child("p")));
        identifiers.insert(Attr(item->root(), "identifier"));
        EXPECT_EQ(Attr(item->root(), "xmlns"), "http://www.imsglobal.org/xsd/imsqti_v2p1");
        // Only checks that the schema location mentions the QTI 2.1 schema file.
        EXPECT_NE(Attr(item->root(), "xsi:schemaLocation").find("imsqti_v2p1.xsd"), std::string::npos);
    }
    EXPECT_EQ(questions, (Texts{"Which planet is largest?", "Water boils at 100 degrees at sea level.",
                                "The capital of France?", "The sun is cold.", "Pick the even one", "Two plus two?"}));
    EXPECT_EQ(identifiers.size(), 6u);
}

// The choices' texts and the right one's, from the correct response.
void Choices21(pugi::xml_node item, Texts* texts, std::string* right, std::string* shuffle) {
    const pugi::xml_node interaction = item.child("itemBody").child("choiceInteraction");
    ASSERT_TRUE(interaction);
    EXPECT_EQ(Attr(interaction, "maxChoices"), "1");
    EXPECT_EQ(Attr(interaction, "responseIdentifier"), "RESPONSE");
    *shuffle = Attr(interaction, "shuffle");
    const pugi::xml_node declaration = item.child("responseDeclaration");
    EXPECT_EQ(Attr(declaration, "baseType"), "identifier");
    EXPECT_EQ(Attr(declaration, "cardinality"), "single");
    const std::string correct = declaration.child("correctResponse").child("value").text().as_string();
    for (pugi::xml_node choice : interaction.children("simpleChoice")) {
        texts->push_back(LinesOf(choice));
        if (Attr(choice, "identifier") == correct) *right = texts->back();
    }
}

// True/false questions come out as two-choice interactions named True and False. Choice kinds must
// be scored through a <correct> comparison, and typed ones through a mapping.
TEST(Qti21Package, WritesEachKindWithItsRightAnswer) {
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(EveryKind(), Options(), &p));
    struct Case {
        Texts choices;  // none: typed
        std::string right;
    };
    const Case cases[] = {
        {{"Mars", "Jupiter", "Venus"}, "Jupiter"}, {{"True", "False"}, "True"}, {{}, "Paris"},
        {{"True", "False"}, "False"},              {{"1", "2"}, "2"},          {{}, "four"},
    };
    ASSERT_EQ(p.items.size(), std::size(cases));
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        const pugi::xml_node item = p.items[i]->root();
        const Case& c = cases[i];
        const pugi::xml_node processing = item.child("responseProcessing");
        if (!c.choices.empty()) {
            Texts texts;
            std::string right;
            std::string shuffle;
            ASSERT_NO_FATAL_FAILURE(Choices21(item, &texts, &right, &shuffle));
            EXPECT_EQ(texts, c.choices);
            EXPECT_EQ(right, c.right);
            EXPECT_TRUE(Find(processing, "correct"));
            continue;
        }
        // Typed: a text entry in a paragraph, scored by a mapping that ignores letter case.
        const pugi::xml_node entry = Find(item.child("itemBody"), "textEntryInteraction");
        EXPECT_EQ(Attr(entry, "responseIdentifier"), "RESPONSE");
        EXPECT_EQ(std::string(entry.parent().name()), "p");
        const pugi::xml_node declaration = item.child("responseDeclaration");
        EXPECT_EQ(Attr(declaration, "baseType"), "string");
        EXPECT_EQ(Attr(declaration, "cardinality"), "single");
        EXPECT_EQ(std::string(declaration.child("correctResponse").child("value").text().as_string()), c.right);
        const pugi::xml_node mapEntry = declaration.child("mapping").child("mapEntry");
        EXPECT_EQ(Attr(mapEntry, "mapKey"), c.right);
        EXPECT_EQ(Attr(mapEntry, "caseSensitive"), "false");
        EXPECT_EQ(Attr(mapEntry, "mappedValue"), "1");
        const pugi::xml_node map = Find(processing, "mapResponse");
        EXPECT_EQ(Attr(map, "identifier"), "RESPONSE");
        EXPECT_EQ(Attr(map.parent(), "identifier"), "SCORE");
    }
}

// An empty string marks a question without an explanation, which must have no modalFeedback. The
// feedback's outcome must be declared and set to the feedback's identifier, so that
// showHide="show" displays it after any answer.
TEST(Qti21Package, TheExplanationIsFeedbackShownWhateverTheAnswer) {
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(EveryKind(), Options(), &p));
    const Texts explanations{"Jupiter is the largest.", "At normal pressure.", "Paris since 987.", "", "", ""};
    for (std::size_t i = 0; i < p.items.size(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        const pugi::xml_node item = p.items[i]->root();
        const pugi::xml_node feedback = item.child("modalFeedback");
        if (explanations[i].empty()) {
            EXPECT_FALSE(feedback);
            continue;
        }
        ASSERT_TRUE(feedback);
        EXPECT_EQ(LinesOf(feedback), explanations[i]);
        EXPECT_EQ(Attr(feedback, "showHide"), "show");
        const std::string outcome = Attr(feedback, "outcomeIdentifier");
        EXPECT_TRUE(item.find_child_by_attribute("outcomeDeclaration", "identifier", outcome.c_str()));
        // Set by a rule of its own, outside any condition.
        const pugi::xml_node set =
            item.child("responseProcessing").find_child_by_attribute("setOutcomeValue", "identifier", outcome.c_str());
        EXPECT_EQ(std::string(set.child("baseValue").text().as_string()), Attr(feedback, "identifier"));
    }
}

// In QTI 2.1 the text is escaped only once, at the XML level, so pugixml gives back the plain
// UTF-8. The line break must be a real <br/> element, which LinesOf turns back into a newline.
TEST(Qti21Package, TextsWithAwkwardCharactersComeOutRight) {
    const std::vector<QuestionValues> questions = Numbered({
        Multiple(kAwkward, {"a < b & c", "caf\xE9 \x80"}, 1, kAwkward),
        Typed("Type it", "\xE9t\xE9 & \x80"),
    });
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(questions, Options(), &p));
    ASSERT_EQ(p.items.size(), 2u);
    const pugi::xml_node multiple = p.items[0]->root();
    const pugi::xml_node question = multiple.child("itemBody").child("p");
    EXPECT_EQ(LinesOf(question), kAwkwardUtf8);
    EXPECT_TRUE(question.child("br"));
    EXPECT_EQ(LinesOf(multiple.child("modalFeedback")), kAwkwardUtf8);
    Texts texts;
    std::string right;
    std::string shuffle;
    ASSERT_NO_FATAL_FAILURE(Choices21(multiple, &texts, &right, &shuffle));
    EXPECT_EQ(texts, (Texts{"a < b & c", "caf\xC3\xA9 \xE2\x82\xAC"}));
    const pugi::xml_node typed = p.items[1]->root().child("responseDeclaration");
    EXPECT_EQ(Attr(typed.child("mapping").child("mapEntry"), "mapKey"), "\xC3\xA9t\xC3\xA9 & \xE2\x82\xAC");
}

// The folder of the IMS schemas, or a failure saying what is missing.
void FindSchemas(std::string* schemas) {
    *schemas = std::string(VALIDATORS_DIR) + "/qti21";
    // Each missing prerequisite is a fatal failure, so callers wrap this function in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(std::filesystem::exists(*schemas + "/imsqti_v2p1.xsd"))
        << "the QTI schema is missing: " << *schemas << "/imsqti_v2p1.xsd (set QUORVEL_VALIDATORS)";
    ASSERT_TRUE(std::filesystem::exists(*schemas + "/imscp_v1p1.xsd"))
        << "the content packaging schema is missing: " << *schemas << "/imscp_v1p1.xsd";
    // `command -v` runs in the shell that std::system starts, and exits with 0 only when xmllint
    // is found.
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0)
        << "xmllint is missing (Debian: libxml2-utils); it checks the packages against the schemas";
}

// Writes the package's files into the folder: name -> path.
std::map<std::string, std::string> Extract(const Package& package, const testing::TempFolder& folder) {
    // Writes every entry under the folder, creating subfolders for names that contain them, and
    // maps each entry name to its path.
    std::map<std::string, std::string> paths;
    for (const auto& [name, entry] : package.entries) {
        const std::filesystem::path path = std::filesystem::path(folder.path()) / name;
        std::filesystem::create_directories(path.parent_path());
        testing::WriteRawBytes(path.string(), entry.bytes);
        paths[name] = path.string();
    }
    return paths;
}

// xmllint's check of the files against the schema: its exit status (0: every file is
// valid), its messages in `output`.
int Validate(const std::string& schema, const Texts& files, const testing::TempFolder& folder, std::string* output) {
    // --nonet keeps xmllint from fetching anything over the network. Each path is wrapped in
    // single quotes for the shell.
    std::string command = "xmllint --noout --nonet --schema '" + schema + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    const std::string log = folder / "xmllint.log";
    // Both of xmllint's streams go to a log file in the folder, which is read back into `output`.
    // Each call overwrites the log.
    const int status = std::system((command + " >'" + log + "' 2>&1").c_str());
    *output = testing::RawBytes(log);
    // A run that did not exit normally, for example one ended by a signal, is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds a seventh question with five choices, awkward text and the fifth choice right, and an
// eighth question with no text. The eighth is left out, so seven items remain. The QTI files are
// checked in one xmllint run, and the manifest separately against the content packaging schema.
TEST(Qti21Package, EveryFileIsValidAgainstTheSchemas) {
    std::string schemas;
    ASSERT_NO_FATAL_FAILURE(FindSchemas(&schemas));
    std::vector<QuestionValues> questions = EveryKind();
    questions.push_back(Multiple(kAwkward, {"a < b & c", "caf\xE9 \x80", "x", "y", "z"}, 4, kAwkward));
    questions.back().number = 7;
    questions.push_back(Multiple("", {"a", "b"}, 0));  // left out: no text
    Qti21 p;
    ASSERT_NO_FATAL_FAILURE(Export21(questions, Options(), &p));
    ASSERT_EQ(p.items.size(), 7u);

    testing::TempFolder folder;
    std::map<std::string, std::string> paths = Extract(p.package, folder);
    const std::string manifest = paths["imsmanifest.xml"];
    // The manifest is taken out so that only QTI files are checked against the QTI schema.
    paths.erase("imsmanifest.xml");
    Texts qtiFiles;
    for (const auto& [name, path] : paths) qtiFiles.push_back(path);
    std::string output;
    EXPECT_EQ(Validate(schemas + "/imsqti_v2p1.xsd", qtiFiles, folder, &output), 0) << output;
    EXPECT_EQ(Validate(schemas + "/imscp_v1p1.xsd", {manifest}, folder, &output), 0) << output;
}

// ---- Both ----------------------------------------------------------------------------

using Exporter = std::string (*)(const std::vector<QuestionValues>&, const ExportOptions&,
                                 std::vector<BankMessage>*, std::size_t*);

// Pairs a label for SCOPED_TRACE with an exporter, so the tests below run the same checks on both
// formats.
struct Format {
    const char* name;
    Exporter exporter;
};

// Both exporters share the Exporter signature: questions, options, an optional warnings list and
// an optional count of written questions.
const Format kFormats[] = {{"QTI 1.2", ExportQti12}, {"QTI 2.1", ExportQti21}};

// The texts of the questions a package holds, in order.
Texts QuestionTexts(const Format& format, const std::vector<QuestionValues>& questions, const ExportOptions& options,
                    std::vector<BankMessage>* warnings, std::size_t* written) {
    // Reads both layouts. QTI 1.2 items sit in the assessment's one section; each QTI 2.1 item is
    // a file whose root is assessmentItem. The 2.1 test file matches neither layout and adds
    // nothing. Texts follow the zip's entry order.
    const Package package = Unzip(format.exporter(questions, options, warnings, written));
    EXPECT_EQ(package.error, "");
    Texts texts;
    for (const std::string& name : package.names) {
        if (name == "imsmanifest.xml") continue;
        Xml xml;
        // A failure inside Parse only ends Parse, so the loop goes on with an empty document that
        // adds no texts.
        Parse(package, name, &xml);
        for (pugi::xml_node item : xml.root().child("assessment").child("section").children("item"))
            texts.push_back(item.child("presentation").child("material").child("mattext").text().as_string());
        if (std::string(xml.root().name()) == "assessmentItem")
            texts.push_back(LinesOf(xml.root().child("itemBody").child("p")));
    }
    return texts;
}

// Question 2's text is only spaces, question 3's right choice (index 2) is the empty one, and
// question 4 has an empty answer, so all three are left out. `written` starts at 99 to show that
// the exporter sets it.
TEST(QtiPackages, AQuestionNotWholeIsLeftOutWithAWarningAndTheRestWritten) {
    std::vector<QuestionValues> questions = Numbered({
        TrueFalse("First", true),
        Multiple("   ", {"a", "b"}, 0),
        Multiple("No right choice", {"a", "b", ""}, 2),
        Typed("No answer", ""),
        Typed("Last", "yes"),
    });
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        std::vector<BankMessage> warnings;
        std::size_t written = 99;
        EXPECT_EQ(QuestionTexts(format, questions, Options(), &warnings, &written), (Texts{"First", "Last"}));
        EXPECT_EQ(written, 2u);
        EXPECT_EQ(Described(warnings), (Texts{"question 2: left out: it has no text",
                                              "question 3: left out: no filled choice is marked right",
                                              "question 4: left out: it has no answer"}));
    }
}

// Only multiple choice follows the setting; true/false must never be shuffled. QTI 1.2 writes
// Yes/No and QTI 2.1 writes true/false.
TEST(QtiPackages, ShuffleFollowsTheTestsSettingForMultipleChoiceOnly) {
    const std::vector<QuestionValues> questions = Numbered({Multiple("Pick", {"a", "b"}, 0), TrueFalse("So?", true)});
    for (const bool shuffle : {true, false}) {
        SCOPED_TRACE(shuffle ? "shuffled" : "in order");
        Qti12 p12;
        ASSERT_NO_FATAL_FAILURE(Export12(questions, Options("T", shuffle), &p12));
        const auto shuffle12 = [](pugi::xml_node item) {
            return Attr(item.child("presentation").child("response_lid").child("render_choice"), "shuffle");
        };
        EXPECT_EQ(shuffle12(p12.items[0]), shuffle ? "Yes" : "No");
        EXPECT_EQ(shuffle12(p12.items[1]), "No");
        Qti21 p21;
        ASSERT_NO_FATAL_FAILURE(Export21(questions, Options("T", shuffle), &p21));
        std::string shuffles[2];
        for (int i = 0; i < 2; ++i) {
            Texts texts;
            std::string right;
            ASSERT_NO_FATAL_FAILURE(Choices21(p21.items[i]->root(), &texts, &right, &shuffles[i]));
        }
        EXPECT_EQ(shuffles[0], shuffle ? "true" : "false");
        EXPECT_EQ(shuffles[1], "false");
    }
}

// Two exports with the same questions and options must be byte for byte equal, and each entry must
// carry kTime. A zipTime of 0 stamps the time of the export instead.
TEST(QtiPackages, TheSameTestAndTimeGiveTheSameBytesStampedWithThatTime) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string first = format.exporter(EveryKind(), Options(), nullptr, nullptr);
        EXPECT_EQ(format.exporter(EveryKind(), Options(), nullptr, nullptr), first);
        const Package package = Unzip(first);
        for (const auto& [name, entry] : package.entries) EXPECT_EQ(entry.mtime, kTime) << name;
        // Without a time: the time of the export (zip times are kept to two seconds).
        ExportOptions now = Options();
        now.zipTime = 0;
        const std::time_t before = std::time(nullptr);
        const Package stamped = Unzip(format.exporter(EveryKind(), now, nullptr, nullptr));
        const std::time_t after = std::time(nullptr);
        for (const auto& [name, entry] : stamped.entries) {
            // Zip times have a resolution of two seconds, so the stamp may fall up to two seconds
            // outside the measured interval.
            EXPECT_GE(entry.mtime, before - 2) << name;
            EXPECT_LE(entry.mtime, after + 2) << name;
        }
    }
}

// The numbers become 1, 1 and 0. Identifiers and 2.1 item file names must still all differ, and
// the third question, with no number, takes its place, 3, as its title.
TEST(QtiPackages, IdentifiersStayUniqueWhenNumbersRepeatOrAreMissing) {
    std::vector<QuestionValues> questions =
        Numbered({TrueFalse("A", true), TrueFalse("B", true), TrueFalse("C", true)});
    questions[1].number = 1;  // the same number twice
    questions[2].number = 0;  // none: its place
    Qti12 p12;
    ASSERT_NO_FATAL_FAILURE(Export12(questions, Options(), &p12));
    std::set<std::string> idents;
    for (pugi::xml_node item : p12.items) idents.insert(Attr(item, "ident"));
    EXPECT_EQ(idents.size(), 3u);
    EXPECT_EQ(Attr(p12.items[2], "title"), "Question 3");
    Qti21 p21;
    ASSERT_NO_FATAL_FAILURE(Export21(questions, Options(), &p21));
    EXPECT_EQ(std::set<std::string>(p21.itemFiles.begin(), p21.itemFiles.end()).size(), 3u);
}

// Checks only the manifest, for both formats, against the content packaging schema.
TEST(QtiPackages, TheManifestIsValidAgainstTheContentPackagingSchema) {
    std::string schemas;
    ASSERT_NO_FATAL_FAILURE(FindSchemas(&schemas));
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        testing::TempFolder folder;
        const Package package = Unzip(format.exporter(EveryKind(), Options(), nullptr, nullptr));
        std::string output;
        EXPECT_EQ(Validate(schemas + "/imscp_v1p1.xsd", {Extract(package, folder)["imsmanifest.xml"]}, folder, &output),
                  0)
            << output;
    }
}

// An empty question list with an empty title must still give a readable package with a manifest,
// and must report 0 questions written.
TEST(QtiPackages, ATestWithoutQuestionsIsStillAPackage) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        std::size_t written = 99;
        const Package package = Unzip(format.exporter({}, Options(""), nullptr, &written));
        EXPECT_EQ(package.error, "");
        EXPECT_EQ(written, 0u);
        EXPECT_TRUE(package.entries.count("imsmanifest.xml"));
    }
}

}  // namespace
}  // namespace quorvel
