/*
 * Splits markup into runs of equal look in one pass. Parse offers each bracketed piece to
 * applyTag, which updates a Style holding the open tags, and runFor turns that state into the look
 * of the text that follows. A refused tag stays in the text, and an unclosed one lasts to the end
 * without an error. Strip joins the text of the runs, so it follows the same rules.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Bold and italic need only a nesting depth, while colours and sizes are stacks, so an end tag
// brings back the enclosing value. Each kind is tracked by itself, so tags of different kinds may
// overlap.
struct Style {
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads exactly two characters, so the caller must check the length first. "80" gives 128 / 255,
// about 0.502.
std::optional<float> hexByte(std::string_view two) {
    int hi = hexDigit(two[0]), lo = hexDigit(two[1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<float>(hi * 16 + lo) / 255.0f;
}

std::string_view unquoted(std::string_view v) {
    // The length check keeps a lone quote mark from counting as both ends.
    bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    return quoted ? v.substr(1, v.size() - 2) : v;
}

std::optional<int> positiveInt(std::string_view v) {
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be a number above zero that fits an int: "12px", "+12" and "0" are
    // refused.
    if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || n <= 0) return std::nullopt;
    return n;
}

// Applies one tag's content to the style; false when it is not markup we read.
bool applyTag(std::string_view tag, Style& s) {
    if (tag == "b") {
        ++s.bold;
        return true;
    }
    if (tag == "i") {
        ++s.italic;
        return true;
    }
    // An end tag without its start is text.
    if (tag == "/b" && s.bold > 0) {
        --s.bold;
        return true;
    }
    if (tag == "/i" && s.italic > 0) {
        --s.italic;
        return true;
    }
    if (tag == "/color" && !s.colors.empty()) {
        s.colors.pop_back();
        return true;
    }
    if (tag == "/size" && !s.sizes.empty()) {
        s.sizes.pop_back();
        return true;
    }
    if (tag.starts_with("color=")) {
        auto c = RichText::ParseColor(unquoted(tag.substr(6)));
        if (!c) return false;
        s.colors.push_back(*c);
        return true;
    }
    if (tag.starts_with("size=")) {
        auto n = positiveInt(unquoted(tag.substr(5)));
        if (!n) return false;
        s.sizes.push_back(*n);
        return true;
    }
    return false;
}

RichText::Run runFor(const Style& s) {
    RichText::Run r;
    r.bold = s.bold > 0;
    r.italic = s.italic > 0;
    if (!s.colors.empty()) r.color = s.colors.back();
    if (!s.sizes.empty()) r.size = s.sizes.back();
    return r;
}

// Compares everything but the text. Presence is compared before the colours, so b.color holds a
// value whenever a.color does.
bool sameLook(const RichText::Run& a, const RichText::Run& b) {
    return a.bold == b.bold && a.italic == b.italic && a.size == b.size && a.color.has_value() == b.color.has_value() &&
           (!a.color || *a.color == *b.color);
}

}  // namespace

// Names match only in lower case, while hex digits may be in either case. Without an alpha pair
// the colour is opaque.
std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        auto r = hexByte(v.substr(1, 2)), g = hexByte(v.substr(3, 2)), b = hexByte(v.substr(5, 2));
        auto a = v.size() == 9 ? hexByte(v.substr(7, 2)) : std::optional<float>(1.0f);
        if (!r || !g || !b || !a) return std::nullopt;
        return Color(*r, *g, *b, *a);
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", {1, 0, 0, 1}},         {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},      {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
    };
    for (const Named& n : kNames)
        if (n.name == v) return n.color;
    return std::nullopt;
}

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
    std::vector<Run> runs;
    Style style;
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        Run look = runFor(style);
        // Neighbouring pieces of one look are joined, so a refused tag does not split the run
        // around it.
        if (!runs.empty() && sameLook(runs.back(), look)) {
            runs.back().text += text;
            return;
        }
        look.text = std::string(text);
        runs.push_back(std::move(look));
    };
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            size_t close = markup.find('>', i + 1);
            if (close != std::string_view::npos && applyTag(markup.substr(i + 1, close - i - 1), style)) {
                i = close + 1;
                continue;
            }
        }
        // Searching from i + 1 keeps a refused opening bracket in the text and moves the loop
        // forward each time: "1<2" is added as "1" and then "<2".
        size_t next = markup.find('<', i + 1);
        if (next == std::string_view::npos) next = markup.size();
        append(markup.substr(i, next - i));
        i = next;
    }
    return runs;
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const Run& r : Parse(markup)) out += r.text;
    return out;
}

}  // namespace engine
