// make_samples OUTDIR
//
// Writes the sample tests folder OUTDIR/tests with the project's own file operations:
// two sample tests (one plain, one encrypted), their instructions files, logo pictures
// and the three sounds the presenter plays. The output depends on nothing but the
// program itself: the cipher draws its shifts from a fixed sequence, the pictures and
// sounds are computed, no date or time is written. Running it twice gives the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "test_record.h"

namespace {

using namespace quorvel;

constexpr double kPi = 3.14159265358979323846;

// ---- Failure reporting -----------------------------------------------------------

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

void Check(const IoStatus& status, const std::string& what) {
    if (!status) Fail(what + ": " + status.message);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot create " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail("cannot write " + path);
}

// ---- Little-endian byte helpers --------------------------------------------------

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// ---- Sample tests ----------------------------------------------------------------

enum class Kind { TrueFalse, Typed, Multiple };

struct Question {
    Kind kind;
    std::string text;                  // UTF-8 in this source, stored as Windows-1252
    std::vector<std::string> choices;  // Multiple: up to five; Typed: the expected answer
    std::string answer;                // Multiple: one of the choices; True/False: TRUE/FALSE
    std::string explanation;
};

struct SampleTest {
    std::string name;
    std::string owner;
    std::string password;
    bool encrypted = false;
    std::array<bool, 11> flags{};  // options 1..11 in order
    int secondsPerQuestion = 30;
    int questionsToAsk = 1;
    int passingScore = 75;
    std::string correctFeedback;
    std::string incorrectFeedback;
    bool shuffleAnswers = true;
    // Empty: "tests/<name>.txt"; otherwise the path written as is.
    std::string instructionsFileOverride;
    std::string instructionsIntro;  // UTF-8 paragraphs, "\n" between lines
    std::vector<Question> questions;
};

Question TrueFalse(std::string text, bool answer, std::string explanation) {
    return {Kind::TrueFalse, std::move(text), {"TRUE", "FALSE"}, answer ? "TRUE" : "FALSE",
            std::move(explanation)};
}

Question Typed(std::string text, std::string answer, std::string explanation) {
    return {Kind::Typed, std::move(text), {answer}, answer, std::move(explanation)};
}

Question Multiple(std::string text, std::vector<std::string> choices, std::string answer,
                  std::string explanation) {
    return {Kind::Multiple, std::move(text), std::move(choices), std::move(answer),
            std::move(explanation)};
}

std::array<bool, 11> Flags(std::initializer_list<int> onPositions) {
    std::array<bool, 11> flags{};
    for (int p : onPositions) flags[static_cast<std::size_t>(p - 1)] = true;
    return flags;
}

SampleTest WorldCapitals() {
    SampleTest t;
    t.name = "World Capitals";
    t.owner = "Geography Department";
    t.password = "atlas";
    t.encrypted = false;
    // Shuffled questions, printing, choice of count, exit, running score, end score,
    // instructions; no time limit.
    t.flags = Flags({kAllowPrint, kAllowSelectNumQs, kAllowExit, kAllowViewRealTimeScore,
                     kAllowEndScore, kShowInstructions});
    t.secondsPerQuestion = 30;
    t.questionsToAsk = 10;
    t.passingScore = 75;
    t.correctFeedback = "1000";
    t.incorrectFeedback = "1110";
    t.shuffleAnswers = true;
    // Written as the authoring program stores it on the author's machine; the presenter
    // looks up only the file name in its own tests folder.
    t.instructionsFileOverride = "C:\\Quorvel\\tests\\World Capitals.txt";
    t.instructionsIntro =
        "Welcome to World Capitals!\n"
        "\n"
        "This practice test checks how well you know the capital cities of\n"
        "countries around the world. There are ten questions: some are\n"
        "multiple choice, some are true or false, and some ask you to type\n"
        "the name of a city.\n"
        "\n"
        "How to answer:\n"
        "  - Multiple choice and true/false: click the > button next to your\n"
        "    answer (or click the answer text itself), then click Next.\n"
        "  - Typed answers: type the city's name in the box and click Next.\n"
        "    Capital and small letters do not matter, but check your spelling.\n"
        "\n"
        "After a wrong answer you will see the correct one and a short\n"
        "explanation, so take your time and learn from your mistakes.\n"
        "You may choose to take all the questions, half of them, or a number\n"
        "of your own.";
    t.questions = {
        Multiple("What is the capital of Australia?",
                 {"Sydney", "Melbourne", "Canberra", "Perth", "Brisbane"}, "Canberra",
                 "Canberra was built as the capital as a compromise between the rival "
                 "cities of Sydney and Melbourne. Parliament has met there since 1927."),
        TrueFalse("Rio de Janeiro is the capital of Brazil.", false,
                  "Brasília has been the capital of Brazil since 1960. Rio de Janeiro "
                  "was the capital before that."),
        Typed("What is the capital of Japan?", "Tokyo",
              "Tokyo, formerly called Edo, became Japan's capital after the Meiji "
              "Restoration of 1868, when the emperor moved there from Kyoto."),
        Multiple("Which city is the capital of Canada?",
                 {"Toronto", "Ottawa", "Montréal", "Vancouver"}, "Ottawa",
                 "Queen Victoria chose Ottawa as the capital in 1857. Toronto is the "
                 "largest city in Canada."),
        TrueFalse("Nairobi is the capital of Kenya.", true,
                  "Nairobi is the capital and the largest city of Kenya."),
        Multiple("What is the capital of Turkey?", {"Istanbul", "Ankara", "Izmir"}, "Ankara",
                 "Ankara became the capital when the Republic of Turkey was founded in "
                 "1923. Istanbul is the largest city."),
        Typed("What is the capital of Egypt?", "Cairo",
              "Cairo, on the Nile, is the capital of Egypt and one of the largest "
              "cities in Africa."),
        Multiple("Which city is the seat of the federal government of Switzerland?",
                 {"Zürich", "Geneva", "Bern", "Basel", "Lausanne"}, "Bern",
                 "Bern is the federal city, where the Swiss government and parliament "
                 "sit. Zürich is the largest city."),
        TrueFalse("Lisbon is the westernmost capital city on the European mainland.", true,
                  "Lisbon, on the Atlantic coast of Portugal, lies further west than any "
                  "other capital of mainland Europe."),
        Multiple("What is the capital of New Zealand?", {"Auckland", "Wellington",
                 "Christchurch"}, "Wellington",
                 "Wellington has been the capital since 1865. Auckland is the largest "
                 "city."),
    };
    return t;
}

SampleTest ScienceBasics() {
    SampleTest t;
    t.name = "Science Basics";
    t.owner = "Amélie Durand";
    t.password = "Photon7";
    t.encrypted = true;
    // Questions in stored order, exit, end score, instructions, encrypted, time limit of
    // 60 seconds per question; no printing, no choice of count, no running score.
    t.flags = Flags({kDontShuffle, kAllowExit, kAllowEndScore, kShowInstructions, kEncrypt,
                     kTimeLimit});
    t.secondsPerQuestion = 60;
    t.questionsToAsk = 8;
    t.passingScore = 70;
    t.correctFeedback = "1001";
    t.incorrectFeedback = "1111";
    t.shuffleAnswers = false;
    t.instructionsIntro =
        "Science Basics - timed quiz\n"
        "\n"
        "Eight questions from physics, chemistry, biology, earth science\n"
        "and astronomy.\n"
        "The questions always come in the same order and the answers are\n"
        "shown in the order they were written.\n"
        "\n"
        "You have 60 seconds per question: 8 minutes for the whole test.\n"
        "The clock at the top right of the test window shows the time used.\n"
        "When the time is up the test ends, and questions you have not\n"
        "answered count as wrong.\n"
        "\n"
        "For typed answers, type only what is asked for (a symbol or a\n"
        "number); capital and small letters do not matter.\n"
        "\n"
        "You need 70% to pass.";
    t.questions = {
        Multiple("Which planet is closest to the Sun?", {"Venus", "Mercury", "Mars", "Earth"},
                 "Mercury",
                 "Mercury orbits the Sun at an average distance of about 58 million km, "
                 "closer than any other planet."),
        TrueFalse("Sound travels faster through air than through water.", false,
                  "Sound travels about four times faster in water (about 1,480 m/s) than "
                  "in air (about 343 m/s at 20 °C)."),
        Typed("What is the chemical symbol for gold?", "Au",
              "The symbol Au comes from aurum, the Latin word for gold."),
        Multiple("Which gas do green plants take in from the air to make their food by "
                 "photosynthesis?",
                 {"Oxygen", "Nitrogen", "Carbon dioxide", "Hydrogen", "Helium"},
                 "Carbon dioxide",
                 "Plants use light energy to turn carbon dioxide and water into sugar, "
                 "and give off oxygen."),
        Typed("At normal air pressure at sea level, at what temperature in °C does pure "
              "water boil? Type the number only.",
              "100",
              "Pure water boils at about 100 °C at sea level. Higher up, where the air "
              "pressure is lower, it boils at a lower temperature."),
        TrueFalse("Electrons carry a negative electric charge.", true,
                  "Electrons are negative, protons are positive and neutrons have no "
                  "charge."),
        Multiple("Which of these is the hardest natural mineral?",
                 {"Quartz", "Diamond", "Topaz", "Corundum"}, "Diamond",
                 "Diamond has the highest hardness, 10, on the Mohs scale; corundum is "
                 "9, topaz 8 and quartz 7."),
        Multiple("In a plant or animal cell, where is most of the DNA found?",
                 {"Ribosome", "Nucleus", "Cell membrane"}, "Nucleus",
                 "The nucleus holds the chromosomes, which carry most of the cell's DNA."),
    };
    return t;
}

std::string Cp(const std::string& utf8) { return Utf8ToCp1252(utf8); }

std::string KindWord(Kind kind) {
    switch (kind) {
        case Kind::TrueFalse: return "TRUE/FALSE";
        case Kind::Typed: return "TYPED";
        case Kind::Multiple: return "MULTIPLE";
    }
    return "";
}

// Checks the content before anything is written, so a slip in the texts above cannot
// produce a test whose answers the presenter would never accept.
void Validate(const SampleTest& t) {
    for (std::size_t i = 0; i < t.questions.size(); ++i) {
        const Question& q = t.questions[i];
        const std::string where = t.name + " question " + std::to_string(i + 1);
        if (q.text.empty() || q.explanation.empty()) Fail(where + ": empty text");
        if (q.choices.empty() || q.choices.size() > 5) Fail(where + ": bad number of choices");
        if (std::find(q.choices.begin(), q.choices.end(), q.answer) == q.choices.end())
            Fail(where + ": the answer is not one of the choices");
        // An enciphered value is three characters longer than its text.
        const std::size_t spare = t.encrypted ? 3 : 0;
        if (Cp(q.text).size() + spare > 500 || Cp(q.explanation).size() + spare > 500)
            Fail(where + ": text too long for its field");
        for (const std::string& c : q.choices)
            if (Cp(c).size() + spare > 200) Fail(where + ": choice too long for its field");
        std::vector<std::string> texts = q.choices;
        texts.push_back(q.text);
        texts.push_back(q.explanation);
        for (const std::string& text : texts)
            if (Cp1252ToUtf8(Cp(text)) != text) Fail(where + ": text does not fit the code page");
    }
}

// The record as the question editor writes it: every text field passed through the
// cipher (which leaves it unchanged when the test is not encrypted).
TestRecord QuestionRecord(const Question& q, int number, bool encrypted) {
    TestRecord r{};
    r.Number = static_cast<std::int16_t>(number);
    SetField(r.Question, EncryptField(Cp(q.text), encrypted));
    SetField(r.Kind, EncryptField(KindWord(q.kind), encrypted));
    char* const choiceFields[5] = {r.Choice1, r.Choice2, r.Choice3, r.Choice4, r.Choice5};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string choice = i < q.choices.size() ? Cp(q.choices[i]) : std::string();
        StoreText(choiceFields[i], 200, EncryptField(choice, encrypted));
    }
    SetField(r.Answer, EncryptField(Cp(q.answer), encrypted));
    SetField(r.Explanation, EncryptField(Cp(q.explanation), encrypted));
    return r;
}

