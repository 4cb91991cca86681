// QTI 1.2 content packages, in the form Canvas writes and reads (and Blackboard and D2L
// read): one assessment of one section, its items scored 100 when right, the
// explanation as each item's general feedback.
#include <string>
#include <vector>

#include "content_package.h"
#include "interchange.h"

namespace quorvel {

namespace {

using package::PackageQuestion;

// File name of the assessment inside the zip; the manifest's resource href and the zip entry both
// use this constant, so the two always agree.
constexpr const char* kAssessmentFile = "assessment.xml";

// Adds one qtimetadatafield under `metadata`, holding a fieldlabel/fieldentry pair. An empty
// `entry` still yields an empty fieldentry element.
void MetadataField(pugi::xml_node metadata, const char* label, const std::string& entry) {
    pugi::xml_node field = metadata.append_child("qtimetadatafield");
    field.append_child("fieldlabel").text() = label;
    field.append_child("fieldentry").text() = entry.c_str();
}

// Wraps `text` as material/mattext with the given texttype. Question and explanation pass through
// package::Html and go in as "text/html"; choice labels go in as "text/plain".
void Material(pugi::xml_node parent, const char* type, const std::string& text) {
    pugi::xml_node mattext = parent.append_child("material").append_child("mattext");
    mattext.append_attribute("texttype") = type;
    mattext.text() = text.c_str();
}

// MultipleChoice breaks out to the return after the switch, so any kind not listed also ends up as
// multiple_choice_question.
const char* QuestionType(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::TrueFalse: return "true_false_question";
    case QuestionKind::Typed: return "short_answer_question";
    case QuestionKind::MultipleChoice: break;
    }
    return "multiple_choice_question";
}

// The labels of the choices offered: true/false "True", "False"; multiple choice its choices.
std::vector<std::string> ChoiceTexts(const bank::Outgoing& q) {
    // True/false ignores the stored choices, so a correct index of 0 or 1 picks "True" or "False".
    if (q.kind == QuestionKind::TrueFalse) return {"True", "False"};
    return q.choices;
}

// The question and its choices; `right` is set to what scores (the right choice's label
// ident, or the typed answer's text), `labels` to the labels' idents.
void Presentation(pugi::xml_node item, const PackageQuestion& p, const ExportOptions& options,
                  std::string* right, std::string* labels) {
    pugi::xml_node presentation = item.append_child("presentation");
    Material(presentation, "text/html", package::Html(p.q.question));
    // A typed question gets a single fill-in label and no choices. What scores is the first
    // choice's text, which ResponseProcessing compares with varequal.
    if (p.q.kind == QuestionKind::Typed) {
        pugi::xml_node response = presentation.append_child("response_str");
        response.append_attribute("ident") = "response1";
        response.append_attribute("rcardinality") = "Single";
        pugi::xml_node label = response.append_child("render_fib").append_child("response_label");
        // The label ident is the item id with "_a1" appended; it becomes the whole
        // original_answer_ids entry.
        const std::string ident = p.id + "_a1";
        label.append_attribute("ident") = ident.c_str();
        label.append_attribute("rshuffle") = "No";
        *labels = ident;
        *right = p.q.choices[0];
        return;
    }
    pugi::xml_node response = presentation.append_child("response_lid");
    response.append_attribute("ident") = "response1";
    response.append_attribute("rcardinality") = "Single";
    pugi::xml_node render = response.append_child("render_choice");
    // Only multiple choice may shuffle; true/false always keeps "True" before "False", whatever
    // the option says.
    const bool shuffle = p.q.kind == QuestionKind::MultipleChoice && options.shuffleChoices;
    render.append_attribute("shuffle") = shuffle ? "Yes" : "No";
    const std::vector<std::string> texts = ChoiceTexts(p.q);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Idents count from 1: for i = 2, the ident is p.id + "_c" + Number(3).
        const std::string ident = p.id + "_c" + bank::Number(i + 1);
        pugi::xml_node label = render.append_child("response_label");
        label.append_attribute("ident") = ident.c_str();
        Material(label, "text/plain", texts[i]);
        // Builds a comma-separated list of every ident. This relies on `labels` coming in empty,
        // as WriteItem's fresh string does.
        if (!labels->empty()) *labels += ',';
        *labels += ident;
        // When `correct` names no offered choice, `right` keeps what it came in with.
        if (static_cast<int>(i) == p.q.correct) *right = ident;
    }
}

