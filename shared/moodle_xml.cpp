// Moodle XML question banks: read and written with pugixml.
//
// A bank is <quiz> holding <question type="..."> elements. A test takes the
// multichoice questions with one right answer, truefalse and shortanswer; the texts
// are HTML (or plain text), turned into a test's plain file text on reading and
// written back as HTML with line breaks as <br>.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bank_common.h"
#include "codepage.h"
#include "interchange.h"

namespace quorvel {

using namespace bank;

namespace {

constexpr std::size_t kMaxXmlBank = 64u << 20;  // 64 MB, far more than any test's questions take
constexpr std::size_t kMaxQuestionElements = 1000000;  // as many as the lines of a GIFT bank
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---- Encodings -------------------------------------------------------------------

void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 (little or big endian, its byte-order mark dropped) as UTF-8; a lone
// surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        AppendUtf8(c, &out);
    }
    return out;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Whether `s` is `lower` with its letters in either case.
bool IsNoCase(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((s[i] >= 'A' && s[i] <= 'Z' ? s[i] + 0x20 : s[i]) != lower[i]) return false;
    }
    return true;
}

// The text without blanks at its ends (as TrimBlanks), as a view.
std::string_view BlanksTrimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The encoding named by the XML declaration at the start, lower case; empty when none.
std::string DeclaredEncoding(std::string_view text) {
    if (!StartsWith(text, "<?xml")) return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == npos) return {};
    const std::size_t quote = declaration.find_first_of("\"'", name);
    if (quote == npos) return {};
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == npos) return {};
    return LowerAscii(declaration.substr(quote + 1, end - quote - 1));
}

