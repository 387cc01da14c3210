/*
 * Fills the one AdSettings object from a JSON file and then from an environment variable, so the
 * later source wins key by key. Nested JSON objects become dotted names and their values become
 * text, so both sources end in Set, which picks the field and parses the value. Mistakes are
 * collected line by line while the remaining settings are still applied.
 */
#include "kits/ads/AdSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"

namespace ads {

namespace {

// Only these exact lower-case words count; "TRUE" is refused and leaves out as it was.
bool ParseFlag(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0" || text == "no" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

bool ParseSeconds(const std::string& text, float& out) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot read, so "2s" leaves end on the "s" and is
    // refused. Empty text needs its own test because it would pass as 0, and NaN needs isfinite
    // because it slips through both comparisons. 0 and 3600 themselves are accepted.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0 || value > 3600) return false;
    out = value;
    return true;
}

std::vector<std::string> SplitDevices(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string id;
    // Empty pieces are dropped: "a;;b" gives a and b, and empty text gives an empty list.
    while (std::getline(in, id, ';'))
        if (!id.empty()) out.push_back(id);
    return out;
}

// The setting a key names inside one network's behaviour, or false.
bool SetBehaviour(NetworkBehaviour& b, const std::string& field, const std::string& value, bool& fits) {
    // The return value says whether the field exists, fits whether its value could be read, so Set
    // can word the two mistakes differently.
    if (field == "fill") fits = ParseFlag(value, b.fill);
    else if (field == "fail") fits = ParseFlag(value, b.fail);
    else if (field == "skip") fits = ParseFlag(value, b.skip);
    else if (field == "loadSeconds") fits = ParseSeconds(value, b.loadSeconds);
    else return false;
    return true;
}

void AddError(std::string& error, const std::string& line) {
    if (!error.empty()) error += '\n';
    error += line;
}

// JSON values as the text Set() reads.
std::string AsText(const nlohmann::json& v) {
    // Taken without dump(), which would put quotes around the text.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array()) {
        std::string joined;
        // Joined with the separator SplitDevices cuts at: ["A","B"] becomes "A;B".
        for (const auto& item : v) joined += (joined.empty() ? "" : ";") + AsText(item);
        return joined;
    }
    return v.dump();
}

bool ApplyJson(const nlohmann::json& data, const std::string& prefix, std::string& error) {
    bool ok = true;
    for (const auto& [key, value] : data.items()) {
        // {"second": {"fill": false}} arrives at Set as "second.fill" with "false".
        const std::string name = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) {
            // The call stands left of && so that it still runs after an earlier mistake.
            ok = ApplyJson(value, name, error) && ok;
            continue;
        }
        std::string why;
        if (!AdSettings::Set(name, AsText(value), why)) {
            AddError(error, why);
            ok = false;
        }
    }
    return ok;
}

bool LoadFile(std::string& error) {
    const std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath()) / AdSettings::fileName();
    std::ifstream in(path);
    if (!in) return true;  // no file: the defaults
    // The flags turn exceptions off and allow comments; malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false, true);
    if (data.is_discarded() || !data.is_object()) {
        AddError(error, path.string() + ": not a JSON object");
        return false;
    }
    std::string why;
    const bool ok = ApplyJson(data, "", why);
    if (!ok) AddError(error, path.string() + ": " + why);
    return ok;
}

}  // namespace

AdSettings& AdSettings::current() {
    static AdSettings settings;
    return settings;
}

bool AdSettings::Set(const std::string& key, const std::string& value, std::string& error) {
    AdSettings& s = current();
    bool fits = false;
    const auto dot = key.find('.');
    if (dot != std::string::npos) {
        const std::string network = key.substr(0, dot), field = key.substr(dot + 1);
        NetworkBehaviour* b = network == "first" ? &s.first : network == "second" ? &s.second : nullptr;
        if (!b || !SetBehaviour(*b, field, value, fits)) {
            error = "unknown advert setting \"" + key + "\"";
            return false;
        }
    } else if (key == "onScreen") {
        fits = ParseFlag(value, s.onScreen);
    } else if (key == "closableAfter") {
        fits = ParseSeconds(value, s.closableAfter);
    } else if (key == "videoSeconds") {
        float seconds = 0;
        // ParseSeconds accepts 0 but a video must last longer, so the value goes through a local
        // and reaches the field only when it fits.
        fits = ParseSeconds(value, seconds) && seconds > 0;
        if (fits) s.videoSeconds = seconds;
    } else if (key == "testDevices") {
        s.testDevices = SplitDevices(value);
        fits = true;
    } else if (key == "storePage") {
        s.storePage = value;
        fits = !value.empty();
    } else {
        error = "unknown advert setting \"" + key + "\"";
        return false;
    }
    if (!fits) error = "advert setting \"" + key + "\" cannot be \"" + value + "\"";
    return fits;
}

bool AdSettings::SetAll(const std::string& list, std::string& error) {
    bool ok = true;
    std::string pair;
    std::stringstream in(list);
    // Cut at white space first, then at commas, so "first.fill=no, second.skip=1" gives two pairs
    // and the empty piece of a doubled comma is passed over. A value can therefore hold neither;
    // device ids in one value are separated by semicolons.
    while (in >> pair) {
        std::stringstream pairs(pair);
        std::string one;
        while (std::getline(pairs, one, ',')) {
            if (one.empty()) continue;
            // Cut at the first equals sign, so a value may contain more of them, as a store page
            // ending in "?id=" does.
            const auto eq = one.find('=');
            std::string why;
            if (eq == std::string::npos) {
                why = "advert setting \"" + one + "\" has no value (key=value)";
            } else if (Set(one.substr(0, eq), one.substr(eq + 1), why)) {
                continue;
            }
            AddError(error, why);
            ok = false;
        }
    }
    return ok;
}

bool AdSettings::Load(std::string& error) {
    bool ok = LoadFile(error);
    const char* env = std::getenv(environmentVariable());
    std::string why;
    // An empty variable counts as unset. A file with mistakes does not keep the environment from
    // being applied.
    if (env && *env && !SetAll(env, why)) {
        AddError(error, std::string(environmentVariable()) + ": " + why);
        ok = false;
    }
    return ok;
}

void AdSettings::ResetForTests() { current() = AdSettings{}; }

}  // namespace ads
