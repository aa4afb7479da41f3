#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the open, insert and save-as dialogs offer and what their choices mean, without a window:
// the file-type filters, the encodings, the default name of a save and the file type, code page
// and direction a choice stands for. Thread-safe (no state).
namespace CdocFileDialogModel {

struct Dencoding
{
    std::string name;  // UTF-8
    int32_t codePage;  // 0: detect (open) or Shift-JIS as written (save)
};

// The encodings of the dialogs, "自動判別" (0) first on opening, Shift-JIS first on saving.
std::vector<Dencoding> Encodings(bool forSave);

// A filter text of the settings ("name|pattern|...||") in the form of the window toolkit
// ("name|pattern|...", no empty entries at the end).
std::string ToolkitWildcard(const std::string& filter);
// The open dialog's filter and the save-as dialog's, for a direction (-1 both).
std::string OpenWildcard(int direction);
std::string SaveAsWildcard(int direction);

// The name a Save As starts with: the document's file name when it has a path, else its title
// with the pair-document extension when the title has none.
std::string DefaultSaveName(const std::string& title, const std::string& path, int direction);

struct DsaveChoice
{
    std::string path;          // with the type's extension when the name had none
    int32_t type = 0;          // file type to write
    std::string typeName;      // its short name ("trf", "out", ...)
    int32_t codePage = 0;
};
// The choice of the save-as dialog: filter index from 0 (the order of SaveAsWildcard), encoding
// index into Encodings(true).
DsaveChoice SaveChoice(int direction, const std::string& path, int filterIndex, int encodingIndex);

struct DopenChoice
{
    int32_t type = 0;       // 0: decided by the file itself
    int32_t codePage = 0;   // 0: detected
    int direction = -1;     // -1: decided by the file itself
};
// The choice of the open dialog: direction index 0 automatic, 1 EJ, 2 JE; encoding index into
// Encodings(false). The file type always comes from the file.
DopenChoice OpenChoice(int directionIndex, int encodingIndex);

}  // namespace CdocFileDialogModel