// The bank as UTF-8 without a byte-order mark: UTF-16 and the Western single-byte
// encodings are converted; a bank declared UTF-8 that is not is read as Windows-1252
// with a warning; any other declared encoding is refused. `asIs` tells whether the text
// is `bytes` itself after any byte-order mark (which `bytes` then no longer holds).
std::optional<std::string> XmlAsUtf8(std::string_view* view, ImportResult* result, bool* asIs) {
    std::string_view& bytes = *view;
    *asIs = false;
    if (StartsWith(bytes, "\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    if (StartsWith(bytes, std::string_view("<\0?\0", 4))) return Utf16ToUtf8(bytes, false);
    if (StartsWith(bytes, std::string_view("\0<\0?", 4))) return Utf16ToUtf8(bytes, true);
    if (StartsWith(bytes, kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    const std::string encoding = DeclaredEncoding(bytes);
    const bool western = encoding == "iso-8859-1" || encoding == "latin1" || encoding == "iso_8859-1" ||
                         encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-15" ||
                         encoding == "us-ascii" || encoding == "ascii";
    if (western) return Cp1252ToUtf8(std::string(bytes));
    if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8") {
        result->errors.push_back({0, "the bank's encoding \"" + encoding + "\" is not read: save it as UTF-8"});
        return std::nullopt;
    }
    if (IsUtf8(bytes)) {
        *asIs = true;
        return std::string(bytes);
    }
    result->warnings.push_back({0, "the bank is not UTF-8: read as Windows-1252 (Western European) text"});
    return Cp1252ToUtf8(std::string(bytes));
}

// The line feeds in a text, counted sixteen bytes at a time where the processor
// allows, otherwise eight.
long LineFeeds(std::string_view text) {
    long count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (i + 16 <= text.size()) {
        // Each byte of `sums` counts the line feeds at its place, down from 0 (a match
        // is -1), for at most 255 blocks; then the bytes are added up.
        __m128i sums = _mm_setzero_si128();
        const std::size_t blocks = std::min<std::size_t>((text.size() - i) / 16, 255);
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t x = word ^ (kOnes * '\n');  // a zero byte where a line feed was
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        count += static_cast<long>(((zero >> 7) * kOnes) >> 56);  // the ones in each byte summed
    }
    for (; i < text.size(); ++i) count += text[i] == '\n';
    return count;
}

// Line numbers of offsets into a text, counted onwards from the last offset asked for
// (a reader asks in document order).
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    long LineOf(std::ptrdiff_t offset) {
        if (offset < 0) return 0;
        auto at = static_cast<std::size_t>(offset);
        if (at > text_.size()) at = text_.size();
        if (at < at_) {
            at_ = 0;
            line_ = 1;
        }
        line_ += LineFeeds(text_.substr(at_, at - at_));
        at_ = at;
        return line_;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    long line_ = 1;
};

// ---- HTML to text ----------------------------------------------------------------

struct NamedEntity {
    const char* name;
    char32_t code;
};

// The named character references whose characters Windows-1252 holds.
constexpr NamedEntity kNamedEntities[] = {
    {"quot", '"'},       {"amp", '&'},         {"apos", '\''},       {"lt", '<'},          {"gt", '>'},
    {"euro", 0x20AC},    {"sbquo", 0x201A},    {"fnof", 0x192},      {"bdquo", 0x201E},    {"hellip", 0x2026},
    {"dagger", 0x2020},  {"Dagger", 0x2021},   {"circ", 0x2C6},      {"permil", 0x2030},   {"Scaron", 0x160},
    {"lsaquo", 0x2039},  {"OElig", 0x152},     {"Zcaron", 0x17D},    {"lsquo", 0x2018},    {"rsquo", 0x2019},
    {"ldquo", 0x201C},   {"rdquo", 0x201D},    {"bull", 0x2022},     {"ndash", 0x2013},    {"mdash", 0x2014},
    {"tilde", 0x2DC},    {"trade", 0x2122},    {"scaron", 0x161},    {"rsaquo", 0x203A},   {"oelig", 0x153},
    {"zcaron", 0x17E},   {"Yuml", 0x178},      {"nbsp", 0xA0},       {"iexcl", 0xA1},      {"cent", 0xA2},
    {"pound", 0xA3},     {"curren", 0xA4},     {"yen", 0xA5},        {"brvbar", 0xA6},     {"sect", 0xA7},
    {"uml", 0xA8},       {"copy", 0xA9},       {"ordf", 0xAA},       {"laquo", 0xAB},      {"not", 0xAC},
    {"shy", 0xAD},       {"reg", 0xAE},        {"macr", 0xAF},       {"deg", 0xB0},        {"plusmn", 0xB1},
    {"sup2", 0xB2},      {"sup3", 0xB3},       {"acute", 0xB4},      {"micro", 0xB5},      {"para", 0xB6},
    {"middot", 0xB7},    {"cedil", 0xB8},      {"sup1", 0xB9},       {"ordm", 0xBA},       {"raquo", 0xBB},
    {"frac14", 0xBC},    {"frac12", 0xBD},     {"frac34", 0xBE},     {"iquest", 0xBF},     {"Agrave", 0xC0},
    {"Aacute", 0xC1},    {"Acirc", 0xC2},      {"Atilde", 0xC3},     {"Auml", 0xC4},       {"Aring", 0xC5},
    {"AElig", 0xC6},     {"Ccedil", 0xC7},     {"Egrave", 0xC8},     {"Eacute", 0xC9},     {"Ecirc", 0xCA},
    {"Euml", 0xCB},      {"Igrave", 0xCC},     {"Iacute", 0xCD},     {"Icirc", 0xCE},      {"Iuml", 0xCF},
    {"ETH", 0xD0},       {"Ntilde", 0xD1},     {"Ograve", 0xD2},     {"Oacute", 0xD3},     {"Ocirc", 0xD4},
    {"Otilde", 0xD5},    {"Ouml", 0xD6},       {"times", 0xD7},      {"Oslash", 0xD8},     {"Ugrave", 0xD9},
    {"Uacute", 0xDA},    {"Ucirc", 0xDB},      {"Uuml", 0xDC},       {"Yacute", 0xDD},     {"THORN", 0xDE},
    {"szlig", 0xDF},     {"agrave", 0xE0},     {"aacute", 0xE1},     {"acirc", 0xE2},      {"atilde", 0xE3},
    {"auml", 0xE4},      {"aring", 0xE5},      {"aelig", 0xE6},      {"ccedil", 0xE7},     {"egrave", 0xE8},
    {"eacute", 0xE9},    {"ecirc", 0xEA},      {"euml", 0xEB},       {"igrave", 0xEC},     {"iacute", 0xED},
    {"icirc", 0xEE},     {"iuml", 0xEF},       {"eth", 0xF0},        {"ntilde", 0xF1},     {"ograve", 0xF2},
    {"oacute", 0xF3},    {"ocirc", 0xF4},      {"otilde", 0xF5},     {"ouml", 0xF6},       {"divide", 0xF7},
    {"oslash", 0xF8},    {"ugrave", 0xF9},     {"uacute", 0xFA},     {"ucirc", 0xFB},      {"uuml", 0xFC},
    {"yacute", 0xFD},    {"thorn", 0xFE},      {"yuml", 0xFF},
};

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The character reference at the start of `s` ("&eacute;", "&#233;", "&#xE9;"): its
// character and length, or nothing when `s` starts with none this reader knows.
std::optional<std::pair<char32_t, std::size_t>> EntityAt(std::string_view s) {
    const std::size_t semicolon = s.substr(0, 12).find(';');  // the longest reference known is 10
    if (semicolon == npos || semicolon < 2) return std::nullopt;
    const std::string_view body = s.substr(1, semicolon - 1);
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return std::nullopt;
        char32_t code = 0;
        for (char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return std::nullopt;
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
            if (code > 0x10FFFF) code = 0x110000;  // out of range: stays so
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        return std::make_pair(code, semicolon + 1);
    }
    for (const NamedEntity& entity : kNamedEntities) {
        if (body == entity.name) return std::make_pair(entity.code, semicolon + 1);
    }
    return std::nullopt;
}

// Where `lowerWhat` first stands in `s` from `from` on, letter case aside; the end of
// `s` when nowhere.
std::size_t FindNoCase(std::string_view s, std::string_view lowerWhat, std::size_t from) {
    for (std::size_t i = from; i + lowerWhat.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerWhat.size() && (s[i + k] | (s[i + k] >= 'A' && s[i + k] <= 'Z' ? 0x20 : 0)) == lowerWhat[k]) ++k;
        if (k == lowerWhat.size()) return i;
    }
    return s.size();
}

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Tags that show their content as a block of its own: a line break before and after.
bool IsBlockTag(std::string_view name) {
    static constexpr std::string_view kBlocks[] = {"p",  "div", "li", "ul", "ol", "h1", "h2", "h3", "h4",
                                                   "h5", "h6",  "tr", "table", "blockquote", "pre", "hr",
                                                   "dl", "dt", "dd", "section", "article", "header", "footer"};
    for (std::string_view block : kBlocks) {
        if (name == block) return true;
    }
    return false;
}

// Where HtmlAsText puts the text it shows: UTF-8 as it stands.
class Utf8Sink {
public:
    explicit Utf8Sink(std::string* out) : out_(*out) {}
    bool empty() const { return out_.empty(); }
    char back() const { return out_.back(); }
    void pop_back() { out_.pop_back(); }
    void Ascii(char c) { out_ += c; }
    void Char(char32_t c) { AppendUtf8(c, &out_); }
    void Run(std::string_view utf8) { out_.append(utf8); }

private:
    std::string& out_;
};

// Where HtmlAsText puts the text straight as file text (Windows-1252), converted as
// FileText converts it: a character Windows-1252 lacks, and a byte no text holds, become
// "?" (`replaced`). A combining accent (which ToFileText composes with the letter before
// it) or bytes that are not UTF-8 set `general`: the text is then read the general way.
// A space and a line feed are the same byte in both, so the text's white space is
// decided alike.
class FileTextSink {
public:
    explicit FileTextSink(std::string* out) : out_(*out) {}
    bool empty() const { return out_.empty(); }
    char back() const { return out_.back(); }
    void pop_back() { out_.pop_back(); }
    void Ascii(char c) { out_ += c; }
    void Char(char32_t c) {
        if (c >= 0x300 && c <= 0x33F) {
            general = true;
            return;
        }
        Put(Cp1252ByteOf(c), c == '?');
    }
    void Run(std::string_view utf8) {
        const std::size_t size = utf8.size();
        for (std::size_t i = 0; i < size;) {
            // Printable ASCII is copied as it stands, found eight bytes at a time.
            std::size_t run = i;
            for (std::uint64_t word = 0; run + sizeof word <= size; run += sizeof word) {
                std::memcpy(&word, utf8.data() + run, sizeof word);
                if (!AllPrintableAscii(word)) break;
            }
            while (run < size && utf8[run] >= 0x20 && utf8[run] < 0x7F) ++run;
            out_.append(utf8.data() + i, run - i);
            if (run == size) return;
            if (static_cast<unsigned char>(utf8[run]) < 0x80) {
                Put(utf8[run], false);
                i = run + 1;
                continue;
            }
            char32_t c = 0;
            const std::size_t length = DecodeUtf8At(utf8, run, &c);
            if (length == 0) {
                general = true;
                return;
            }
            Char(c);
            i = run + length;
        }
    }

    bool replaced = false;
    bool general = false;

private:
    void Put(char b, bool wasQuestionMark) {
        if (IsUnheldByte(b) || (b == '?' && !wasQuestionMark)) {
            b = '?';
            replaced = true;
        }
        out_ += b;
    }

    std::string& out_;
};

// Where a run of characters HTML shows as they stand ends, from `i` on: at "<", "&", or
// white space other than one space before a character that is not white space.
// Sixteen bytes are looked at at once where the processor allows.
std::size_t RunEnd(std::string_view html, std::size_t i) {
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi8('<'), ampersand = _mm_set1_epi8('&'), space = _mm_set1_epi8(' '),
                  tab = _mm_set1_epi8('\t'), lineFeed = _mm_set1_epi8('\n'), formFeed = _mm_set1_epi8('\f'),
                  carriageReturn = _mm_set1_epi8('\r');
    const auto otherSpace = [&](__m128i b) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, tab), _mm_cmpeq_epi8(b, lineFeed)),
                            _mm_or_si128(_mm_cmpeq_epi8(b, formFeed), _mm_cmpeq_epi8(b, carriageReturn)));
    };
    for (; i + 17 <= html.size(); i += 16) {  // sixteen bytes and the one after them
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html.data() + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html.data() + i + 1));
        const __m128i spaces = _mm_cmpeq_epi8(bytes, space);
        const __m128i nextSpaces = _mm_or_si128(_mm_cmpeq_epi8(next, space), otherSpace(next));
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), _mm_cmpeq_epi8(bytes, ampersand)),
                         _mm_or_si128(otherSpace(bytes), _mm_and_si128(spaces, nextSpaces)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < html.size(); ++i) {
        const char d = html[i];
        if (d == '<' || d == '&') break;
        if (IsHtmlSpace(d) && (d != ' ' || i + 1 == html.size() || IsHtmlSpace(html[i + 1]))) break;
    }
    return i;
}

