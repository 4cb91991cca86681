// QTI 2.1 content packages: an assessmentItem file per question, one assessmentTest
// listing them in order, and the manifest naming every file.
#include <string>
#include <vector>

#include "content_package.h"
#include "interchange.h"

namespace quorvel {

namespace {

using package::PackageQuestion;

// Namespace and schema location shared by every item and test root that Root writes.
constexpr const char* kNamespace = "http://www.imsglobal.org/xsd/imsqti_v2p1";
constexpr const char* kSchemaLocation =
    "http://www.imsglobal.org/xsd/imsqti_v2p1 http://www.imsglobal.org/xsd/qti/qtiv2p1/imsqti_v2p1.xsd";
// Name of the test inside the zip; it is also the href of the test resource in the manifest.
constexpr const char* kTestFile = "test.xml";
// FEEDBACK is set to this value, and modalFeedback carries it as its identifier. With
// showHide="show", the two must match for the explanation to appear.
constexpr const char* kFeedbackId = "EXPLANATION";

// Writes the root element, with its namespace, schema location, identifier and title, for both
// assessmentItem and assessmentTest documents.
pugi::xml_node Root(pugi::xml_document& doc, const char* name, const std::string& identifier,
                    const std::string& title) {
    pugi::xml_node root = doc.append_child(name);
    root.append_attribute("xmlns") = kNamespace;
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xsi:schemaLocation") = kSchemaLocation;
    root.append_attribute("identifier") = identifier.c_str();
    root.append_attribute("title") = title.c_str();
    return root;
}

// Every declaration here has single cardinality; only the element, identifier and base type vary.
pugi::xml_node Declaration(pugi::xml_node item, const char* element, const char* identifier, const char* baseType) {
    pugi::xml_node d = item.append_child(element);
    d.append_attribute("identifier") = identifier;
    d.append_attribute("cardinality") = "single";
    d.append_attribute("baseType") = baseType;
    return d;
}

// <setOutcomeValue identifier="..."><baseValue baseType="...">value</baseValue></setOutcomeValue>
void SetOutcome(pugi::xml_node parent, const char* identifier, const char* baseType, const char* value) {
    pugi::xml_node set = parent.append_child("setOutcomeValue");
    set.append_attribute("identifier") = identifier;
    pugi::xml_node base = set.append_child("baseValue");
    base.append_attribute("baseType") = baseType;
    base.text() = value;
}

// Declarations and Body both use this 1-based naming (index 0 gives "choice" + Number(1)), so
// correctResponse names the matching simpleChoice.
std::string ChoiceId(std::size_t index) { return "choice" + bank::Number(index + 1); }

// The declarations: the response with its right answer (and, typed, the mapping that
// ignores letter case), SCORE, and FEEDBACK when there is an explanation.
void Declarations(pugi::xml_node item, const bank::Outgoing& q) {
    const bool typed = q.kind == QuestionKind::Typed;
    pugi::xml_node response = Declaration(item, "responseDeclaration", "RESPONSE", typed ? "string" : "identifier");
    // Typed answers are the first choice's text. Otherwise the answer is the marked choice's id;
    // for true/false, 0 means "True" and 1 means "False".
    const std::string right = typed ? q.choices[0] : ChoiceId(static_cast<std::size_t>(q.correct));
    response.append_child("correctResponse").append_child("value").text() = right.c_str();
    if (typed) {
        // A response equal to the answer, ignoring case, maps to 1 and anything else to 0.
        // Processing reads this through mapResponse.
        pugi::xml_node mapping = response.append_child("mapping");
        mapping.append_attribute("defaultValue") = "0";
        pugi::xml_node entry = mapping.append_child("mapEntry");
        entry.append_attribute("mapKey") = right.c_str();
        entry.append_attribute("mappedValue") = "1";
        entry.append_attribute("caseSensitive") = "false";
    }
    pugi::xml_node score = Declaration(item, "outcomeDeclaration", "SCORE", "float");
    score.append_child("defaultValue").append_child("value").text() = "0";
    // FEEDBACK is declared only when there is an explanation, the same test Processing and
    // ItemFile use before setting or showing it.
    if (!q.explanation.empty()) Declaration(item, "outcomeDeclaration", "FEEDBACK", "identifier");
}

void Body(pugi::xml_node item, const bank::Outgoing& q, const ExportOptions& options) {
    pugi::xml_node body = item.append_child("itemBody");
    package::AppendLines(body.append_child("p"), q.question);
    if (q.kind == QuestionKind::Typed) {
        pugi::xml_node entry = body.append_child("p").append_child("textEntryInteraction");
        entry.append_attribute("responseIdentifier") = "RESPONSE";
        // Room for the answer, and never less than a short word's.
        const std::size_t length = q.choices[0].size() < 15 ? 15 : q.choices[0].size();
        // The length counts bytes: a 5-byte answer asks for 15, a 20-byte answer for 20.
        entry.append_attribute("expectedLength") = static_cast<unsigned>(length);
        return;
    }
    pugi::xml_node interaction = body.append_child("choiceInteraction");
    interaction.append_attribute("responseIdentifier") = "RESPONSE";
    // Shuffling applies only to multiple choice; true/false always lists "True" then "False".
    const bool shuffle = q.kind == QuestionKind::MultipleChoice && options.shuffleChoices;
    interaction.append_attribute("shuffle") = shuffle ? "true" : "false";
    interaction.append_attribute("maxChoices") = "1";
    // True/false offers fixed labels, so the stored choices are not shown.
    const std::vector<std::string> texts =
        q.kind == QuestionKind::TrueFalse ? std::vector<std::string>{"True", "False"} : q.choices;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        pugi::xml_node choice = interaction.append_child("simpleChoice");
        choice.append_attribute("identifier") = ChoiceId(i).c_str();
        package::AppendLines(choice, texts[i]);
    }
}

// SCORE 1 when right (a choice: the right one; typed: the mapping, which ignores letter
// case), 0 otherwise; FEEDBACK set to the explanation whatever the answer.
void Processing(pugi::xml_node item, const bank::Outgoing& q) {
    pugi::xml_node processing = item.append_child("responseProcessing");
    pugi::xml_node condition = processing.append_child("responseCondition");
    pugi::xml_node ifNode = condition.append_child("responseIf");
    // For typed questions, no answer scores 0; otherwise mapResponse sets SCORE to the mapped 1 or
    // 0.
    if (q.kind == QuestionKind::Typed) {
        ifNode.append_child("isNull").append_child("variable").append_attribute("identifier") = "RESPONSE";
        SetOutcome(ifNode, "SCORE", "float", "0");
        pugi::xml_node set = condition.append_child("responseElse").append_child("setOutcomeValue");
        set.append_attribute("identifier") = "SCORE";
        set.append_child("mapResponse").append_attribute("identifier") = "RESPONSE";
    } else {
        // Choice questions score 1 when the response equals the declared correctResponse, and 0
        // otherwise.
        pugi::xml_node match = ifNode.append_child("match");
        match.append_child("variable").append_attribute("identifier") = "RESPONSE";
        match.append_child("correct").append_attribute("identifier") = "RESPONSE";
        SetOutcome(ifNode, "SCORE", "float", "1");
        SetOutcome(condition.append_child("responseElse"), "SCORE", "float", "0");
    }
    // This sits outside the condition, so the explanation is shown whether the answer was right or
    // wrong.
    if (!q.explanation.empty()) SetOutcome(processing, "FEEDBACK", "identifier", kFeedbackId);
}

std::string ItemFile(const PackageQuestion& p, const ExportOptions& options) {
    pugi::xml_document doc;
    pugi::xml_node item = Root(doc, "assessmentItem", p.id, "Question " + bank::Number(p.number));
    item.append_attribute("adaptive") = "false";
    item.append_attribute("timeDependent") = "false";
    Declarations(item, p.q);
    Body(item, p.q, options);
    Processing(item, p.q);
    if (!p.q.explanation.empty()) {
        pugi::xml_node feedback = item.append_child("modalFeedback");
        feedback.append_attribute("outcomeIdentifier") = "FEEDBACK";
        feedback.append_attribute("showHide") = "show";
        feedback.append_attribute("identifier") = kFeedbackId;
        package::AppendLines(feedback, p.q.explanation);
    }
    return package::XmlText(doc);
}

// `items` and `hrefs` are parallel, with hrefs[i] holding the file of items[i], as ExportQti21
// builds them.
std::string TestFile(const std::string& prefix, const std::string& title, const std::vector<PackageQuestion>& items,
                     const std::vector<std::string>& hrefs) {
    pugi::xml_document doc;
    pugi::xml_node test = Root(doc, "assessmentTest", prefix + "_test", title);
    Declaration(test, "outcomeDeclaration", "SCORE", "float");
    pugi::xml_node part = test.append_child("testPart");
    part.append_attribute("identifier") = "part1";
    // Candidates may move among items freely and submit each item on its own.
    part.append_attribute("navigationMode") = "nonlinear";
    part.append_attribute("submissionMode") = "individual";
    pugi::xml_node section = part.append_child("assessmentSection");
    section.append_attribute("identifier") = "section1";
    section.append_attribute("title") = title.c_str();
    section.append_attribute("visible") = "true";
    for (std::size_t i = 0; i < items.size(); ++i) {
        pugi::xml_node ref = section.append_child("assessmentItemRef");
        ref.append_attribute("identifier") = items[i].id.c_str();
        ref.append_attribute("href") = hrefs[i].c_str();
    }
    // The test's SCORE is the sum of every item's SCORE.
    pugi::xml_node sum = test.append_child("outcomeProcessing").append_child("setOutcomeValue");
    sum.append_attribute("identifier") = "SCORE";
    sum.append_child("sum").append_child("testVariables").append_attribute("variableIdentifier") = "SCORE";
    return package::XmlText(doc);
}

}  // namespace

