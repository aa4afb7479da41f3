/*
 * Carries out the shared work of the option pages: control access by id, input checks, path and
 * file handling, and text for dates, keys and colours. Each control operation goes through find,
 * which turns a null window or an unknown id into a null item that the caller tests. The input
 * checks end in refuse, which shows its message through ShowMessage and then puts the user back on
 * the faulty control. Nothing is kept between calls except a constant table of key names.
 */
#include "modules/opt/CoptUtil.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <charconv>
#include <filesystem>
#include <memory>

#include "codepage/CodePage.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

namespace {

// Counts the bytes the text takes in Shift-JIS, not in the UTF-8 it is held in: "あa" has 4 bytes
// in UTF-8 but counts as 3. Text that cannot be converted is measured by its UTF-8 size instead.
size_t shiftJisLength(const std::string& text)
{
    std::string sjis;
    return codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, text, sjis) ? sjis.size() : text.size();
}

IoptItem* find(IoptDialogItems* window, int id)
{
    return window ? window->FindItem(id) : nullptr;
}

// The refusal of a check: the message, then the control focused with its text selected.
bool refuse(IoptItem* item, bool show, const std::string& text)
{
    if (show) {
        CoptUtil::ShowMessage({}, text, CmsgType::kBox);
        item->Focus();
        item->SelectAll();
    }
    // The constant false lets a check refuse and return in one statement.
    return false;
}

}  // namespace

bool CoptUtil::CheckTextLength(IoptDialogItems* window, int id, int maximum, bool show)
{
    IoptItem* item = find(window, id);
    if (!item)
        return false;
    // A negative maximum is raised to 0 before the cast; cast directly it would become a huge
    // limit that everything passes.
    if (shiftJisLength(item->GetText()) <= static_cast<size_t>(std::max(maximum, 0)))
        return true;
    return refuse(item, show, CmsgFormatWith(kTooLongText, maximum));
}

bool CoptUtil::CheckNumber(IoptDialogItems* window, int id, int minimum, int maximum, int& value, bool show)
{
    IoptItem* item = find(window, id);
    if (!item)
        return false;
    const std::string text = item->GetText();
    if (text.empty())
        return true;
    // Signs and blanks are refused here too, so "-5" gets the not-a-number message, not the range
    // message, and a negative number can never be entered.
    for (char c : text)
        if (c < '0' || c > '9')
            return refuse(item, show, kNotNumberText);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The error test is needed for overflow: from_chars then leaves number at 0, which would pass
    // a range such as 0 to 60 although the user typed 99999999999.
    if (error != std::errc() || end != text.data() + text.size() || number < minimum || number > maximum)
        return refuse(item, show, CmsgFormatWith(kOutOfRangeText, minimum, maximum));
    // Written only after all tests have passed, so a refused check leaves the caller's value
    // intact.
    value = number;
    return true;
}

void CoptUtil::EnableItem(IoptDialogItems* window, int id, bool enable)
{
    if (IoptItem* item = find(window, id))
        item->Enable(enable);
}

void CoptUtil::ShowItem(IoptDialogItems* window, int id, bool show)
{
    if (IoptItem* item = find(window, id))
        item->Show(show);
}

bool CoptUtil::IsItemChecked(IoptDialogItems* window, int id)
{
    IoptItem* item = find(window, id);
    return item && item->IsChecked();
}

void CoptUtil::SetItemCheck(IoptDialogItems* window, int id, int check)
{
    if (IoptItem* item = find(window, id))
        item->SetCheck(check != 0);
}

int CoptUtil::GetCheckedRadio(IoptDialogItems* window, int firstId, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsItemChecked(window, firstId + i))
            return i;
    // A group with nothing checked therefore reads the same as one with its first button checked.
    return 0;
}

void CoptUtil::SetRadio(IoptDialogItems* window, int firstId, int count, int index)
{
    // An index outside the group leaves the buttons as they are and does not clear them.
    if (index < 0 || index >= count)
        return;
    for (int i = 0; i < count; ++i)
        SetItemCheck(window, firstId + i, i == index);
}

int CoptUtil::GetComboSel(IoptDialogItems* window, int id)
{
    IoptItem* item = find(window, id);
    // No selection (a negative index) is answered as 0, so callers cannot tell it from the first
    // row.
    return item && item->GetSelection() >= 0 ? item->GetSelection() : 0;
}

void CoptUtil::SetComboSel(IoptDialogItems* window, int id, int index)
{
    if (IoptItem* item = find(window, id))
        item->SetSelection(index);
}

std::string CoptUtil::GetComboText(IoptDialogItems* window, int id)
{
    IoptItem* item = find(window, id);
    if (!item)
        return {};
    const int selection = item->GetSelection();
    const std::vector<std::string> strings = item->GetStrings();
    // The selection is checked against the list before use, so no selection gives an empty text.
    return selection >= 0 && static_cast<size_t>(selection) < strings.size() ? strings[static_cast<size_t>(selection)]
                                                                             : std::string();
}