// HTML as the plain text a browser shows: <br> a line break, paragraphs, divisions and
// list items on lines of their own, other tags dropped, character references decoded,
// runs of white space one space; no blanks at line ends. UTF-8 in; out through `out`
// (Utf8Sink, FileTextSink). `media` (when given) is set when a dropped tag showed an
// image or other media, or named a file of the bank.
template <class Sink>
void HtmlAsText(std::string_view html, bool* media, Sink& out) {
    bool space = false;  // white space seen since the last character shown
    const auto lineBreak = [&](bool always) {
        space = false;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (always || (!out.empty() && out.back() != '\n')) out.Ascii('\n');
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<' && i + 1 < html.size() && html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            i = end == npos ? html.size() : end + 3;
            continue;
        }
        if (c == '<' && i + 1 < html.size() &&
            (IsAsciiAlnum(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?')) {
            const std::size_t end = html.find('>', i);
            const std::string_view tag = html.substr(i + 1, (end == npos ? html.size() : end) - i - 1);
            i = end == npos ? html.size() : end + 1;
            std::size_t n = tag.empty() || tag[0] != '/' ? 0 : 1;
            const std::size_t nameStart = n;
            while (n < tag.size() && IsAsciiAlnum(tag[n])) ++n;
            char lower[16];  // the tag's name in lower case; longer names are no tag this reader knows
            std::size_t length = 0;
            for (std::size_t k = nameStart; k < n && length < sizeof lower; ++k)
                lower[length++] = static_cast<char>(tag[k] >= 'A' && tag[k] <= 'Z' ? tag[k] + 0x20 : tag[k]);
            const std::string_view name(lower, n - nameStart <= sizeof lower ? length : 0);
            if (media && (name == "img" || name == "object" || name == "embed" || name == "video" ||
                          name == "audio" || name == "iframe" || tag.find("@@PLUGINFILE@@") != npos))
                *media = true;
            if (name == "br") {
                lineBreak(true);
            } else if (IsBlockTag(name)) {
                lineBreak(false);
            } else if ((name == "script" || name == "style") && nameStart == 0) {
                i = FindNoCase(html, "</" + std::string(name), i);
            }
            continue;
        }
        if (IsHtmlSpace(c)) {
            space = space || (!out.empty() && out.back() != '\n');
            ++i;
            continue;
        }
        if (space) out.Ascii(' ');
        space = false;
        if (c == '&') {
            if (const auto entity = EntityAt(html.substr(i))) {
                out.Char(entity->first);
                i += entity->second;
                continue;
            }
        }
        // A run of characters shown as they stand, at once: single spaces between words
        // stand too.
        const std::size_t end = RunEnd(html, i + 1);
        out.Run(html.substr(i, end - i));
        i = end;
    }
}

std::string HtmlToText(std::string_view html, bool* media = nullptr) {
    std::string text;
    text.reserve(html.size());
    Utf8Sink sink(&text);
    HtmlAsText(html, media, sink);
    return text;
}

// ---- Reading ---------------------------------------------------------------------

// Whether an element's or attribute's name is `want`, compared here rather than by a
// call into the C library for each name.
bool NameIs(const char* name, const char* want) {
    for (; *want; ++name, ++want) {
        if (*name != *want) return false;
    }
    return *name == 0;
}

// The node's first attribute named `name` (as node.attribute(name)).
pugi::xml_attribute AttributeOf(pugi::xml_node node, const char* name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (NameIs(a.name(), name)) return a;
    }
    return {};
}

