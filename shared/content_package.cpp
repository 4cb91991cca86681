// What the QTI packages share: prepared questions, texts as HTML and XHTML, the
// manifest (pugixml) and the zip (libzip, in memory).
#include "content_package.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <set>

#include "codepage.h"

namespace quorvel::package {

namespace {

// FNV-1a, 32 bits: a short, stable digest of a text.
std::uint32_t Digest(std::string_view text) {
    // Starts from the FNV offset basis, then XORs each byte in before multiplying by the FNV
    // prime, so every step wraps modulo 2^32 and the same text always yields the same digest.
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Every Windows-1252 byte maps to some character, so this replacement cannot fail; it only
// lengthens bytes at or above 0x80.
void ToUtf8(std::string* fileText) { *fileText = Cp1252ToUtf8(*fileText); }

}  // namespace

std::string IdPrefix(std::string_view title) {
    char digits[9];
    // Nine bytes hold the eight hex digits and the terminator; %08X zero-pads, so a digest of
    // 0x1A2B gives "QV00001A2B" and the prefix is always ten characters.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(Digest(title)));
    return std::string("QV") + digits;
}

// An empty title gives "Test"; any other title, even one of spaces, is kept as it is.
std::string TitleOf(std::string_view title) { return title.empty() ? "Test" : std::string(title); }

std::vector<PackageQuestion> PrepareQuestions(const std::vector<QuestionValues>& questions,
                                              const std::string& idPrefix, std::vector<BankMessage>* warnings,
                                              std::size_t* written) {
    std::vector<PackageQuestion> prepared;
    std::set<std::size_t> numbers;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const std::int16_t number = questions[i].number;
        // A question without a positive number takes its place from 1, so the third question,
        // numbered 0, is treated as number 3.
        bank::OutItem item(number > 0 ? static_cast<std::size_t>(number) : i + 1, warnings);
        std::optional<bank::Outgoing> out = bank::Prepare(questions[i], false, item);
        // A question bank::Prepare rejects is skipped before it gets an identifier, so identifiers
        // and the written count cover only the questions kept.
        if (!out) continue;
        ToUtf8(&out->question);
        ToUtf8(&out->explanation);
        for (std::string& choice : out->choices) ToUtf8(&choice);
        // A number seen before (numbers are not always unique) gets the question's place too.
        std::string id = idPrefix + "_q" + bank::Number(item.number());
        // Two questions numbered 5 at places 2 and 7 get "<prefix>_q5" and "<prefix>_q5_7"; the
        // set remembers numbers already given out.
        if (!numbers.insert(item.number()).second) id += "_" + bank::Number(i + 1);
        prepared.push_back({std::move(id), item.number(), std::move(*out)});
        // Called only after the question is in the result.
        item.Written();
    }
    // `written` may be null; the count is then not reported.
    if (written) *written = prepared.size();
    return prepared;
}

std::string Html(std::string_view utf8) {
    std::string html;
    html.reserve(utf8.size() + utf8.size() / 8);
    // Works on bytes: every byte of a multi-byte UTF-8 character is at least 0x80, so none matches
    // an escaped case and each passes through unchanged.
    for (char c : utf8) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        // Only '\n' marks a line break; a '\r' before it is copied as it is.
        case '\n': html += "<br/>"; break;
        default: html += c;
        }
    }
    return html;
}

void AppendLines(pugi::xml_node parent, std::string_view utf8) {
    bool first = true;
    for (std::string_view line : bank::SplitLines(utf8)) {
        // A <br/> goes before each line after the first, so an empty line between two others still
        // leaves two <br/> in a row.
        if (!first) parent.append_child("br");
        first = false;
        if (!line.empty()) parent.append_child(pugi::node_pcdata).set_value(std::string(line).c_str());
    }
}