bool CoptUtil::SelectComboString(IoptDialogItems* window, int id, const std::string& text)
{
    IoptItem* item = find(window, id);
    if (!item)
        return false;
    const std::vector<std::string> strings = item->GetStrings();
    for (size_t i = 0; i < strings.size(); ++i) {
        if (strings[i] == text) {
            item->SetSelection(static_cast<int>(i));
            return true;
        }
    }
    item->SetSelection(-1);
    return false;
}

void CoptUtil::FillComboStrings(IoptDialogItems* window, int id, const std::vector<std::string>& strings)
{
    if (IoptItem* item = find(window, id))
        item->SetStrings(strings);
}

void CoptUtil::FillComboNumbers(IoptDialogItems* window, int id, const std::vector<uint32_t>& numbers)
{
    std::vector<std::string> strings;
    // The numbers are shown as signed: 0xFFFFFFFF appears as "-1".
    for (uint32_t n : numbers)
        strings.push_back(std::to_string(static_cast<int32_t>(n)));
    FillComboStrings(window, id, strings);
}

void CoptUtil::FillComboTable(IoptDialogItems* window, int id, const char* const* table, int count)
{
    std::vector<std::string> strings;
    // A null table gives an empty list, and a null entry ends the loop even when count is larger.
    for (int i = 0; table && table[i] && (count < 0 || i < count); ++i)
        strings.emplace_back(table[i]);
    FillComboStrings(window, id, strings);
}

bool CoptUtil::GetItemText(IoptDialogItems* window, int id, std::string& text)
{
    IoptItem* item = find(window, id);
    if (!item)
        return false;
    text = item->GetText();
    return true;
}

void CoptUtil::SetItemText(IoptDialogItems* window, int id, const std::string& text)
{
    if (IoptItem* item = find(window, id))
        item->SetText(text);
}

void CoptUtil::SelectAllText(IoptDialogItems* window, int id)
{
    if (IoptItem* item = find(window, id))
        item->SelectAll();
}

void CoptUtil::FocusItem(IoptDialogItems* window, int id)
{
    if (IoptItem* item = find(window, id))
        item->Focus();
}

void CoptUtil::SetItemReadOnly(IoptDialogItems* window, int id, bool readOnly)
{
    if (IoptItem* item = find(window, id)) {
        item->SetReadOnly(readOnly);
        // A read-only control is also disabled, and making it writable enables it again; a
        // separate EnableItem call made before this one is overridden.
        item->Enable(!readOnly);
    }
}

void CoptUtil::SetSpinRange(IoptDialogItems* window, int id, int lower, int upper)
{
    if (IoptItem* item = find(window, id))
        item->SetRange(lower, upper);
}

IoptItem* CoptUtil::MoveItem(IoptDialogItems* window, int id, int dx, int dy)
{
    IoptItem* item = find(window, id);
    if (item)
        item->MoveBy(dx, dy);
    return item;
}

std::string CoptUtil::ResolveIn(const std::string& folder, const std::string& name)
{
    const std::filesystem::path path(name);
    // An absolute name ignores the folder. Otherwise the two are joined and the dots resolved by
    // text alone, without touching the disk: "/a/b" with "../c" gives "/a/c".
    if (path.is_absolute() || folder.empty())
        return path.lexically_normal().string();
    return (std::filesystem::path(folder) / path).lexically_normal().string();
}

std::string CoptUtil::ReplaceExt(const std::string& path, const std::string& extension)
{
    std::filesystem::path result(path);
    // The extension may come with or without its dot: "a.txt" with "bak" or ".bak" gives "a.bak".
    // An empty extension removes the old one.
    result.replace_extension(extension);
    return result.string();
}

std::string CoptUtil::GetFileExt(const std::string& path)
{
    // The result includes the dot, as in ".txt", and is empty when the name has no extension.
    return std::filesystem::path(path).extension().string();
}

void CoptUtil::SplitPath(const std::string& path, std::string& folder, std::string& fileName)
{
    // Either kind of slash separates, whichever comes last: "a/b\c.txt" splits into "a/b\" and
    // "c.txt". With no slash the folder is empty and the whole text is the file name.
    const size_t slash = path.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CoptUtil::RemoveControlChars(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is compared unsigned, so bytes from 128 up, which make up multi-byte UTF-8
        // characters, are kept. Tabs and line breaks are dropped.
        if (byte >= 32 && byte != 127)
            out += c;
    }
    return out;
}

std::string CoptUtil::FormatDateTime(std::time_t time, const std::string& locale)
{
    const icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
    // ICU counts time in milliseconds, time_t here in seconds.
    const UDate when = static_cast<UDate>(time) * 1000.0;
    // Takes ownership of the formatter that the ICU factory allocated. A null formatter yields an
    // empty text.
    auto format = [&](icu::DateFormat* formatter) {
        std::unique_ptr<icu::DateFormat> owned(formatter);
        icu::UnicodeString text;
        if (owned)
            owned->format(when, text);
        std::string utf8;
        text.toUTF8String(utf8);
        return utf8;
    };
    const std::string date = format(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, where));
    const std::string clock = format(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, where));
    return date.empty() ? clock : date + " " + clock;
}

