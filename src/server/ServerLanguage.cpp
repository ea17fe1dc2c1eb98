/*
 * Loads a server language file and keeps its texts for lookup by their English key. UpDateLangue
 * reads the file named in the settings and checks its description, product and version. It drops
 * the file's first entry, requires a text for every key of ServerLanguageKeys, and takes those of
 * ServerOptionalKeys where present. Only when all of that succeeds does it replace the shared
 * store, mark the language applied, and push texts into the game messages and the toolkit's
 * translation. Srv answers any key from that store and falls back to the key itself. Each read
 * first points the language reader at the program folder.
 */
#include "server/ServerLanguage.h"

#include <QDir>
#include <algorithm>
#include <map>

#include "settings/Settings.h"
#include "game/JeuMessages.h"
#include "platform/ProgramFolder.h"
#include "settings/QtTranslation.h"
#include "server/ServerSettings.h"

namespace server {

namespace {

// The texts in force, keyed by their English text, and whether a complete file has ever been
// applied.
struct State {
    std::map<std::string, std::string> texts;
    bool applied = false;
};

// The language reader finds "univers" through the program folder it was last given.
void useProgramFolder() {
    platform::ChangeToProgramFolder();
    client::SetProgramDir(platform::ProgramFolder());
}

// A function-local static, so the single store is built on first use, and every caller of Srv,
// UpDateLangue and LanguageApplied shares it.
State& state() {
    static State s;
    return s;
}

// The entries of a server file: line 7 of the file is not an entry.
client::LanguageFile entriesFromLine8(client::LanguageFile file) {
    // Erases only the first entry, and an empty list is left as it is. The file comes by value, so
    // the caller's copy keeps all of its entries.
    if (!file.Entries.empty()) file.Entries.erase(file.Entries.begin());
    return file;
}

// Only ASCII bytes are raised; bytes of 128 and above pass unchanged, so Latin-1 letters are not
// folded. The cast to unsigned char keeps std::toupper defined for high bytes. For example,
// "Server" gives "SERVER".
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    return s;
}

// Must run after the store is filled: each field takes Srv's answer, which is still the English
// key where no file text was stored.
void applyGameTexts() {
    JeuMessages& m = GameTexts();
    m.Points = Srv("points");
    m.Point = Srv("point");
    m.AllTaken = Srv("All the players have taken their 7 dominoes.");
    m.AllReceiving = Srv("All are receiving their 7 dominoes.");
    m.PlaysDouble = Srv("plays double");
    m.Plays = Srv("plays");
    m.Of = Srv("of");
    m.Sulks = Srv("sulks");
    m.And = Srv("and");
    m.IsThePig = Srv("is the pig!");
    m.AreThePigs = Srv("are the pigs!");
    m.HasWonTheRound = Srv("has won the round");
    m.HaveWonTheRound = Srv("have won the round");
}

} // namespace

// Every one of these keys must have a text, or UpDateLangue refuses the whole file. Their order
// does not matter, since the texts go into a map. The list is built once on the first call.
const std::vector<std::string>& ServerLanguageKeys() {
    static const std::vector<std::string> keys{
        "Game", "Information View", "Options", "Preferences", "Exit", "Connect", "Disconnect",
        "Statistics", "About", "Next round", "Begin the next round", "Send a message",
        "Competition", "and", "Click on New Game to begin...", "has won the round",
        "have won the round", "is the pig!", "are the pigs!", "We are wainting for",
        "Double click on the domino or drag it where you want to play.",
        "Click on Following round button.",
        "The game is over. Click on New Game to begin another.",
        "All the players have taken their 7 dominoes.", "plays", "of", "sulks", "points",
        "point", "All are receiving their 7 dominoes.", "plays double",
        "Waiting for connection...", "Locally game", "None competition", "Version",
        "Number of played matches", "Number of won matches", "Number of lost matches",
        "Number of given pigs", "Reset", "Choose your language...",
        "Choose the selected language", "Delete the selected language", "Download LNG files",
        "Language", "Author", "Compatible version", "Informations", "Lng file", "No language",
        "Edited by", "from", "Players list", "Change the player", "Delete selected player",
        "Download players", "Double click on it to select", "Close", "Configuration",
        "Firewall", "Connection", "Nickname", "Password",
        "Want to enter Web MORVATEL Competitions ?", "Submit", "Choose the competition",
        "Oral reactions", "Use a proxy server", "Address", "Port", "Server Port",
        "Use a proxy server SOCKS5", "Proxy Server SOCKS5", "Use SOCKS5 Authentification",
        "Authentification", "User", "Message", "Send", "Messages", "Invite", "Send...",
        "Received messages", "Opponents", "Accept", "Refuse", "Answer", "Not connected",
        "None connected player", "Kind", "State", "Connected since", "Server", "Client",
        "Linked", "Playing", "Free", "Received message", "Invitation from", "Acceptance of",
        "Refusal of", "to play with you", "Error", "Nickname not found",
        "Impossible to connect the server", "Player already linked",
        "This player is not connected any more", "This competition is not opened now.",
        "The Vrk Editor can be downloaded from the MVT web site.",
        "Wait one minute before reconnecting.", "Impossible to read parameters of Morvatel",
        "Vrk Editor not found. Do you want to download it now ?",
        "Impossible to get an Internet connection", "One of the players have left the game.",
        "Impossible to download", "This theme is not valid",
        "This player is not valid. You should delete him",
        "The selected LNG file is erroneous or non-existent",
        "The selected LNG file is not compatible with your version of MORVATEL",
        "Invalid nickname. No * & ; ] please.", "Impossible to download this plug-in.",
        "Impossible to automatically unzip the file you downloaded. Please do it by yourself.",
        "You have lost the game because you took too much time to play.",
        "Do you really want to quit Morvatel ?", "Do you really want to stop the game ?",
        "Do you really want to delete this Vrk Player ?",
        "Do you really want to delete this theme ?",
        "Do you really want to delete this texture ?"};
    return keys;
}