namespace {

struct StringWriter : pugi::xml_writer {
    std::string text;
    // pugixml may call this many times while saving; each chunk is appended in order.
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string XmlText(pugi::xml_document& doc) {
    // The declaration is added to `doc` itself, so calling this twice on one document would give
    // it two declarations.
    pugi::xml_node declaration = doc.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return std::move(writer.text);
}

PackageFile Manifest(const std::string& identifier, std::string_view schema, std::string_view version,
                     const std::vector<Resource>& resources) {
    pugi::xml_document doc;
    pugi::xml_node manifest = doc.append_child("manifest");
    manifest.append_attribute("xmlns") = "http://www.imsglobal.org/xsd/imscp_v1p1";
    manifest.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    manifest.append_attribute("xsi:schemaLocation") =
        "http://www.imsglobal.org/xsd/imscp_v1p1 http://www.imsglobal.org/xsd/imscp_v1p1.xsd";
    manifest.append_attribute("identifier") = identifier.c_str();
    pugi::xml_node metadata = manifest.append_child("metadata");
    metadata.append_child("schema").text() = std::string(schema).c_str();
    metadata.append_child("schemaversion").text() = std::string(version).c_str();
    // The organizations element stays empty but is still written.
    manifest.append_child("organizations");
    pugi::xml_node list = manifest.append_child("resources");
    for (const Resource& r : resources) {
        pugi::xml_node resource = list.append_child("resource");
        resource.append_attribute("identifier") = r.identifier.c_str();
        resource.append_attribute("type") = r.type.c_str();
        resource.append_attribute("href") = r.href.c_str();
        resource.append_child("file").append_attribute("href") = r.href.c_str();
        for (const std::string& d : r.dependencies)
            resource.append_child("dependency").append_attribute("identifierref") = d.c_str();
    }
    return {"imsmanifest.xml", XmlText(doc)};
}

namespace {

std::string ZipFailure(zip_error_t* error) {
    // Holds libzip's description of whichever error was last set in `error`.
    return std::string("the package could not be made: ") + zip_error_strerror(error);
}

// The bytes a buffer source holds.
bool ReadAll(zip_source_t* source, std::string* bytes, zip_error_t* error) {
    if (zip_source_open(source) < 0) {
        zip_error_set(error, zip_error_code_zip(zip_source_error(source)), 0);
        return false;
    }
    // The size comes from seeking to the end and asking for the position; the source is then
    // rewound and read in one call, and a short read counts as a failure.
    bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(source) : -1;
    ok = ok && size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<std::size_t>(size));
        ok = zip_source_read(source, bytes->data(), static_cast<zip_uint64_t>(size)) == size;
    }
    if (!ok) zip_error_set(error, zip_error_code_zip(zip_source_error(source)), 0);
    // Reached on success and on failure alike, once the open has succeeded.
    zip_source_close(source);
    return ok;
}

}  // namespace

std::string Zip(const std::vector<PackageFile>& files, std::int64_t time, std::vector<BankMessage>* warnings,
                bool deflate) {
    // A time of 0 stamps each file with the current clock.
    const std::time_t stamp = time != 0 ? static_cast<std::time_t>(time) : std::time(nullptr);
    zip_error_t error;
    zip_error_init(&error);
    std::string bytes;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // With ZIP_TRUNCATE the archive starts empty and is written into `buffer` when it is closed.
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        zip_source_free(buffer);
    } else {
        zip_source_keep(buffer);  // the bytes are read back after the archive is closed
        bool ok = true;
        for (const PackageFile& file : files) {
            zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
            const zip_int64_t index = source ? zip_file_add(archive, file.path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
            // When the add fails the archive has not taken the source, so it is freed here.
            if (index < 0) zip_source_free(source);
            // The first file whose add, compression or time fails stops the loop; the archive is
            // then discarded and nothing is returned.
            ok = index >= 0 &&
                 zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                          deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0 &&
                 zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stamp, 0) == 0;
            if (!ok) break;
        }
        if (!ok) {
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
            zip_discard(archive);
        } else if (zip_close(archive) < 0) {
            zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), 0);
            zip_discard(archive);
        } else if (!ReadAll(buffer, &bytes, &error)) {
            bytes.clear();
        }
        // Drops the reference kept earlier, once the bytes have been read back or the archive
        // discarded.
        zip_source_free(buffer);
    }
    if (bytes.empty() && warnings) warnings->push_back({0, ZipFailure(&error)});
    zip_error_fini(&error);
    return bytes;
}

}  // namespace quorvel::package
