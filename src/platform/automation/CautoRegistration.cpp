/*
 * Builds the text of D-Bus service files, a desktop entry and a shared MIME package, and writes or
 * deletes them below the user's data folder. The folder is read from the environment once, in the
 * constructor, and the three path methods derive the file names from it, so registering and
 * unregistering through one object reach the same files. Writing goes through one helper that
 * replaces a file whole. Both registering calls stop at their first failure, while unregistering
 * goes on to the remaining files.
 */
#include "automation/CautoRegistration.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace automation {

namespace {

// Writes text to a temporary file beside path and renames it over path, so that a reader never sees
// half a file.
bool writeAtomically(const fs::path& path, const std::string& text, std::string* error)
{
    std::error_code ec;
    // A failure here is not tested: opening the temporary file then fails and is reported below,
    // and rename overwrites ec.
    fs::create_directories(path.parent_path(), ec);
    // It lies in the same folder because a rename replaces its target in one step only within one
    // file system.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out a full disk or a stream that did not open while the
        // old file is still untouched.
        if (!out.flush()) {
            if (error)
                *error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        if (error)
            *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A single quote stays as it is, since the attributes built here stand in double quotes.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

CautoRegistration::CautoRegistration(std::string program, std::string desktopId)
    : m_strProgram(std::move(program)), m_strDesktopId(std::move(desktopId)), m_strDataHome(DataHome())
{
}

std::string CautoRegistration::DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

// For example /opt/app stays bare, while /opt/my app 5% becomes "/opt/my app 5%%" with the quotes.
std::string CautoRegistration::QuoteExec(const std::string& word)
{
    // An empty word is not plain, so it comes out as a pair of quotes and remains a word.
    bool plain = !word.empty();
    for (char c : word)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-' ||
              c == '+' || static_cast<unsigned char>(c) >= 0x80))
            plain = false;
    if (plain)
        return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        // A desktop entry reads "%" as a field code.
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

std::string CautoRegistration::ServiceFileOf(const std::string& busName) const
{
    return m_strDataHome + "/dbus-1/services/" + busName + ".service";
}

std::string CautoRegistration::DesktopFile() const
{
    return m_strDataHome + "/applications/" + m_strDesktopId + ".desktop";
}

std::string CautoRegistration::MimeFile() const { return m_strDataHome + "/mime/packages/" + m_strDesktopId + ".xml"; }

bool CautoRegistration::RegisterServices(const std::vector<std::string>& busNames, std::string* error)
{
    for (const auto& name : busNames) {
        const std::string text =
            "[D-BUS Service]\nName=" + name + "\nExec=" + QuoteExec(m_strProgram) + " /Automation\n";
        // Files written before the failing one stay in place.
        if (!writeAtomically(ServiceFileOf(name), text, error))
            return false;
    }
    return true;
}

bool CautoRegistration::RegisterFileTypes(const std::string& name, const std::vector<DautoFileType>& types,
                                          std::string* error)
{
    std::string mimeTypes;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& t : types) {
        // The separator also follows the last type: a/b and c/d give "a/b;c/d;".
        mimeTypes += t.mimeType + ";";
        xml += "  <mime-type type=\"" + escapeXml(t.mimeType) + "\">\n    <comment>" + escapeXml(t.comment) +
               "</comment>\n    <glob pattern=\"" + escapeXml(t.pattern) + "\"/>\n  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    const std::string desktop = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" +
                                QuoteExec(m_strProgram) + " %F\nMimeType=" + mimeTypes + "\nTerminal=false\n";
    // The MIME package is not tried when the desktop entry could not be written.
    return writeAtomically(DesktopFile(), desktop, error) && writeAtomically(MimeFile(), xml, error);
}

bool CautoRegistration::Unregister(const std::vector<std::string>& busNames, std::string* error)
{
    std::vector<std::string> files{DesktopFile(), MimeFile()};
    for (const auto& name : busNames)
        files.push_back(ServiceFileOf(name));
    bool ok = true;
    for (const auto& f : files) {
        std::error_code ec;
        // A missing file leaves ec clear, so ec alone marks a failure. After several failures
        // error names the last one.
        fs::remove(f, ec);
        if (ec) {
            ok = false;
            if (error)
                *error = "cannot remove " + f;
        }
    }
    return ok;
}

}  // namespace automation
