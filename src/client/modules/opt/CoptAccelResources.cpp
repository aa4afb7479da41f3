/*
 * Reads accelerator rows and menu definitions from text. The constructor parses the rows into
 * record lists by resource id, while the menu text is only stored and is parsed by each LoadMenu
 * call. ParseKeyText turns a key text into an entry by trying the names of the virtual keys.
 */
#include "modules/opt/CoptAccelResources.h"

#include "modules/opt/CoptAccelData.h"
#include "modules/opt/CoptUtil.h"
#include "xml/XmlDocument.h"

#include <charconv>
#include <sstream>

namespace optAccelBuiltIn {
// The texts compiled into the program (generated from the resource files by the build).
extern const char* const kAccelText;
extern const char* const kMenuXrc;
}  // namespace optAccelBuiltIn

namespace {

std::string_view trim(std::string_view text)
{
    // Carriage returns count as blanks because getline leaves them on lines that end in CR LF.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool parseNumber(std::string_view text, unsigned& value)
{
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12a", an empty text and a value too large for unsigned all
    // fail.
    return result.ec == std::errc() && result.ptr == end;
}

std::string attribute(const xml::XmlNode& node, const std::string& name)
{
    for (const auto& attr : node.Attributes())
        if (attr.Name() == name) {
            std::string value;
            attr.Value(value);
            return value;
        }
    return {};
}

std::string labelOf(const xml::XmlNode& object)
{
    for (const auto& child : object.Children())
        if (child.Type() == xml::kElementNode && child.Name() == "label")
            return child.Text();
    return {};
}

// Walks the child objects in order and calls itself for each nested wxMenu, so the depth follows
// the XRC. Objects of other classes are passed over with all they contain.
void readMenu(const xml::XmlNode& node, CoptAccelMenu& menu)
{
    for (const auto& child : node.Children()) {
        if (child.Type() != xml::kElementNode || child.Name() != "object")
            continue;
        const std::string kind = attribute(child, "class");
        if (kind == "separator") {
            menu.AddSeparator();
        } else if (kind == "wxMenu") {
            readMenu(child, *menu.AddSubMenu(labelOf(child)));
        } else if (kind == "wxMenuItem") {
            const std::string name = attribute(child, "name");
            unsigned id = 0;
            // "ID_120" gives 120. The reset is needed because parseNumber stores 12 for "ID_12a"
            // before it reports the failure.
            if (name.rfind("ID_", 0) != 0 || !parseNumber(std::string_view(name).substr(3), id))
                id = 0;
            menu.AddItem(id, labelOf(child));
        }
    }
}

}  // namespace

CoptAccelResources::CoptAccelResources(std::string_view accelText, std::string_view menuXrc) : m_strMenuXrc(menuXrc)
{
    std::istringstream lines{std::string(accelText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view row = trim(line);
        if (row.empty() || row.front() == '#')
            continue;
        // The first and last blanks bound the key text, which may hold blanks itself: "5
        // Shift+Back Space 40" gives resource 5, key "Shift+Back Space" and command 40.
        const auto first = row.find_first_of(" \t");
        const auto last = row.find_last_of(" \t");
        // A single blank means only two fields.
        if (first == std::string_view::npos || last == first)
            continue;
        unsigned resource = 0;
        unsigned command = 0;
        const uint32_t entry = ParseKeyText(trim(row.substr(first, last - first)));
        if (!parseNumber(row.substr(0, first), resource) || !parseNumber(row.substr(last + 1), command) || entry == 0)
            continue;
        m_accels[resource].push_back({optAccelKey::Flags(entry), optAccelKey::Code(entry), command});
    }
}

const CoptAccelResources& CoptAccelResources::BuiltIn()
{
    // Parsed on the first call and shared by later ones.
    static const CoptAccelResources resources(optAccelBuiltIn::kAccelText, optAccelBuiltIn::kMenuXrc);
    return resources;
}

bool CoptAccelResources::LoadAccel(unsigned id, std::vector<DoptAccelRecord>& records) const
{
    // An unknown id thus leaves the list empty, not with old records.
    records.clear();
    const auto it = m_accels.find(id);
    if (it == m_accels.end())
        return false;
    records = it->second;
    return true;
}

std::unique_ptr<CoptAccelMenu> CoptAccelResources::LoadMenu(unsigned id) const
{
    // Every call builds a new tree, so the caller may change its menu without affecting others.
    xml::XmlDocument document;
    if (document.LoadText(m_strMenuXrc) != xml::kOk)
        return nullptr;
    const std::string name = "MENU_" + std::to_string(id);
    // Only direct children of the root element are candidates, and the first with the name is
    // taken.
    for (const auto& object : document.GetDocumentElement().Children()) {
        if (object.Type() != xml::kElementNode || attribute(object, "name") != name)
            continue;
        auto menu = std::make_unique<CoptAccelMenu>();
        readMenu(object, *menu);
        return menu;
    }
    return nullptr;
}

uint32_t CoptAccelResources::ParseKeyText(std::string_view text)
{
    // Modifiers are taken off the front in any order. For "Ctrl+Num +" the first round removes
    // "Ctrl+"; in "Num +" the sign is last, so the loop ends and that is the key name.
    uint32_t flags = optAccelKey::kVirtKey | optAccelKey::kNoInvert;
    for (;;) {
        const auto plus = text.find('+');
        // "Num +" ends with the sign itself: a "+" that ends the text is part of the key name.
        if (plus == std::string_view::npos || plus + 1 == text.size())
            break;
        const std::string_view part = text.substr(0, plus);
        if (part == "Ctrl")
            flags |= optAccelKey::kControl;
        else if (part == "Alt")
            flags |= optAccelKey::kAlt;
        else if (part == "Shift")
            flags |= optAccelKey::kShift;
        else
            break;
        text.remove_prefix(plus + 1);
    }
    // The comparison is exact, and the lowest code wins if several share a name.
    for (uint32_t code = 1; code < 256; ++code)
        if (CoptUtil::GetVirtualKeyName(code) == text)
            return optAccelKey::Make(flags, code);
    return 0;
}