// The node's first child element named `name` (as node.child(name)).
pugi::xml_node ChildOf(pugi::xml_node node, const char* name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (NameIs(child.name(), name)) return child;
    }
    return {};
}

// The node's next sibling named `name` (as node.next_sibling(name)).
pugi::xml_node NextSibling(pugi::xml_node node, const char* name) {
    for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling()) {
        if (NameIs(next.name(), name)) return next;
    }
    return {};
}

// Every piece of character data right inside a node, joined (a text may mix plain
// data and CDATA sections).
std::string DataOf(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// The same without a copy when the node holds one piece of data (as it mostly does);
// `joined` keeps the text otherwise.
std::string_view DataView(pugi::xml_node node, std::string* joined) {
    const pugi::xml_node first = node.first_child();
    if (!first) return {};
    const pugi::xml_node_type type = first.type();
    if ((type == pugi::node_pcdata || type == pugi::node_cdata) && !first.next_sibling()) return first.value();
    *joined = DataOf(node);
    return *joined;
}

bool IsAsIs(std::string_view text) {
    std::size_t i = 0;
    // Eight bytes at a time while they are all printable ASCII (20..7E).
    for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (!AllPrintableAscii(word)) break;
    }
    for (; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x7F || (b < 0x20 && text[i] != '\n' && text[i] != '\t')) return false;
    }
    return true;
}

// UTF-8 as file text, as ToFileText gives it, with less work for text without a
// combining accent: each character Windows-1252 lacks gives one more "?" than the text
// had.
std::string FileText(const std::string& utf8, bool* replaced) {
    if (utf8.find('\xCC') != npos) return ToFileText(utf8, replaced);
    std::string text = Utf8ToCp1252(utf8);
    *replaced = std::count(text.begin(), text.end(), '?') != std::count(utf8.begin(), utf8.end(), '?');
    for (char& c : text) {
        if (IsUnheldByte(c)) {
            c = '?';
            *replaced = true;
        }
    }
    return text;
}

// File text with no blanks or line breaks at its ends.
std::string_view TrimmedView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (IsBlank(text[begin]) || text[begin] == '\n')) ++begin;
    while (end > begin && (IsBlank(text[end - 1]) || text[end - 1] == '\n')) --end;
    return text.substr(begin, end - begin);
}

std::string TrimmedText(std::string_view text) { return std::string(TrimmedView(text)); }

void Trim(std::string* text) {
    const std::string_view kept = TrimmedView(*text);
    const std::size_t begin = static_cast<std::size_t>(kept.data() - text->data());
    text->erase(begin + kept.size());
    text->erase(0, begin);
}

// Reads the <question> elements of a bank.
class QuestionReader {
public:
    QuestionReader(const ImportOptions& options, ImportResult* result) : options_(options), result_(result) {}

