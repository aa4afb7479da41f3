#pragma once

#include <string>
#include <vector>

namespace automation {

// What the desktop learns of the program: a D-Bus service file per automation bus name (the bus starts
// the program with "/Automation" when a client asks for a name nobody owns), and, for the shell file
// types, a desktop entry with the MIME types of the program's documents. Files go under the user's
// data folder ($XDG_DATA_HOME, by default ~/.local/share); nothing is written for other users.
struct DautoFileType {
    std::string mimeType;  // "application/x-brennic-edh"
    std::string comment;   // shown by file managers
    std::string pattern;   // "*.edh"
};

class CautoRegistration {
public:
    // program: the program's full path; desktopId: the desktop entry's name without ".desktop".
    CautoRegistration(std::string program, std::string desktopId);

    // The user's data folder: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
    static std::string DataHome();
    // A word as an Exec line holds it: quoted with its specials escaped when it needs quoting.
    static std::string QuoteExec(const std::string& word);

    // Writes (replacing) the service file of each bus name. False with the reason when one could not
    // be written.
    bool RegisterServices(const std::vector<std::string>& busNames, std::string* error = nullptr);
    // Writes the desktop entry and the MIME package of the file types.
    bool RegisterFileTypes(const std::string& name, const std::vector<DautoFileType>& types,
                           std::string* error = nullptr);
    // Removes every file the two above write; a file that is not there is no failure.
    bool Unregister(const std::vector<std::string>& busNames, std::string* error = nullptr);

    std::string ServiceFileOf(const std::string& busName) const;
    std::string DesktopFile() const;
    std::string MimeFile() const;

private:
    std::string m_strProgram;
    std::string m_strDesktopId;
    std::string m_strDataHome;
};

}  // namespace automation
