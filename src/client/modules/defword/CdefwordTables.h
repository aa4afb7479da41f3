#pragma once

#include <string>
#include <vector>

// The installation tables behind defined words, read from "data/" of the direction's system
// folder: the assignment dictionary (defwd_ej.txt, defwd_je.txt: headword, translation, semantic
// code) and the semantic table (defsem_ej.txt, defsem_je.txt: code, engine value, display name).
// Texts are Shift-JIS; comparisons are exact byte comparisons.

struct DdefwordAssignElementData {
    std::string m_strWord;
    std::string m_strTran;
    std::string m_strCode;
};

struct DdefwordAssignMeaningData {
    std::string m_strCode;
    std::string m_strValue;
    std::string m_strName;
};

// Splits a table line into its three fields: a first tab that is not the last character, a second
// tab that is not the last character of what follows the first, and a rest that is non-empty and
// does not end with its own first tab; the rest, trimmed of tabs, is the third field (a fourth
// column stays part of it). False, fields untouched, for any other line or an empty field.
bool ParseDefwordTableLine(const std::string& line, std::string& field1, std::string& field2, std::string& field3);

// Reads a file as text lines: line ends (LF, CR LF) removed. False when it cannot be read.
bool ReadDefwordTextLines(const std::string& path, std::vector<std::string>& lines);

// The system folder ("…/ej/" or "…/je/") of a direction: the settings object's, unless a test set
// folders of its own.
std::string GetDefwordSystemFolder(bool ej);
// Test seam: folders in place of the settings object's (empty texts go back to the settings).
void SetDefwordSystemFolders(const std::string& ejFolder, const std::string& jeFolder);
// Test seam: forgets every cached table and pattern list, so that the next use reads the files.
void ResetDefwordCaches();

// The tables of a direction, cached per process: the first call reads the file, whatever it gives
// is kept and never reloaded. Call on the GUI thread before starting workers; workers only read.
// A semantic table always begins with the program's own entry: empty code, empty value, "自動".
const std::vector<DdefwordAssignElementData>& GetDefwordElementList(bool ej);
const std::vector<DdefwordAssignMeaningData>& GetDefwordMeaningList(bool ej);

// The code of the first semantic entry with that display name, else the automatic (empty) code.
std::string GetMeaningCode(const std::string& name, bool ej);
// The display name of the first entry with that code, else the automatic entry's name ("自動").
std::string GetMeaningName(const std::string& code, bool ej);
// The engine value of the first entry with that code, else empty.
std::string GetMeaningValue(const std::string& code, bool ej);

// A program text (UTF-8 in the source) in Shift-JIS.
std::string DefwordSjis(const std::string& utf8);
// A Shift-JIS text in UTF-8, for the windows and messages.
std::string DefwordUtf8(const std::string& sjis);