    void Read(pugi::xml_node question, long line) {
        Item item(line, result_);
        files_ = false;
        replaced_ = false;
        const std::string_view type = AttributeOf(question, "type").value();
        if (type == "category" || type == "description") return;
        const Parts& parts = PartsOf(question);
        QuestionValues q;
        bool read = false;
        if (type == "multichoice") {
            read = MultipleChoice(parts, &q, item);
        } else if (type == "truefalse") {
            read = TrueFalse(parts, &q, item);
        } else if (type == "shortanswer") {
            read = ShortAnswer(parts, &q, item);
        } else {
            const std::string shown = type.size() <= 40 ? std::string(type) : std::string(type.substr(0, 40)) + "...";
            item.Skip(type.empty() ? std::string("the question has no type")
                                   : "a test cannot hold questions of type \"" + shown + "\"");
            return;
        }
        if (!read) return;
        q.question = Text(parts.questiontext, "html");
        q.explanation = Text(parts.generalfeedback, "html");
        if (files_) item.Note("its embedded files (images) are not kept, a test holds text only");
        if (replaced_) item.Note("a character a test cannot hold became \"?\"");
        Admit(std::move(q), options_, item);
    }

private:
    // The elements of a question a test takes something from, found in one pass.
    struct Parts {
        pugi::xml_node questiontext;
        pugi::xml_node generalfeedback;
        pugi::xml_node single;
        pugi::xml_node usecase;
        std::vector<pugi::xml_node> answers;
    };

    // The parts are kept from one question to the next, so that their list of answers
    // keeps its room.
    const Parts& PartsOf(pugi::xml_node question) {
        Parts& parts = parts_;
        parts.questiontext = parts.generalfeedback = parts.single = parts.usecase = pugi::xml_node();
        parts.answers.clear();
        for (pugi::xml_node child = question.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();
            switch (name[0]) {  // the first letter first: a question has a dozen elements
            case 'a':
                if (NameIs(name, "answer")) parts.answers.push_back(child);
                break;
            case 'q':
                if (NameIs(name, "questiontext")) parts.questiontext = child;
                break;
            case 'g':
                if (NameIs(name, "generalfeedback")) parts.generalfeedback = child;
                break;
            case 's':
                if (NameIs(name, "single")) parts.single = child;
                break;
            case 'u':
                if (NameIs(name, "usecase")) parts.usecase = child;
                break;
            case 'i':  // where older versions of the platform put a question's picture
                if (NameIs(name, "image") || NameIs(name, "image_base64")) files_ = true;
                break;
            default: break;
            }
        }
        return parts;
    }

    struct Answer {
        std::string text;
        double fraction = 0;
        bool feedback = false;
    };

    // The text of an element holding <text> (questiontext, answer, ...), as file text.
    std::string Text(pugi::xml_node holder, const char* defaultFormat) {
        if (!holder) return {};
        pugi::xml_node text;
        for (pugi::xml_node child = holder.first_child(); child; child = child.next_sibling()) {
            const char* name = child.name();
            if (!text && NameIs(name, "text")) {
                text = child;
            } else if (NameIs(name, "file")) {
                files_ = true;
            }
        }
        return TextOf(text, AttributeOf(holder, "format"), defaultFormat);
    }

    // The text of <text> in the format `format` names (or `defaultFormat`), as file text.
    std::string TextOf(pugi::xml_node textElement, pugi::xml_attribute format, const char* defaultFormat) {
        std::string joined;
        const std::string_view data = textElement ? DataView(textElement, &joined) : std::string_view();
        const bool html = NameIs(format ? format.value() : defaultFormat, "html");
        // Straight into file text, in room for it made at once (the file text is never
        // longer than the data); the general way only for a combining accent or bytes
        // that are not UTF-8.
        std::string text;
        text.reserve(data.size());
        FileTextSink sink(&text);
        if (html) {
            HtmlAsText(data, &files_, sink);
        } else {
            sink.Run(data);
        }
        if (sink.general) {
            text = html ? HtmlToText(data, &files_) : std::string(data);
            if (!IsAsIs(text)) {
                bool replaced = false;
                text = FileText(text, &replaced);
                replaced_ = replaced_ || replaced;
            }
        } else {
            replaced_ = replaced_ || sink.replaced;
        }
        Trim(&text);
        return text;
    }