// Keys taken only when the file gives them; an absent one leaves Srv answering with the English
// key.
const std::vector<std::string>& ServerOptionalKeys() {
    static const std::vector<std::string> keys{"Choose", "The statistics file could not be read.",
                                               "This character cannot be used here",
                                               "This file name holds characters that cannot be stored",
                                               // The status texts of the robot and of hosting.
                                               "The web site does not answer", "trying again in",
                                               "The web site refused the log-in", "Cannot write the file",
                                               "Cannot listen on port", "not a port to listen on",
                                               "choose a port of 1024 or more in the options.",
                                               "choose in the options a port that no other program uses.",
                                               // The requests and reasons the status texts name.
                                               "Request",
                                               "The result report",
                                               "The web site refused the result report",
                                               "The robot connects when the options window closes.",
                                               "not a lobby reply",
                                               "not sent",
                                               "Operation timed out",
                                               "Connection refused",
                                               "connection closed before the reply",
                                               "reply too long",
                                               "reply cut short",
                                               "not an HTTP reply",
                                               // The options window's "Players" page.
                                               "Game options", "Position",
                                               // The toolkit's translation to install.
                                               client::LanguageCodeKey};
    return keys;
}

// The product is compared after upper(), so its case in the file does not matter. The description
// and the version must match exactly.
bool IsServerLanguage(const client::LanguageFile& file) {
    return file.Description == "[Description]" && upper(file.Product) == ServerProduct &&
           file.Version == ServerLanguageVersion;
}

std::vector<client::LanguageListEntry> ListServerLanguages() {
    // Names are sorted, and three spellings of the extension are matched. A name ModelPath cannot
    // convert is skipped, and so is an unreadable or non-server file, silently. Each entry pairs
    // the file's own name with its file name.
    useProgramFolder();
    std::vector<client::LanguageListEntry> list;
    const QStringList names = QDir(platform::FileSystemPath(client::LanguageFolder))
                                  .entryList({"*.lng", "*.LNG", "*.Lng"}, QDir::Files, QDir::Name);
    for (const QString& n : names) {
        const std::optional<std::string> listed = platform::ModelPath(n);
        if (!listed) continue;  // a name Latin-1 cannot hold could not be kept in the settings
        const std::string& name = *listed;
        auto file = client::ReadLanguageFile(name);
        if (file && IsServerLanguage(*file)) list.push_back({file->Name, name});
    }
    return list;
}

// Reads without checking that the file is a server language; callers apply IsServerLanguage
// themselves.
std::optional<client::LanguageFile> ReadServerLanguage(const std::string& fileName) {
    useProgramFolder();
    return client::ReadLanguageFile(fileName);
}

// Drops the first entry exactly as UpDateLangue does, so a single key can be read from a file that
// has not been applied.
std::string Traduit(const client::LanguageFile& file, const std::string& key) {
    return client::Traduit(entriesFromLine8(file), key);
}

// All or nothing: the texts are gathered in a local map, so on any failure the previous store and
// applied flag stay as they were, and the result is false.
bool UpDateLangue() {
    auto file = ReadServerLanguage(AppSettings().LngFilePath);
    if (!file || !IsServerLanguage(*file)) return false;
    const client::LanguageFile entries = entriesFromLine8(std::move(*file));
    std::map<std::string, std::string> texts;
    for (const std::string& key : ServerLanguageKeys()) {
        std::string text = client::Traduit(entries, key);
        // One missing required text rejects the file. Returning here leaves the earlier language
        // in force.
        if (text == client::MissingTranslation) return false;
        texts[key] = std::move(text);
    }
    for (const std::string& key : ServerOptionalKeys()) {
        std::string text = client::Traduit(entries, key);
        if (text != client::MissingTranslation) texts[key] = std::move(text);
    }
    // The store is set before applyGameTexts and InstallQtTranslation, because both read their
    // texts through Srv.
    state().texts = std::move(texts);
    state().applied = true;
    applyGameTexts();
    // The toolkit's own buttons (Yes, No, Cancel) in the file's language, where it gives one.
    client::InstallQtTranslation(Srv(client::LanguageCodeKey));
    return true;
}

// Falls back to the key itself: before any file has been applied, Srv("Exit") returns "Exit". An
// optional key the file lacks answers the same way.
std::string Srv(const std::string& key) {
    const auto& texts = state().texts;
    auto it = texts.find(key);
    return it != texts.end() ? it->second : key;
}

// Becomes true on the first successful UpDateLangue, and a later failed update does not clear it.
bool LanguageApplied() { return state().applied; }

} // namespace server