// The header as the properties editor saves it.
TestRecord HeaderRecord(const SampleTest& t, const std::string& instructionsFile) {
    const bool encrypted = t.encrypted;
    TestRecord h{};
    SetField(header::QuestionsToAsk(h), std::to_string(t.questionsToAsk));
    SetField(header::Owner(h), EncryptField(Cp(t.owner), encrypted));
    SetField(header::Password(h), EncryptField(Cp(t.password), encrypted));
    SetField(header::CorrectFeedback(h), t.correctFeedback);
    SetField(header::IncorrectFeedback(h), t.incorrectFeedback);
    SetField(header::PassingScore(h), " " + std::to_string(t.passingScore));
    SetField(header::InstructionsFile(h), instructionsFile);
    SetField(h.Options, BuildOptions(t.flags, t.secondsPerQuestion));
    SetField(h.VersionMark, kVersionMark);
    h.ShuffleAnswers = t.shuffleAnswers ? 1 : 0;
    return h;
}

// The instructions file: the author's own text followed by the block that the
// instructions editor composes from the saved settings; CR LF line ends.
std::string InstructionsText(const SampleTest& t) {
    auto on = [&](int p) { return t.flags[static_cast<std::size_t>(p - 1)]; };
    std::vector<std::string> lines;
    std::string line;
    for (char c : t.instructionsIntro) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    lines.push_back("");
    lines.push_back(std::string(60, '*'));
    lines.push_back(t.name);
    lines.push_back("Created by : " + t.owner);
    lines.push_back(std::string(60, '*'));
    lines.push_back("");
    lines.push_back("INSTRUCTIONS");
    lines.push_back("");
    if (on(kSameNumQs))
        lines.push_back("> This test is a total of " + std::to_string(t.questionsToAsk) +
                        " questions.");
    lines.push_back(on(kDontShuffle) ? "> Questions are presented in the same order."
                                     : "> Questions are shuffled each time you take this test.");
    lines.push_back(on(kAllowPrint) ? "> Printing is enabled." : "> Printing is disabled.");
    if (!on(kAllowExit)) lines.push_back("> You will be unable to exit this test before finishing.");
    if (on(kAllowViewRealTimeScore))
        lines.push_back("> A score graph will be shown with your accumulative score as you "
                        "take the test.");
    if (on(kAllowEndScore)) lines.push_back("> Upon finishing, your score will be displayed.");
    if (on(kTimeLimit)) {
        lines.push_back("> There is a time limit on this test.");
        lines.push_back("    You have " + std::to_string(t.secondsPerQuestion) +
                        " seconds per question.");
    }
    std::string text;
    for (const std::string& l : lines) text += Cp(l) + "\r\n";
    return text;
}