// Declares SCORE from 0 to 100 and optionally adds a feedback condition. The last condition sets
// SCORE to 100 when response1 equals `right`; otherwise SCORE keeps its default.
void ResponseProcessing(pugi::xml_node item, const PackageQuestion& p, const std::string& right) {
    pugi::xml_node processing = item.append_child("resprocessing");
    pugi::xml_node decvar = processing.append_child("outcomes").append_child("decvar");
    decvar.append_attribute("maxvalue") = "100";
    decvar.append_attribute("minvalue") = "0";
    decvar.append_attribute("varname") = "SCORE";
    decvar.append_attribute("vartype") = "Decimal";
    if (!p.q.explanation.empty()) {  // shown whatever the answer
        // The <other/> condition matches any answer. It must come first with continue="Yes",
        // because the scoring condition after it says continue="No".
        pugi::xml_node always = processing.append_child("respcondition");
        always.append_attribute("continue") = "Yes";
        always.append_child("conditionvar").append_child("other");
        pugi::xml_node display = always.append_child("displayfeedback");
        display.append_attribute("feedbacktype") = "Response";
        display.append_attribute("linkrefid") = "general_fb";
    }
    pugi::xml_node condition = processing.append_child("respcondition");
    condition.append_attribute("continue") = "No";
    pugi::xml_node equal = condition.append_child("conditionvar").append_child("varequal");
    equal.append_attribute("respident") = "response1";
    // Holds either the right label's ident or the typed answer's own text, as Presentation set it.
    equal.text() = right.c_str();
    pugi::xml_node set = condition.append_child("setvar");
    set.append_attribute("action") = "Set";
    set.append_attribute("varname") = "SCORE";
    set.text() = "100";
}

// The metadata node is appended before Presentation, so it precedes the presentation in the XML.
// original_answer_ids needs the labels Presentation collects, so that field is added to the
// earlier node afterwards.
void WriteItem(pugi::xml_node section, const PackageQuestion& p, const ExportOptions& options) {
    pugi::xml_node item = section.append_child("item");
    item.append_attribute("ident") = p.id.c_str();
    item.append_attribute("title") = ("Question " + bank::Number(p.number)).c_str();
    std::string right;
    std::string labels;
    pugi::xml_node metadata = item.append_child("itemmetadata").append_child("qtimetadata");
    MetadataField(metadata, "question_type", QuestionType(p.q.kind));
    // Each item is worth one point in the metadata, while its SCORE variable runs from 0 to 100.
    MetadataField(metadata, "points_possible", "1");
    Presentation(item, p, options, &right, &labels);
    MetadataField(metadata, "original_answer_ids", labels);
    ResponseProcessing(item, p, right);
    // The ident "general_fb" is the linkrefid ResponseProcessing points at. Both sides test the
    // same non-empty explanation, so a link never lacks its target.
    if (!p.q.explanation.empty()) {
        pugi::xml_node feedback = item.append_child("itemfeedback");
        feedback.append_attribute("ident") = "general_fb";
        Material(feedback.append_child("flow_mat"), "text/html", package::Html(p.q.explanation));
    }
}

}  // namespace

// The id prefix comes from the title, and the prepared questions become items in their returned
// order. A manifest naming the single assessment file is built, then both files are zipped;
// `warnings` and `written` pass through to the package helpers.
std::string ExportQti12(const std::vector<QuestionValues>& questions, const ExportOptions& options,
                        std::vector<BankMessage>* warnings, std::size_t* written) {
    const std::string prefix = package::IdPrefix(options.title);
    const std::vector<PackageQuestion> prepared = package::PrepareQuestions(questions, prefix, warnings, written);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("questestinterop");
    root.append_attribute("xmlns") = "http://www.imsglobal.org/xsd/ims_qtiasiv1p2";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xsi:schemaLocation") =
        "http://www.imsglobal.org/xsd/ims_qtiasiv1p2 http://www.imsglobal.org/xsd/ims_qtiasiv1p2p1.xsd";
    pugi::xml_node assessment = root.append_child("assessment");
    // The assessment, manifest and resource identifiers all extend the same prefix, so they stay
    // distinct within one package.
    assessment.append_attribute("ident") = (prefix + "_assessment").c_str();
    assessment.append_attribute("title") = package::TitleOf(options.title).c_str();
    MetadataField(assessment.append_child("qtimetadata"), "cc_maxattempts", "1");
    pugi::xml_node section = assessment.append_child("section");
    section.append_attribute("ident") = "root_section";
    for (const PackageQuestion& p : prepared) WriteItem(section, p, options);

    const package::PackageFile manifest =
        package::Manifest(prefix + "_manifest", "IMS Content", "1.1.3",
                          {{prefix + "_assessment_file", "imsqti_xmlv1p2", kAssessmentFile, {}}});
    // The manifest is the first zip entry and the assessment the second; `zipTime` goes to Zip
    // with them.
    return package::Zip({manifest, {kAssessmentFile, package::XmlText(doc)}}, options.zipTime, warnings);
}

}  // namespace quorvel
