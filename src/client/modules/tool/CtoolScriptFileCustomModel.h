#pragma once

#include <functional>
#include <string>

class CdataAppParam;

// What the file dialog shown for a running script keeps besides the file: the encoding (position in
// the code-page table), the direction the chosen file suggests, and the defined-word flag. The
// dialog hands it each change of the selection and the OK. Not thread-safe.
class CtoolScriptFileCustomModel {
public:
    // Prepares a text file for opening: true with its code page and direction (-1 unknown).
    using Convert = std::function<bool(const std::string& path, int type, int& codePage, int& direction)>;

    // direction: 0 EJ, 1 JE, -1 any.
    CtoolScriptFileCustomModel(CdataAppParam& settings, int direction, bool open, Convert convert);

    // A save dialog starts at Shift-JIS; canExtract shows the defined-word check box.
    void Init(bool canExtract);
    // The selection changed (open dialogs): the file's direction becomes the current one; a text file
    // that exists gives its code page. A folder or a pair document leaves the encoding alone.
    void OnFileNameChange(const std::string& path);
    // OK with the encoding combo's index (-1: none) and the check box: false when the user declined
    // the question about a file of the other direction (the dialog stays open).
    bool OnFileNameOK(int encodingIndex, bool extract);

    int GetDirection() const { return m_nDirection; }
    int GetCurrentDirection() const { return m_nCurDirection; }
    int GetEncodingIndex() const { return m_nEncodingIndex; }
    bool CanExtract() const { return m_bCanExtract; }
    bool GetExtractFlag() const;

private:
    CdataAppParam& m_settings;
    int m_nDirection;
    int m_nCurDirection;
    bool m_bOpen;
    Convert m_convert;
    int m_nEncodingIndex = 0;
    bool m_bCanExtract = false;
};