// A fixed, deterministic source for the cipher's shifts (a 32-bit linear congruential
// sequence), so the encrypted sample comes out byte for byte the same on every run.
UnitRandom FixedSequence() {
    auto state = std::make_shared<std::uint32_t>(20240601u);
    return [state]() {
        *state = *state * 1664525u + 1013904223u;
        return static_cast<double>(*state >> 8) / 16777216.0;
    };
}

void WriteSampleTest(const SampleTest& t, const std::string& testsDir) {
    Validate(t);
    const std::string path = JoinPath(testsDir, t.name + ".tst");
    // Relative to the working folder the programs run in, so that the sample works in
    // every copy of the folder (the run folder, a user's work folder) and the installed
    // data names no folder of the build.
    const std::string instructionsFile =
        t.instructionsFileOverride.empty() ? JoinPath("tests", t.name + ".txt")
                                           : t.instructionsFileOverride;

    Check(CreateTestFile(path, HeaderRecord(t, instructionsFile)), "writing " + path);
    for (std::size_t i = 0; i < t.questions.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        Check(WriteTestRecord(path, number + 1, QuestionRecord(t.questions[i], number, t.encrypted)),
              "writing question " + std::to_string(number) + " of " + path);
    }

    long count = 0;
    Check(CountTestRecords(path, &count), "reading " + path);
    if (count != static_cast<long>(t.questions.size()) + 1)
        Fail(path + ": wrote " + std::to_string(count) + " records, expected " +
             std::to_string(t.questions.size() + 1));

    WriteBytes(JoinPath(testsDir, t.name + ".txt"), InstructionsText(t));
}