// Each prepared question becomes its own item file and manifest resource. The test file references
// them in the same order, and the manifest is built last, once every resource is known.
std::string ExportQti21(const std::vector<QuestionValues>& questions, const ExportOptions& options,
                        std::vector<BankMessage>* warnings, std::size_t* written) {
    const std::string prefix = package::IdPrefix(options.title);
    const std::vector<PackageQuestion> prepared = package::PrepareQuestions(questions, prefix, warnings, written);

    // Slot 0 is held for the manifest and filled only after the loop, because the manifest needs
    // the full resource list.
    std::vector<package::PackageFile> files(1);  // the manifest first
    std::vector<package::Resource> resources;
    std::vector<std::string> hrefs;
    package::Resource test{prefix + "_test_file", "imsqti_test_xmlv2p1", kTestFile, {}};
    for (const PackageQuestion& p : prepared) {
        // Each item lives at "items/" + id + ".xml"; the manifest resource and the test's item
        // reference reuse this same href.
        hrefs.push_back("items/" + p.id + ".xml");
        files.push_back({hrefs.back(), ItemFile(p, options)});
        resources.push_back({p.id + "_file", "imsqti_item_xmlv2p1", hrefs.back(), {}});
        test.dependencies.push_back(resources.back().identifier);
    }
    files.push_back({kTestFile, TestFile(prefix, package::TitleOf(options.title), prepared, hrefs)});
    // Moved in only now, once its dependencies are complete, so the manifest lists the test
    // resource before every item.
    resources.insert(resources.begin(), std::move(test));
    files[0] = package::Manifest(prefix + "_manifest", "QTIv2.1 Package", "1.0.0", resources);
    return package::Zip(files, options.zipTime, warnings);
}

}  // namespace quorvel