    // "100", "100.0000000", "-50", "33.33333": the value, 0 when it is no number.
    static double Fraction(std::string_view s) {
        while (!s.empty() && IsHtmlSpace(s.front())) s.remove_prefix(1);
        while (!s.empty() && IsHtmlSpace(s.back())) s.remove_suffix(1);
        double sign = 1;
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            sign = s[0] == '-' ? -1 : 1;
            s.remove_prefix(1);
        }
        double value = 0;
        double scale = 0;
        for (char c : s) {
            if (c == '.' && scale == 0) {
                scale = 1;
            } else if (c >= '0' && c <= '9') {
                if (scale == 0) {
                    value = value * 10 + (c - '0');
                } else {
                    scale /= 10;
                    value += (c - '0') * scale;
                }
            } else {
                return 0;
            }
        }
        return sign * value;
    }
    static bool Full(double fraction) { return std::fabs(fraction - 100) < 1e-6; }

    // The question's answers, kept from one question to the next for their room. Each
    // answer's elements and attributes are gone through once.
    std::vector<Answer>& Answers(const Parts& parts) {
        std::vector<Answer>& answers = answers_;
        answers.resize(parts.answers.size());
        for (std::size_t i = 0; i < parts.answers.size(); ++i) {
            const pugi::xml_node a = parts.answers[i];
            Answer& answer = answers[i];
            pugi::xml_node text;
            pugi::xml_node feedback;
            for (pugi::xml_node child = a.first_child(); child; child = child.next_sibling()) {
                const char* name = child.name();
                if (!text && NameIs(name, "text")) {
                    text = child;
                } else if (NameIs(name, "file")) {
                    files_ = true;
                } else if (!feedback && NameIs(name, "feedback")) {
                    feedback = child;
                }
            }
            pugi::xml_attribute fraction;
            pugi::xml_attribute format;
            for (pugi::xml_attribute attribute = a.first_attribute(); attribute; attribute = attribute.next_attribute()) {
                const char* name = attribute.name();
                if (!fraction && NameIs(name, "fraction")) {
                    fraction = attribute;
                } else if (!format && NameIs(name, "format")) {
                    format = attribute;
                }
            }
            answer.text = TextOf(text, format, "plain_text");
            answer.fraction = Fraction(fraction.value());
            answer.feedback = false;
            if (feedback) {
                bool media = false;
                answer.feedback = !TrimmedText(HtmlToText(DataOf(feedback.child("text")), &media)).empty();
                answer.feedback = answer.feedback || media || feedback.child("file");
            }
        }
        return answers;
    }

    static void NoteFeedback(const std::vector<Answer>& answers, Item& item) {
        for (const Answer& a : answers) {
            if (a.feedback) {
                item.Note("the feedback on single answers was dropped, a test holds one explanation per question");
                return;
            }
        }
    }

    bool MultipleChoice(const Parts& parts, QuestionValues* q, Item& item) {
        std::string joined;
        const std::string_view single = BlanksTrimmed(DataView(parts.single, &joined));
        if (IsNoCase(single, "false") || single == "0")
            return item.Skip("several answers may be right (<single>false</single>), a test's multiple choice has "
                             "one right answer");
        std::vector<Answer>& answers = Answers(parts);
        if (answers.size() > 5)
            return item.Skip("it has " + Number(answers.size()) + " answers, a test holds at most five");
        if (answers.size() < 2) return item.Skip("it has fewer than two answers, a test needs at least two");
        int right = -1;
        bool partial = false;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            if (answers[i].text.empty()) return item.Skip("answer " + Number(i + 1) + " has no text");
            if (Full(answers[i].fraction)) {
                if (right >= 0) return item.Skip("several answers have full credit, a test takes one right answer");
                right = static_cast<int>(i);
            } else if (answers[i].fraction > 0 && answers[i].fraction < 100) {
                partial = true;
            }
            q->choices[i] = std::move(answers[i].text);
        }
        if (right < 0) return item.Skip("no answer has full credit (fraction 100)");
        if (partial) item.Note("partial credit is not kept: answers given only some of the credit count as wrong");
        NoteFeedback(answers, item);
        q->kind = QuestionKind::MultipleChoice;
        q->correct = right;
        return true;
    }

    bool TrueFalse(const Parts& parts, QuestionValues* q, Item& item) {
        const std::vector<Answer>& answers = Answers(parts);
        int right = -1;
        bool sawTrue = false;
        bool sawFalse = false;
        for (const Answer& a : answers) {
            const bool isTrue = IsNoCase(a.text, "true");
            if (!isTrue && !IsNoCase(a.text, "false")) return item.Skip("its answers are not \"true\" and \"false\"");
            (isTrue ? sawTrue : sawFalse) = true;
            if (Full(a.fraction)) {
                if (right >= 0) return item.Skip("both answers have full credit");
                right = isTrue ? 0 : 1;
            }
        }
        if (!sawTrue || !sawFalse || answers.size() != 2)
            return item.Skip("its answers are not \"true\" and \"false\"");
        if (right < 0) return item.Skip("neither answer has full credit (fraction 100)");
        NoteFeedback(answers, item);
        q->kind = QuestionKind::TrueFalse;
        q->choices[0] = "TRUE";
        q->choices[1] = "FALSE";
        q->correct = right;
        return true;
    }

    bool ShortAnswer(const Parts& parts, QuestionValues* q, Item& item) {
        const std::vector<Answer>& answers = Answers(parts);
        const Answer* first = nullptr;
        for (const Answer& a : answers) {
            if (Full(a.fraction)) {
                first = &a;
                break;
            }
        }
        if (!first) return item.Skip("no answer has full credit (fraction 100)");
        std::string answer;
        for (std::size_t i = 0; i < first->text.size(); ++i) {
            const char c = first->text[i];
            if (c == '\\' && i + 1 < first->text.size() && first->text[i + 1] == '*') {
                answer += '*';
                ++i;
            } else if (c == '*') {
                return item.Skip("its answer holds the wildcard \"*\", which a test cannot hold (\"\\*\" is a "
                                 "literal star)");
            } else {
                answer += c;
            }
        }
        if (answer.empty()) return item.Skip("its answer has no text");
        if (answers.size() > 1) item.Note("its other answers were dropped, a test takes one typed answer");
        std::string joined;
        if (BlanksTrimmed(DataView(parts.usecase, &joined)) == "1")
            item.Note("a test compares typed answers ignoring letter case");
        NoteFeedback(answers, item);
        q->kind = QuestionKind::Typed;
        q->choices[0] = std::move(answer);
        q->correct = 0;
        return true;
    }

    const ImportOptions& options_;
    ImportResult* result_;
    bool files_ = false;
    bool replaced_ = false;
    Parts parts_;
    std::vector<Answer> answers_;
};