// ---- Pictures --------------------------------------------------------------------

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& a, double k) { return {a.r * k, a.g * k, a.b * k}; }

Rgb Hex(unsigned v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// Coverage of an edge for a signed distance d (negative inside), about one pixel wide.
double Cover(double d, double pixel) { return std::clamp(0.5 - d / pixel, 0.0, 1.0); }

// A 24-bit uncompressed BMP: file header, BITMAPINFOHEADER, rows bottom-up, each
// padded to a multiple of four bytes. `shade`(x, y) gives the colour at a point of the
// picture, x to the right and y downwards, in pixels; each pixel averages 4 x 4 samples.
std::string RenderBmp(int width, int height, const std::function<Rgb(double, double)>& shade) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string out;
    out.reserve(54 + imageBytes);
    out += "BM";
    Put32(out, 54 + imageBytes);  // file size
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 54);  // offset of the pixels
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    Put16(out, 1);                                    // planes
    Put16(out, 24);                                   // bits per pixel
    Put32(out, 0);                                    // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    constexpr int kSub = 4;
    for (int row = height - 1; row >= 0; --row) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgb c = shade(x + (sx + 0.5) / kSub, row + (sy + 0.5) / kSub);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            auto byte = [](double v) {
                return static_cast<char>(
                    static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)));
            };
            const double n = kSub * kSub;
            line.push_back(byte(sum.b / n));  // BMP pixels are blue, green, red
            line.push_back(byte(sum.g / n));
            line.push_back(byte(sum.r / n));
        }
        line.resize(rowBytes, '\0');
        out += line;
    }
    return out;
}