std::string CoptUtil::FormatKeyName(uint32_t key, uint32_t flags, bool modifiersOnly)
{
    std::string text;
    // Puts "+" only between parts and skips empty ones, so a key without a name leaves no trailing
    // "+". Flags 13 (8, 4 and 1) with key 65 give "Ctrl+Shift+A".
    auto join = [&text](const std::string& part) {
        if (part.empty())
            return;
        text += text.empty() ? part : "+" + part;
    };
    if (flags & 8)
        join("Ctrl");
    if (flags & 16)
        join("Alt");
    if (flags & 4)
        join("Shift");
    // Without flag 1 the low byte of key is taken as the character itself.
    if (!modifiersOnly)
        join(flags & 1 ? GetVirtualKeyName(key) : std::string(1, static_cast<char>(key & 0xFF)));
    return text;
}

bool CoptUtil::ReplaceFile(const std::string& path, const std::string& bytes)
{
    if (path.empty())
        return false;
    // The temporary file must lie in the same folder as path, because rename replaces a file in
    // one step only within one file system. mkstemp fills in the X's with a unique name.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file readable by its owner only; this gives it ordinary permissions
    // before it takes the place of path.
    bool ok = fchmod(fd, 0644) == 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is retried; any other error, or a write of zero bytes, ends the loop as a
    // failure.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
            done += static_cast<size_t>(written);
    }
    // The data is flushed before the rename, so that the new name does not point to unwritten
    // contents. The calls stand left of "&& ok" so that they run even after a failure; otherwise
    // the descriptor would leak.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    // On failure only the temporary file is removed.
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

std::string CoptUtil::GetVirtualKeyName(uint32_t code)
{
    struct Range {
        uint32_t first;
        std::vector<const char*> names;
    };
    // Each row names consecutive codes starting at first, so a name's position in its row matters:
    // code 37 falls in the row from 27 at position 10, "Left". A gap in the codes needs a new row.
    static const std::vector<Range> kNames = {
        {1, {"Left Button", "Right Button", "Break", "Mid Button"}},
        {8, {"Back Space", "Tab"}},
        {12, {"Clear", "Enter"}},
        {16, {"Shift", "Control", "Alt", "Pause", "Caps Lock", "Kana"}},
        {23, {"Junja", "Final", "Kanji"}},
        {27, {"Esc", "Convert", "No Convert", "Accept", "Mode Change", "Space", "Page Up", "Page Down", "End",
              "Home", "Left", "Up", "Right", "Down", "Select", "Print", "Execute", "Snapshot", "Insert", "Delete",
              "Help"}},
        {91, {"Left Windows", "Right Windows", "Application"}},
        {106, {"Num *", "Num +", "Separator", "Num -", "Num .", "Num /"}},
        {144, {"Num Lock", "Scroll Lock"}},
        {160, {"Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Menu", "Right Menu"}},
        {229, {"Process"}},
        {246, {"Attn", "Crsel", "Exsel", "Ereof", "Play", "Zoom", "Noname", "Pa1", "Oem Clear"}},
    };
    // For digits and capital letters the key code equals the character code.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code));
    if (code >= 96 && code <= 105)
        return "Num " + std::to_string(code - 96);
    // 112 gives "F1" and 135 gives "F24".
    if (code >= 112 && code <= 135)
        return "F" + std::to_string(code - 111);
    for (const Range& range : kNames)
        if (code >= range.first && code < range.first + range.names.size())
            return range.names[code - range.first];
    return {};
}

int CoptUtil::ShowMessage(const std::string& caption, const std::string& text, unsigned type, unsigned id)
{
    // With no display installed the answer is kOk and nothing is shown. The shared pointer keeps
    // the display alive until Show returns.
    std::shared_ptr<CmsgDisplay> display = CmsgApi::GetDisplay();
    if (!display)
        return CmsgResult::kOk;
    CmsgRequest request;
    request.type = type;
    request.id = id;
    request.caption = caption.empty() ? CmsgApi::Shared().GetCaption() : caption;
    request.text = text;
    return display->Show(request);
}

std::string CoptUtil::FormatRGB(uint32_t colour)
{
    char text[40];
    // The top byte is ignored: 0x00FF8040 gives "64,128,255".
    std::snprintf(text, sizeof text, "%u,%u,%u", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

uint32_t CoptUtil::ParseRGB(const std::string& text)
{
    int red = 0, green = 0, blue = 0;
    char rest = 0;
    // The trailing %c is there to catch leftovers: "1,2,3x" converts four items and is rejected,
    // whereas "1,2,3" converts exactly three.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &red, &green, &blue, &rest) != 3)
        return 0;
    // Each part is cut to its low 8 bits, not limited to the range: 256 becomes 0 and -1 becomes
    // 255.
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8
        | static_cast<uint32_t>(blue & 0xFF) << 16;
}
