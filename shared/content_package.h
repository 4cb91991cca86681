// What the QTI 1.2 and QTI 2.1 packages share: the questions prepared with their
// identifiers, texts as HTML and as XHTML, XML documents as text, the package's manifest
// and the zip that holds it all. Internal to the core: programs use interchange.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "bank_common.h"
#include "interchange.h"

namespace quorvel::package {

// A question to be written, its texts in UTF-8.
struct PackageQuestion {
    std::string id;      // unique in the package: "<prefix>_q<number>" ("_<place>" after it for a repeated number)
    std::size_t number;  // the question's number, or its place in the test (from 1) when it has none
    bank::Outgoing q;
};

// The package's identifiers start with this: "QV" and eight hex digits worked out from the
// test's name, so that the same test exported again gets the same identifiers and tests
// of other names other ones.
std::string IdPrefix(std::string_view title);

// The test's name for a title: "Test" when it has none.
std::string TitleOf(std::string_view title);

// The questions bank::Prepare finds whole, in order, with their texts as UTF-8; the
// others are left out with a warning naming them. `written` counts the questions kept.
std::vector<PackageQuestion> PrepareQuestions(const std::vector<QuestionValues>& questions,
                                              const std::string& idPrefix, std::vector<BankMessage>* warnings,
                                              std::size_t* written);

// A text as HTML: "&", "<", ">" and quotes escaped, each line break as "<br/>".
std::string Html(std::string_view utf8);

// Appends a text to an XHTML element: its lines as text, a <br/> between each two.
void AppendLines(pugi::xml_node parent, std::string_view utf8);

// A document as UTF-8 text, indented, after the declaration (which it is given) that
// names its encoding.
std::string XmlText(pugi::xml_document& doc);

// A file of the package: its path inside the zip and its bytes.
struct PackageFile {
    std::string path;
    std::string bytes;
};

// What the manifest lists of one file of the package.
struct Resource {
    std::string identifier;
    std::string type;  // "imsqti_xmlv1p2", "imsqti_item_xmlv2p1", ...
    std::string href;
    std::vector<std::string> dependencies;  // identifiers of other resources
};

// imsmanifest.xml in the IMS content packaging 1.1 namespace: no organization, a resource
// for each file. `schema` and `version` name what the package holds.
PackageFile Manifest(const std::string& identifier, std::string_view schema, std::string_view version,
                     const std::vector<Resource>& resources);

// The bytes of a zip holding the files in order, deflated (or stored when `deflate` is
// false), each stamped with `time` (seconds since 1970, UTC; 0 = now). Empty, with a
// warning, when libzip fails (which it does only when memory runs out).
std::string Zip(const std::vector<PackageFile>& files, std::int64_t time, std::vector<BankMessage>* warnings,
                bool deflate = true);

}  // namespace quorvel::package