// Smooth pseudo-random land masses on the sphere: a sum of a few waves in the
// longitude and latitude, fixed so the picture never changes.
double LandField(double lon, double lat) {
    return 0.55 * std::sin(2.0 * lon + 0.6) * std::cos(1.5 * lat - 0.3) +
           0.35 * std::sin(3.1 * lon - 1.7 * lat + 1.1) +
           0.25 * std::cos(5.3 * lon + 2.9 * lat - 0.4) +
           0.15 * std::sin(7.7 * lon - 0.5) * std::sin(6.1 * lat + 0.8);
}

// The logo of "World Capitals": a shaded globe with meridians and parallels, land in
// green, and a red pin marking a capital, on a soft sky gradient.
std::string GlobeBmp() {
    const int w = 240, h = 224;
    const double cx = 120, cy = 114, radius = 92;
    const double tilt = -0.35;  // the north pole leans towards the viewer
    const Rgb skyTop = Hex(0xDCEBFA), skyBottom = Hex(0xF7FBFF);
    const Rgb ocean = Hex(0x2F6FB3), oceanDeep = Hex(0x163C6E);
    const Rgb land = Hex(0x5FA052), landHigh = Hex(0xB8C97A);
    const Rgb grid = Hex(0xEAF2FF), rim = Hex(0x0E2A4D);
    const Rgb pinRed = Hex(0xD7263D), white = Hex(0xFFFFFF);
    return RenderBmp(w, h, [=](double x, double y) {
        Rgb c = Mix(skyTop, skyBottom, y / h);
        // Soft shadow under the globe.
        const double sx = (x - cx) / (radius * 0.85), sy = (y - (cy + radius + 8)) / 9.0;
        const double shadow = std::exp(-(sx * sx + sy * sy) * 1.2);
        c = Mix(c, Hex(0x9FB3C8), 0.55 * shadow);

        const double dx = (x - cx) / radius, dy = (y - cy) / radius;
        const double dist = std::sqrt(dx * dx + dy * dy);
        const double inside = Cover((dist - 1.0) * radius, 1.0);
        if (inside <= 0) return c;

        const double px = std::clamp(dx, -1.0, 1.0), py = std::clamp(-dy, -1.0, 1.0);
        const double pz = std::sqrt(std::max(0.0, 1.0 - px * px - py * py));
        // Rotate about the x axis by the tilt.
        const double ry = py * std::cos(tilt) - pz * std::sin(tilt);
        const double rz = py * std::sin(tilt) + pz * std::cos(tilt);
        const double lat = std::asin(std::clamp(ry, -1.0, 1.0));
        const double lon = std::atan2(px, rz) + 0.4;

        const double field = LandField(lon, lat);
        Rgb g = Mix(oceanDeep, ocean, 0.6 + 0.4 * pz);
        if (field > 0.32) g = Mix(land, landHigh, (field - 0.32) * 1.6);
        if (std::abs(lat) > 1.28) g = Mix(g, Hex(0xF4F8FB), 0.9);  // polar caps

        // Meridians every 30 degrees and parallels every 30 degrees; lines thin out
        // towards the rim as the surface turns away.
        const double step = kPi / 6;
        const double mer = std::abs(std::remainder(lon, step)) * std::cos(lat) * radius * pz;
        const double par = std::abs(std::remainder(lat, step)) * radius * pz;
        const double line = std::max(Cover(mer - 0.6, 1.2), Cover(par - 0.6, 1.2));
        g = Mix(g, grid, 0.55 * line * std::min(1.0, pz * 3));

        // Light from the upper left.
        const double lx = -0.45, ly = 0.55, lz = 0.70;
        const double diffuse = std::max(0.0, px * lx + py * ly + pz * lz);
        g = Scale(g, 0.45 + 0.65 * diffuse);
        const double shine = std::pow(std::max(0.0, diffuse), 40.0);
        g = Mix(g, white, 0.35 * shine);
        // Dark rim.
        g = Mix(g, rim, Cover(0.97 - dist, 0.02) * 0.8);

        c = Mix(c, g, inside);

        // A pin on the globe: a white-edged red head with a small highlight.
        const double pinX = cx + 26, pinY = cy - 30;
        const double pd = std::hypot(x - pinX, y - pinY);
        c = Mix(c, white, Cover(pd - 8.5, 1.0));
        c = Mix(c, pinRed, Cover(pd - 6.5, 1.0));
        c = Mix(c, white, 0.7 * Cover(std::hypot(x - pinX + 2.2, y - pinY + 2.2) - 1.8, 1.0));
        return c;
    });
}

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

