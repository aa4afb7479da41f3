#pragma once

#include <cstdint>
#include <filesystem>

struct DdataFileEnv;
class CdataXMLServices;

// The logic of the word count's open dialog: which file type each filter of the open command's
// list stands for, when the encoding choice applies, and what a selected file says about its
// encoding and the position of its English.
class CfileCustomOpenWordCountModel {
public:
    // The file type of a filter index (1-based) under the configuration; 0 for none.
    static int32_t FilterFileType(int filterIndex, bool conversionLibrary, bool dravon);
    // The index of the "all files" filter.
    static int AllFilesFilterIndex(bool conversionLibrary, bool dravon);
    // The encoding choice applies to text that is imported (and to no type at all: false).
    static bool IsEncodingEnabled(int32_t fileType);

    // What a selected file tells. position is 0 (original side) or 1 (translation side);
    // encodingIndex is the entry of the encoding list to select, -1 to keep the current one.
    struct Dguess {
        bool changed = false;
        int32_t fileType = 0;
        int position = 0;
        int encodingIndex = -1;
    };
    // Looks at the selected file: a text-import or office file is examined for its code page and
    // language (a failure there, which the examination reports itself, changes nothing); another
    // file gives the position of its name's direction. A missing path or a folder changes nothing.
    // xml may be null while the program has no XML layer.
    static Dguess Examine(DdataFileEnv& env, CdataXMLServices* xml, const std::filesystem::path& path);
};