// ---- Writing ---------------------------------------------------------------------

// Whether the text reads back as itself from HTML: no white space that a browser would
// fold into one space or drop.
bool HtmlHolds(std::string_view text) {
    if (text.empty()) return true;
    if (text.front() == ' ' || text.back() == ' ' || text.front() == '\n' || text.back() == '\n') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\r' || c == '\f') return false;
        if (c == ' ' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n')) return false;
        if (c == '\n' && i + 1 < text.size() && text[i + 1] == ' ') return false;
    }
    return true;
}

// File text as UTF-8 HTML, appended to `out` in one pass: the characters HTML gives a
// meaning escaped, line breaks as <br>, runs of other ASCII copied at once.
void AppendHtml(std::string* out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* escaped = nullptr;
        switch (c) {
        case '&': escaped = "&amp;"; break;
        case '<': escaped = "&lt;"; break;
        case '>': escaped = "&gt;"; break;
        case '"': escaped = "&quot;"; break;
        case '\n': escaped = "<br>"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x80) continue;
        }
        out->append(text.data() + run, i - run);
        if (escaped) {
            *out += escaped;
        } else {
            AppendCp1252AsUtf8(out, text.substr(i, 1));
        }
        run = i + 1;
    }
    out->append(text.data() + run, text.size() - run);
}

// The texts a question is written with, kept from one question to the next.
struct Scratch {
    std::string text;
    std::string answer;
};

// Sets the text element of `holder`: as HTML when HTML holds it, otherwise as plain
// text, which keeps its white space. (Which white space HTML holds is the same in file
// text as in UTF-8: only ASCII characters decide it.)
void SetText(pugi::xml_node holder, std::string_view fileText, bool html, Scratch& scratch) {
    const bool asHtml = html && HtmlHolds(fileText);
    holder.append_attribute("format").set_value(asHtml ? "html" : html ? "plain_text" : "moodle_auto_format");
    pugi::xml_node text = holder.append_child("text");
    if (fileText.empty()) return;
    scratch.text.clear();
    if (asHtml) {
        AppendHtml(&scratch.text, fileText);
    } else {
        AppendCp1252AsUtf8(&scratch.text, fileText);
    }
    text.append_child(pugi::node_pcdata).set_value(scratch.text.data(), scratch.text.size());
}

void SetData(pugi::xml_node parent, const char* name, const char* value) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(value);
}

// "3 What is the capital of…": the number and the question's first words, about 40
// characters, as UTF-8, into `name`.
void NameOf(std::size_t number, const std::string& question, std::string* name) {
    constexpr std::size_t kWords = 40;
    char words[kWords + 1];  // file text: the words, with a space between them
    std::size_t size = 0;
    bool cut = false;
    for (std::size_t i = 0; i < question.size();) {
        while (i < question.size() && (IsBlank(question[i]) || question[i] == '\n')) ++i;
        std::size_t end = i;
        while (end < question.size() && !IsBlank(question[end]) && question[end] != '\n') ++end;
        if (end == i) break;
        if (size != 0 && size + 1 + (end - i) > kWords) {
            cut = true;
            break;
        }
        if (size != 0) words[size++] = ' ';
        const std::size_t length = std::min(end - i, kWords);
        question.copy(words + size, length, i);
        size += length;
        if (end - i > kWords) {
            cut = true;
            break;
        }
        i = end;
    }
    name->clear();
    AppendNumber(name, number);
    *name += ' ';
    AppendCp1252AsUtf8(name, std::string_view(words, size));
    if (cut) *name += "\xE2\x80\xA6";
}

// The texts of a question with no line breaks at their ends, which HTML and the reader
// drop; true when one had any.
bool DropEndLineBreaks(Outgoing* q) {
    bool dropped = false;
    const auto drop = [&](std::string* text) {
        const std::size_t size = text->size();
        Trim(text);
        dropped = dropped || text->size() != size;
    };
    drop(&q->question);
    drop(&q->explanation);
    for (std::string& choice : q->choices) drop(&choice);
    return dropped;
}