// Signed distance to a rounded rectangle centred at (cx, cy).
double RoundedBox(double x, double y, double cx, double cy, double hw, double hh, double r) {
    const double qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// The stock logo: a deep blue banner with a light band, a test sheet with lines of
// text and ticked boxes, and a round green badge with a check mark.
std::string DefaultBmp() {
    const int w = 240, h = 224;
    const Rgb top = Hex(0x12305E), bottom = Hex(0x1F6F8B), band = Hex(0x2E8FAE);
    const Rgb paper = Hex(0xFFFDF6), ink = Hex(0x9AA8B8), box = Hex(0x3A5A80);
    const Rgb badge = Hex(0x2E9E4F), badgeEdge = Hex(0xFFFFFF), gold = Hex(0xF2C14E);
    return RenderBmp(w, h, [=](double x, double y) {
        Rgb c = Mix(top, bottom, y / h);
        // A diagonal light band across the banner.
        const double bandDist = std::abs((x - 0.9 * y) - 40) / 1.35;
        c = Mix(c, band, 0.35 * Cover(bandDist - 26, 8.0));
        // Gold rules at top and bottom.
        c = Mix(c, gold, Cover(std::abs(y - 10) - 2, 1.0));
        c = Mix(c, gold, Cover(std::abs(y - (h - 11)) - 2, 1.0));

        // The sheet, with a soft shadow.
        const double sheetX = 104, sheetY = 112;
        const double shadowD = RoundedBox(x, y, sheetX + 5, sheetY + 6, 58, 76, 8);
        c = Mix(c, Hex(0x08182F), 0.45 * Cover(shadowD, 10.0));
        const double sheetD = RoundedBox(x, y, sheetX, sheetY, 58, 76, 8);
        const double onSheet = Cover(sheetD, 1.0);
        if (onSheet > 0) {
            Rgb s = paper;
            // Title bar and four answer rows, each with a box and a line of "text".
            s = Mix(s, box, Cover(RoundedBox(x, y, sheetX, sheetY - 58, 40, 5, 2.5), 1.0));
            for (int i = 0; i < 4; ++i) {
                const double rowY = sheetY - 30 + i * 24;
                const double boxD = RoundedBox(x, y, sheetX - 38, rowY, 6, 6, 1.5);
                s = Mix(s, box, Cover(std::abs(boxD) - 0.9, 1.0));
                if (i == 1) {  // the ticked box
                    const double tick =
                        std::min(SegmentDistance(x, y, sheetX - 42, rowY, sheetX - 38.5, rowY + 4),
                                 SegmentDistance(x, y, sheetX - 38.5, rowY + 4, sheetX - 32, rowY - 5));
                    s = Mix(s, badge, Cover(tick - 1.6, 1.0));
                }
                const double len = (i % 2 == 0) ? 52 : 40;
                const double lineD = RoundedBox(x, y, sheetX - 20 + len / 2, rowY, len / 2, 2.2, 2.2);
                s = Mix(s, ink, Cover(lineD, 1.0));
            }
            c = Mix(c, s, onSheet);
        }

        // The badge.
        const double bx = 166, by = 158;
        const double bd = std::hypot(x - bx, y - by);
        c = Mix(c, Hex(0x08182F), 0.35 * Cover(std::hypot(x - bx - 3, y - by - 4) - 36, 8.0));
        c = Mix(c, badgeEdge, Cover(bd - 36, 1.0));
        c = Mix(c, Mix(badge, Hex(0x1C7A39), (y - by + 32) / 64), Cover(bd - 31, 1.0));
        const double check = std::min(SegmentDistance(x, y, bx - 15, by + 1, bx - 4, by + 12),
                                      SegmentDistance(x, y, bx - 4, by + 12, bx + 17, by - 12));
        c = Mix(c, badgeEdge, Cover(check - 5, 1.0));
        return c;
    });
}

// ---- Sounds ----------------------------------------------------------------------

constexpr int kSampleRate = 22050;

// A 16-bit mono PCM WAV file of the given samples (-1..1).
std::string WavFile(const std::vector<double>& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);  // bytes per second
    Put16(out, 2);                // block align
    Put16(out, 16);               // bits per sample
    out += "data";
    Put32(out, dataBytes);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// Short linear fades at both ends keep the sound from clicking.
void Fade(std::vector<double>& s, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t in = static_cast<std::size_t>(fadeInSeconds * kSampleRate);
    const std::size_t out = static_cast<std::size_t>(fadeOutSeconds * kSampleRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

std::vector<double> Silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
}

// A bell-like note added into `s` from `start`: a sine with a soft octave overtone,
// a quick attack and an exponential decay.
void AddChimeNote(std::vector<double>& s, double start, double seconds, double freq,
                  double gain) {
    const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
    const std::size_t n = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t * 9.0);
        const double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(2 * kPi * 2 * freq * t) +
                         0.08 * std::sin(2 * kPi * 3 * freq * t);
        s[first + i] += gain * env * v;
    }
}

