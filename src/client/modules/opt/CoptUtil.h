#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "modules/opt/IoptDialogItems.h"

// The helpers of the option pages and dialogs: input checks with their messages, small control
// operations, file-name operations, the long date-and-time text and key names. Stateless.
//
// Every control operation takes the window and a control id and does nothing (answers 0, false or
// an empty text) when the window is null or has no control of that id.
class CoptUtil {
public:
    static constexpr const char* kTooLongText = "入力された文字数が制限値を超えました。%d 文字以内で入力してください。";
    static constexpr const char* kNotNumberText = "指定された入力値は不正です。半角数字で入力してください。";
    static constexpr const char* kOutOfRangeText = "指定された入力値は有効範囲外です。%d - %d までの数字を入力してください。";

    // False when the control's text is longer than maximum bytes of Shift-JIS; with show, the
    // message is shown and the control focused with its text selected.
    static bool CheckTextLength(IoptDialogItems* window, int id, int maximum, bool show);
    // An empty text passes and leaves value alone. False for any byte that is not a digit, or for
    // a number outside minimum..maximum (a number too large for an int is outside); else value is
    // the number. Messages as CheckTextLength.
    static bool CheckNumber(IoptDialogItems* window, int id, int minimum, int maximum, int& value, bool show);

    static void EnableItem(IoptDialogItems* window, int id, bool enable);
    static void ShowItem(IoptDialogItems* window, int id, bool show);
    static bool IsItemChecked(IoptDialogItems* window, int id);
    static void SetItemCheck(IoptDialogItems* window, int id, int check);
    // The index of the first checked button of count buttons from firstId on; 0 when none is.
    static int GetCheckedRadio(IoptDialogItems* window, int firstId, int count);
    // With index < count: checks that button and unchecks the others.
    static void SetRadio(IoptDialogItems* window, int firstId, int count, int index);
    static int GetComboSel(IoptDialogItems* window, int id);
    static void SetComboSel(IoptDialogItems* window, int id, int index);
    static std::string GetComboText(IoptDialogItems* window, int id);
    // Selects the first item equal to text; none: clears the selection and answers false.
    static bool SelectComboString(IoptDialogItems* window, int id, const std::string& text);
    static void FillComboStrings(IoptDialogItems* window, int id, const std::vector<std::string>& strings);
    static void FillComboNumbers(IoptDialogItems* window, int id, const std::vector<uint32_t>& numbers);
    // count -1: the whole null-terminated table; else at most count entries, never past its end.
    static void FillComboTable(IoptDialogItems* window, int id, const char* const* table, int count);
    static bool GetItemText(IoptDialogItems* window, int id, std::string& text);
    static void SetItemText(IoptDialogItems* window, int id, const std::string& text);
    static void SelectAllText(IoptDialogItems* window, int id);
    static void FocusItem(IoptDialogItems* window, int id);
    static void SetItemReadOnly(IoptDialogItems* window, int id, bool readOnly);
    static void SetSpinRange(IoptDialogItems* window, int id, int lower, int upper);
    static IoptItem* MoveItem(IoptDialogItems* window, int id, int dx, int dy);

    // Files. Names are resolved against a folder given with them; the process's working folder is
    // never changed (other threads share it).
    static std::string ResolveIn(const std::string& folder, const std::string& name);
    static std::string ReplaceExt(const std::string& path, const std::string& extension);
    static std::string GetFileExt(const std::string& path);
    // The folder part (with its last separator) and the file name.
    static void SplitPath(const std::string& path, std::string& folder, std::string& fileName);
    // Writes bytes to a new file beside path, flushed to the disk, and renames it over path, so
    // that a failed write leaves the old file as it was. False on any failure.
    static bool ReplaceFile(const std::string& path, const std::string& bytes);
    static std::string RemoveControlChars(const std::string& text);
    // "R,G,B" of a colour with red in the low byte, and back; a text that is not three
    // comma-separated integers reads as 0.
    static std::string FormatRGB(uint32_t colour);
    static uint32_t ParseRGB(const std::string& text);
    // The user's long date, a blank and the user's time, in the user's locale (locale empty) or
    // the one named.
    static std::string FormatDateTime(std::time_t time, const std::string& locale = {});

    // Keys: the modifiers of an accelerator's flags ("Ctrl" 8, "Alt" 16, "Shift" 4), then unless
    // modifiersOnly the key's name (a virtual-key name with flag 1, else the character), joined by "+".
    static std::string FormatKeyName(uint32_t key, uint32_t flags, bool modifiersOnly);
    static std::string GetVirtualKeyName(uint32_t code);

    // Shows a message box with a caption of its own through the message display; answers its result.
    static int ShowMessage(const std::string& caption, const std::string& text, unsigned type, unsigned id = 0);
};