bool WriteQuestion(Outgoing& q, pugi::xml_node parent, OutItem& item, Scratch& scratch) {
    if (DropEndLineBreaks(&q)) {
        if (q.question.empty()) return item.LeaveOut("it has no text");
        for (std::size_t i = 0; i < q.choices.size(); ++i) {
            if (q.choices[i].empty()) return item.LeaveOut("choice " + Number(i + 1) + " has no text");
        }
        if (const auto same = SameChoices(q.choices)) return item.LeaveOut(SameChoicesText(*same));
        item.Note("line breaks at the start or end of its texts were dropped");
    }
    static const char* const kTypes[] = {"truefalse", "shortanswer", "multichoice"};
    pugi::xml_node question = parent.append_child("question");
    question.append_attribute("type").set_value(kTypes[static_cast<int>(q.kind)]);
    NameOf(item.number(), q.question, &scratch.answer);
    question.append_child("name").append_child("text").append_child(pugi::node_pcdata).set_value(
        scratch.answer.data(), scratch.answer.size());
    SetText(question.append_child("questiontext"), q.question, true, scratch);
    SetText(question.append_child("generalfeedback"), q.explanation, true, scratch);
    SetData(question, "defaultgrade", "1");
    SetData(question, "penalty", q.kind == QuestionKind::TrueFalse ? "1" : "0.3333333");
    SetData(question, "hidden", "0");
    const auto answer = [&](std::string_view text, bool right, bool html) {
        pugi::xml_node a = question.append_child("answer");
        a.append_attribute("fraction").set_value(right ? "100" : "0");
        SetText(a, text, html, scratch);
    };
    switch (q.kind) {
    case QuestionKind::TrueFalse:
        answer("true", q.correct == 0, false);
        answer("false", q.correct == 1, false);
        break;
    case QuestionKind::Typed: {
        SetData(question, "usecase", "0");
        std::string& escaped = scratch.answer;
        escaped.clear();
        for (char c : q.choices[0]) {
            if (c == '*') escaped += '\\';
            escaped += c;
        }
        answer(escaped, true, false);
        break;
    }
    case QuestionKind::MultipleChoice:
        SetData(question, "single", "true");
        SetData(question, "shuffleanswers", "1");
        SetData(question, "answernumbering", "abc");
        for (std::size_t i = 0; i < q.choices.size(); ++i)
            answer(q.choices[i], static_cast<int>(i) == q.correct, true);
        break;
    }
    return true;
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

ImportResult ImportMoodleXml(std::string_view bytes, const ImportOptions& options) {
    ImportResult result;
    if (bytes.size() > kMaxXmlBank) {
        result.errors.push_back({0, "the bank is larger than " + Number(kMaxXmlBank >> 20) +
                                        " MB, more than any test takes: split it into smaller banks"});
        return result;
    }
    bool asIs = false;
    std::optional<std::string> utf8 = XmlAsUtf8(&bytes, &result, &asIs);
    if (!utf8) return result;
    // Parsed in place, which overwrites the buffer: the offsets pugixml gives are offsets
    // into the text as it was, kept apart for line numbers. No DOCTYPE is kept and no
    // entity but XML's own five is expanded.
    const std::string converted = asIs ? std::string() : *utf8;
    LineCounter lines(asIs ? bytes : std::string_view(converted));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(utf8->data(), utf8->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.errors.push_back({lines.LineOf(parsed.offset), std::string("the XML is malformed: ") +
                                                                   parsed.description()});
        return result;
    }
    const pugi::xml_node quiz = document.document_element();
    if (std::strcmp(quiz.name(), "quiz") != 0) {
        const std::string name = quiz.name();
        result.errors.push_back({lines.LineOf(quiz.offset_debug()),
                                 "the file is not a Moodle XML bank: its outer element is <" +
                                     (name.size() <= 40 ? name : name.substr(0, 40) + "...") + ">, not <quiz>"});
        return result;
    }
    // Refused whole before its questions are read, so that their messages cannot take
    // the memory.
    std::size_t count = 0;
    const std::size_t shortest = sizeof("<question/>") - 1;  // so a smaller bank holds too few to count
    for (pugi::xml_node question = ChildOf(quiz, "question");
         question && count <= kMaxQuestionElements && utf8->size() > shortest * kMaxQuestionElements;
         question = NextSibling(question, "question")) {
        ++count;
    }
    if (count > kMaxQuestionElements) {
        result.errors.push_back({0, "the bank has more than " + Number(kMaxQuestionElements) +
                                        " questions, more than any test takes: split it into smaller banks"});
        return result;
    }
    // Room for the questions at once, rather than moving the questions read so far each
    // time the list grows: as many as were counted, or else (rather than going through
    // the bank's elements once more to count them) as many as the bank holds at 512
    // bytes a question, about the least the platform writes one in; a bank of shorter
    // questions grows the list.
    const std::size_t questions = count != 0 ? std::min(count, utf8->size() / 128 + 1) : utf8->size() / 512 + 1;
    result.questions.reserve(questions);
    result.questionLines.reserve(questions);
    QuestionReader reader(options, &result);
    for (pugi::xml_node question = ChildOf(quiz, "question"); question; question = NextSibling(question, "question"))
        reader.Read(question, lines.LineOf(question.offset_debug()));
    return Capped(std::move(result));
}

std::string ExportMoodleXml(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings,
                            std::size_t* written) {
    if (written) *written = 0;
    // Each question is made as an element of its own and written out at once, inside
    // the bank's <quiz>: a large bank is never held whole as elements.
    StringWriter writer;
    writer.text.reserve(64 + questions.size() * 1024);
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    pugi::xml_document document;
    Outgoing out;
    Scratch scratch;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const std::int16_t number = questions[i].number;
        OutItem item(number > 0 ? static_cast<std::size_t>(number) : i + 1, warnings);
        if (!Prepare(questions[i], false, item, &out) || !WriteQuestion(out, document, item, scratch)) continue;
        const pugi::xml_node question = document.first_child();
        question.print(writer, "  ", pugi::format_default, pugi::encoding_utf8, 1);
        document.remove_child(question);
        item.Written();
        if (written) ++*written;
    }
    writer.text += "</quiz>\n";
    return writer.text;
}

}  // namespace quorvel