// "Correct.wav": a rising two-note chime (A5 then E6), about 0.35 s.
std::vector<double> CorrectSound() {
    std::vector<double> s = Silence(0.35);
    AddChimeNote(s, 0.0, 0.35, 880.0, 0.32);
    AddChimeNote(s, 0.11, 0.24, 1318.51, 0.36);
    Fade(s, 0.003, 0.03);
    return s;
}

// "wrong.wav": a low buzz falling from 220 Hz to 140 Hz, about 0.4 s, made of a few
// odd harmonics so it sounds like a soft square wave without harsh aliasing.
std::vector<double> WrongSound() {
    std::vector<double> s = Silence(0.4);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double freq = 220.0 * std::pow(140.0 / 220.0, t / 0.4);
        phase += 2 * kPi * freq / kSampleRate;
        double v = 0;
        for (int k = 1; k <= 9; k += 2) v += std::sin(k * phase) / k;
        const double env = 1.0 - 0.35 * t / 0.4;
        s[i] = 0.33 * env * v;
    }
    Fade(s, 0.006, 0.06);
    return s;
}

// "NewQuestion.wav": a short soft blip, about 0.12 s, under a raised-sine envelope.
std::vector<double> NewQuestionSound() {
    std::vector<double> s = Silence(0.12);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::pow(std::sin(kPi * t / 0.12), 2.0);
        const double freq = 1100.0 + 300.0 * t / 0.12;
        s[i] = 0.22 * env * std::sin(2 * kPi * freq * t);
    }
    Fade(s, 0.002, 0.004);
    return s;
}

// ---- Main ------------------------------------------------------------------------

void MakeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !FolderExists(path)) Fail("cannot create the folder " + path + ": " + ec.message());
}

void MakeSamples(const std::string& outDir) {
    std::error_code ec;
    const std::string root = std::filesystem::absolute(outDir, ec).lexically_normal().string();
    if (ec) Fail("cannot resolve " + outDir + ": " + ec.message());
    const std::string testsDir = JoinPath(root, "tests");
    MakeFolder(testsDir);

    SetCipherRandomSource(FixedSequence());
    WriteSampleTest(WorldCapitals(), testsDir);
    WriteSampleTest(ScienceBasics(), testsDir);
    SetCipherRandomSource({});

    WriteBytes(JoinPath(testsDir, "World Capitals.bmp"), GlobeBmp());
    WriteBytes(JoinPath(testsDir, "default.bmp"), DefaultBmp());

    WriteBytes(JoinPath(testsDir, "Correct.wav"), WavFile(CorrectSound()));
    WriteBytes(JoinPath(testsDir, "wrong.wav"), WavFile(WrongSound()));
    WriteBytes(JoinPath(testsDir, "NewQuestion.wav"), WavFile(NewQuestionSound()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTDIR\n");
        return 2;
    }
    try {
        MakeSamples(argv[1]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "make_samples: %s\n", f.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
