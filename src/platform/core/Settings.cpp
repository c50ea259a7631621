/*
 * Keeps settings as text, with a group of addresses that follow the server base. Changing the
 * server rebuilds those addresses except the ones marked in explicit_, and set() decides whether a
 * value is a path to follow the server or a full address of its own. Loading goes from loadFile()
 * through loadText() to those same two setters, and answers an empty string on success or else the
 * reason.
 */
#include "platform/core/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/JsonReader.h"

namespace platform {

namespace {
// Addresses derived from the server base, unless set on their own.
const std::map<std::string, std::string>& derived() {
    static const std::map<std::string, std::string> d = {
        {Settings::AD_CONFIG_FOLDER, "/VuviriZuzivezIDU/"},
        {Settings::PROMOTION_SERVER, ""},
        {Settings::REWARD_SERVER, ""},
        {Settings::PUBLISHER_PAGE, "/store/apps/developer?id=Veraziduda"},
        {Settings::GIFT_PROBE_PAGE, "/"},
        {Settings::PROMOTION_PROBE, "/"},
    };
    return d;
}
}  // namespace

Settings& Settings::current() {
    static Settings s;
    return s;
}

void Settings::reset() {
    values_.clear();
    explicit_.clear();
    // The paths must be back, and explicit_ empty, before the setServer() call below, which walks
    // them to fill in every derived address.
    paths_ = derived();
    values_[SERVER] = DEFAULT_SERVER;
    values_[ANALYTICS_GENERAL] = "UA-00000000-1";
    values_[ANALYTICS_SIMPLE] = "UA-00000000-2";
    values_[ANALYTICS_PROMOTION] = "UA-00000000-3";
    values_[ANALYTICS_COLLECTOR] = "";
    values_[DATA_DIR] = "";
    values_[PICTURES_DIR] = "";
    values_[APP_FOLDER] = "";
    values_[OFFLINE] = "false";
    values_[REACHABILITY_MONITOR] = "true";
    values_[INSTALLED_APPS] = "";
    setServer(DEFAULT_SERVER);
}

void Settings::setServer(const std::string& base) {
    std::string b = base;
    while (!b.empty() && b.back() == '/') b.pop_back();
    // Trailing slashes are gone by now because the paths bring their own leading one: "host//" is
    // stored as "host", and the path "/" then gives "host/".
    values_[SERVER] = b;
    for (const auto& [key, path] : paths_)
        if (!explicit_.count(key)) values_[key] = b + path;
}

void Settings::set(const std::string& key, const std::string& value) {
    if (key == SERVER) {
        setServer(value);
        return;
    }
    // A single leading slash marks a path on the server: with the base "host", "/x" becomes
    // "host/x" and moves along with later server changes. An empty value, or one starting with two
    // slashes, is stored as given instead.
    if (paths_.count(key) && !value.empty() && value[0] == '/' && (value.size() == 1 || value[1] != '/')) {
        paths_[key] = value;
        explicit_.erase(key);
        values_[key] = values_[SERVER] + value;
        return;
    }
    values_[key] = value;
    // The mark keeps a later setServer() from overwriting this value.
    explicit_[key] = value;
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

std::string Settings::loadFile(const std::string& path) {
    std::error_code ec;
    // Some platforms let a stream open a folder, so folders are ruled out first. The error_code
    // form keeps a failed check from throwing.
    if (std::filesystem::is_directory(path, ec)) return path + ": a folder, not a settings file";
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is no error: the answer is empty and the settings stay as they
    // were.
    if (!in) return {};
    // Read one byte past the cap, so a larger file is told apart without reading it whole.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to the bytes really read. A file over the cap still holds one byte too many here, which
    // loadText() refuses.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return loadText(text, path);
}

std::string Settings::loadText(std::string_view text, const std::string& path) {
    if (text.size() > MAX_FILE_BYTES) return path + ": larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
    std::string why;
    // Two levels admit the outer object and one container inside it, so a setting that holds a
    // flat list is reported below by its key and not as nested too deeply.
    auto parsed = JsonReader::parse(text, why, 2);
    if (!parsed || !parsed->is_object()) return path + ": not a JSON object of settings" + (parsed ? "" : " (" + why + ")");
    const auto& doc = *parsed;
    // The server first, so addresses set beside it stay as given.
    if (doc.contains(SERVER) && doc[SERVER].is_string()) setServer(doc[SERVER].get<std::string>());
    else if (doc.contains(SERVER)) return path + ": setting \"" + std::string(SERVER) + "\" must be text";
    // Settings take effect one by one, so a value of the wrong type ends the load with the server
    // and the earlier keys already applied.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == SERVER) continue;
        if (it.value().is_string()) set(it.key(), it.value().get<std::string>());
        else if (it.value().is_boolean()) set(it.key(), it.value().get<bool>() ? "true" : "false");
        else return path + ": setting \"" + it.key() + "\" must be text";
    }
    return {};
}

}  // namespace platform
